// render_clips DIR: plays every synthesised clip once through OpenAL Soft's loopback device and
// writes what the mixer produced to DIR/<name>.wav (mono, 16-bit, 44.1 kHz), for listening and for
// measuring with sox. Not a test: a tool for whoever changes a clip recipe.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/clip_synth.h"
#include "platform/openal/openal_backend.h"

namespace {

void Put32(std::ofstream& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::ofstream& out, uint16_t v) {
  out.put(static_cast<char>(v & 0xff));
  out.put(static_cast<char>(v >> 8));
}

bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int rate) {
  std::ofstream out(path, std::ios::binary);
  const auto bytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  Put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<uint32_t>(rate));
  Put32(out, static_cast<uint32_t>(rate * 2));
  Put16(out, 2);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, bytes);
  for (float s : samples) {
    const float c = s < -1 ? -1 : (s > 1 ? 1 : s);
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(c * 32767.0f)));
  }
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: render_clips DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  const int rate = platform::ClipSynth::kSampleRate;
  std::string whyNot;
  auto backend = platform::OpenAlBackend::OpenLoopback(rate, &whyNot);
  if (!backend) {
    std::fprintf(stderr, "render_clips: %s\n", whyNot.c_str());
    return 1;
  }
  int handle = 0;
  for (std::string_view name : platform::ClipSynth::Names()) {
    platform::AudioClip clip;
    clip.handle = handle++;
    clip.name = std::string(name);
    clip.sampleRate = rate;
    clip.lengthSeconds = platform::ClipSynth::LengthSeconds(name);
    clip.samples = platform::ClipSynth::Render(name, rate);
    const int voice = backend->CreateVoice();
    backend->SetClip(voice, &clip);
    backend->Play(voice, 0);
    // One play exactly: the mixer output the length of the clip.
    std::vector<float> mixed(clip.samples.size());
    backend->RenderSamples(mixed);
    backend->DestroyVoice(voice);
    const auto path = dir / (clip.name + ".wav");
    if (!WriteWav(path, mixed, rate)) {
      std::fprintf(stderr, "render_clips: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
