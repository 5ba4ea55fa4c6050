// OpenAL Soft through its loopback device: what the AudioSystem asks for is what the mixer
// produces. No sound card is needed; each test pulls the mixed samples itself.
#include "platform/openal/openal_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/audio_types.h"
#include "platform/audio/clip_synth.h"
#include "platform/core/engine.h"
#include "platform/services/log.h"
#include "support/engine_fixture.h"

namespace {

using platform::AudioSource;
using platform::ClipRef;

constexpr int kRate = 44100;

struct Level {
  float rms = 0;
  float peak = 0;
};

class OpenAlLoopbackTest : public ::testing::Test {
 protected:
  // A fatal assertion cannot be used in a constructor, so a missing device is recorded with
  // ADD_FAILURE and audio stays null. That is why each test begins with ASSERT_TRUE(audio).
  OpenAlLoopbackTest() {
    platform::Log::SetConsoleEnabled(false);
    platform::RegisterAudioTypes();
    std::string whyNot;
    auto backend = platform::OpenAlBackend::OpenLoopback(kRate, &whyNot);
    if (!backend) ADD_FAILURE() << "no loopback device: " << whyNot;
    // The raw pointer is taken before the backend is moved into the AudioSystem, which owns it
    // from then on. It is valid for as long as the engine keeps that system.
    device = backend.get();
    engine = std::make_unique<platform::Engine>(testing_support::AssetsDir());
    if (backend)
      audio = &engine->AddSystem(std::make_unique<platform::AudioSystem>(std::move(backend)));
  }

  AudioSource& MakeSource(const char* clip) {
    auto& s = engine->scene().CreateObject("Speaker").AddComponent<AudioSource>();
    s.SetClip(ClipRef(clip));
    return s;
  }

  /// Mixes `seconds` of output and measures it.
  Level Render(double seconds) {
    // A loopback device advances only as samples are pulled, so this call is also the tests'
    // clock: Render(0.1) pulls 4410 samples and moves playback on by 0.1 s. The length must come
    // to at least one sample, or the mean below divides by zero.
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    device->RenderSamples(out);
    Level l;
    double sum = 0;
    for (float v : out) {
      sum += static_cast<double>(v) * v;
      l.peak = std::max(l.peak, std::abs(v));
    }
    l.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(out.size())));
    return l;
  }

  std::unique_ptr<platform::Engine> engine;
  platform::OpenAlBackend* device = nullptr;
  platform::AudioSystem* audio = nullptr;
};

TEST_F(OpenAlLoopbackTest, PunchIsHeardOnlyAfterItPlaysAndUntilItEnds) {
  ASSERT_TRUE(audio);
  AudioSource& punch = MakeSource("punch");
  engine->Frame(testing_support::kFrameSeconds);
  EXPECT_EQ(Render(0.1).peak, 0.0f) << "silence before anything plays";

  punch.Play();
  EXPECT_TRUE(punch.isPlaying());
  const Level hit = Render(0.1);
  EXPECT_GT(hit.peak, 0.3f);
  EXPECT_GT(hit.rms, 0.05f);

  // With the 0.1 s already mixed this reaches 0.35 s, beyond the clip's end.
  Render(0.25);  // past the clip's 0.28 s
  EXPECT_FALSE(punch.isPlaying());
  EXPECT_EQ(Render(0.1).peak, 0.0f) << "silence once the clip has played out";
}

TEST_F(OpenAlLoopbackTest, StopLoopVolumeAndPitchReachTheMixer) {
  ASSERT_TRUE(audio);
  AudioSource& s = MakeSource("punch");

  s.Play();
  Render(0.02);
  s.Stop();
  EXPECT_EQ(Render(0.05).peak, 0.0f) << "stopped at once";

  // No frame runs between this and the silent render, so Play itself has to hand the current
  // volume to the voice.
  s.SetVolume(0);
  s.Play();
  EXPECT_EQ(Render(0.1).peak, 0.0f) << "volume 0 is silent";
  s.SetVolume(1);
  engine->Frame(testing_support::kFrameSeconds);  // fields reach the voice at the frame's end
  s.Stop();

  // Twice as fast: the 0.28 s clip is over after 0.15 s; at pitch 1 it is not.
  s.SetPitch(2);
  s.Play();
  Render(0.15);
  // At pitch 2 the clip lasts 0.28 / 2 = 0.14 s, just under the 0.15 s rendered.
  EXPECT_FALSE(s.isPlaying());
  s.SetPitch(1);
  s.Play();
  Render(0.15);
  EXPECT_TRUE(s.isPlaying());

  s.SetLoop(true);
  s.Play();
  Render(1.0);
  EXPECT_TRUE(s.isPlaying());
  // The window of 0.3 s is longer than one 0.28 s pass, so it takes in an attack wherever the loop
  // stands after the first second.
  EXPECT_GT(Render(0.3).peak, 0.3f) << "a looping clip starts over: its attack is heard again";
}

TEST_F(OpenAlLoopbackTest, OneBufferPerClipAndTheVoiceGoesWithItsSource) {
  ASSERT_TRUE(audio);
  AudioSource& a = MakeSource("punch");
  AudioSource& b = MakeSource("punch");
  a.Play();
  b.Play();
  // The sources share the clip's buffer, but each has a voice of its own.
  EXPECT_EQ(device->bufferCount(), 1);
  EXPECT_EQ(audio->voiceCount(), 2);

  engine->scene().Destroy(a.object());
  engine->Frame(testing_support::kFrameSeconds);
  EXPECT_EQ(audio->voiceCount(), 1);
  // No frame runs after this, so deactivating the object must silence its voice at once.
  b.object().SetActive(false);
  EXPECT_FALSE(b.isPlaying());
  EXPECT_EQ(Render(0.05).peak, 0.0f);
}

}  // namespace
