// OpenAL Soft calls behind the AudioBackend contract.
#include "platform/openal/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
// The browser's OpenAL (on WebAudio) has no loopback device and no extension header.
#ifndef __EMSCRIPTEN__
#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/services/log.h"

namespace platform {
namespace {
ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }
// Callers may pass null when they do not want the reason; the text is then dropped.
void SetReason(std::string* whyNot, std::string text) {
  if (whyNot) *whyNot = std::move(text);
}
}  // namespace

// Takes over both handles, which the destructor releases. The context is made current first
// because alDistanceModel acts on the current context.
OpenAlBackend::OpenAlBackend(void* device, void* context, bool loopback)
    : device_(device), context_(context), loopback_(loopback) {
  Use();
  alDistanceModel(AL_NONE);
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenDefault(std::string* whyNot) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    SetReason(whyNot, "no sound device could be opened");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context) {
    SetReason(whyNot, "the sound device refused a context");
    // No backend owns the device yet, so each failure after opening has to close it here.
    alcCloseDevice(device);
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context, false));
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int sampleRate, std::string* whyNot) {
#ifdef __EMSCRIPTEN__
  (void)sampleRate;
  SetReason(whyNot, "the browser's OpenAL has no loopback device (ALC_SOFT_loopback)");
  return nullptr;
#else
  // Asked with a null device because none is open yet; the alc...SOFT calls below belong to this
  // extension.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    SetReason(whyNot, "OpenAL has no loopback device (ALC_SOFT_loopback)");
    return nullptr;
  }
  ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
  if (!device) {
    SetReason(whyNot, "the loopback device did not open");
    return nullptr;
  }
  if (!alcIsRenderFormatSupportedSOFT(device, sampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT)) {
    SetReason(whyNot, "the loopback device cannot mix mono float samples at " +
                          std::to_string(sampleRate) + " Hz");
    alcCloseDevice(device);
    return nullptr;
  }
  // Key and value pairs closed by a 0. They ask for the same mono float format that was checked
  // above, and RenderSamples relies on it when it counts one float per sample frame.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_MONO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               sampleRate,
                               0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context) {
    SetReason(whyNot, "the loopback device refused a context");
    alcCloseDevice(device);
    return nullptr;
  }
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context, true));
#endif
}

// The order matters: sources go before buffers, since AL refuses to delete a buffer still attached
// to a source. The context is released as current before it is destroyed, and the device closes
// last because the context lives on it.
OpenAlBackend::~OpenAlBackend() {
  Use();
  for (ALuint s : sources_) {
    if (s) {
      alSourceStop(s);
      alDeleteSources(1, &s);
    }
  }
  for (const auto& [handle, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  if (alcGetCurrentContext() == Ctx(context_)) alcMakeContextCurrent(nullptr);
  alcDestroyContext(Ctx(context_));
  alcCloseDevice(Dev(device_));
}

// AL calls act on whichever context is current, so methods call this before touching a source or
// buffer. The switch is skipped when the context is already current.
void OpenAlBackend::Use() const {
  if (alcGetCurrentContext() != Ctx(context_)) alcMakeContextCurrent(Ctx(context_));
}

// Gives 0 for a negative id, an id past the end and a destroyed voice alike, so callers need only
// one test to ignore a bad voice.
unsigned OpenAlBackend::SourceOf(int voice) const {
  return voice >= 0 && static_cast<size_t>(voice) < sources_.size()
             ? sources_[static_cast<size_t>(voice)]
             : 0;
}

int OpenAlBackend::CreateVoice() {
  Use();
  // Clears any older error, so the check below reports only on alGenSources.
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR || source == 0) return -1;
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0, 0, 0);
  // A freed slot is used before the list grows, and other voices keep their ids. With sources 5,
  // 0, 7 the new voice gets id 1; with 5, 6, 7 it gets id 3. An id can therefore come back for a
  // different voice after DestroyVoice.
  auto slot = std::find(sources_.begin(), sources_.end(), 0u);
  if (slot == sources_.end()) slot = sources_.insert(sources_.end(), 0u);
  *slot = source;
  return static_cast<int>(slot - sources_.begin());
}

void OpenAlBackend::DestroyVoice(int voice) {
  ALuint source = SourceOf(voice);
  if (!source) return;
  Use();
  alSourceStop(source);
  alDeleteSources(1, &source);
  // Zeroing the slot, rather than erasing it, keeps later ids valid and marks it free for
  // CreateVoice.
  sources_[static_cast<size_t>(voice)] = 0;
}

// Converts a clip to 16-bit samples once and finds it by handle afterwards. A failure returns 0
// and is not stored, so the next SetClip with that clip tries again, but only the first failure in
// this backend's life is logged.
unsigned OpenAlBackend::BufferFor(const AudioClip& clip) {
  if (auto it = buffers_.find(clip.handle); it != buffers_.end()) return it->second;
  std::vector<ALshort> pcm(clip.samples.size());
  for (size_t i = 0; i < pcm.size(); ++i) {
    // Clamped so the product fits a 16-bit sample: 1.5 would otherwise give about 49150, past the
    // limit of 32767. After the clamp 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives 16384.
    const float v = std::clamp(clip.samples[i], -1.0f, 1.0f);
    pcm[i] = static_cast<ALshort>(std::lround(v * 32767.0f));
  }
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip.sampleRate);
  // One check covers both making and filling the buffer. If none was made the name is still 0,
  // which AL lets alDeleteBuffers ignore.
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    if (!warnedBuffer_) {
      warnedBuffer_ = true;
      Log::Warning("OpenAL Soft: the clip '" + clip.name +
                   "' could not be loaded; it stays silent");
    }
    return 0;
  }
  buffers_.emplace(clip.handle, buffer);
  return buffer;
}

void OpenAlBackend::SetClip(int voice, const AudioClip* clip) {
  const ALuint source = SourceOf(voice);
  if (!source) return;
  Use();
  // AL rejects a buffer change on a playing source, so it stops first. The voice stays stopped
  // until the next Play.
  alSourceStop(source);
  // A null, empty or unloadable clip becomes buffer 0, which detaches the old clip and makes Play
  // do nothing.
  const ALuint buffer = clip && !clip->samples.empty() ? BufferFor(*clip) : 0;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
}

void OpenAlBackend::SetGain(int voice, float gain) {
  if (const ALuint source = SourceOf(voice)) {
    Use();
    // Gain is held to 0 to 1, so a voice can be turned down but not boosted: 1.5 plays as 1.
    alSourcef(source, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
  }
}

void OpenAlBackend::SetPitch(int voice, float pitch, double now) {
  (void)now;
  if (const ALuint source = SourceOf(voice)) {
    Use();
    // A negative pitch is raised to 0 before it reaches AL.
    alSourcef(source, AL_PITCH, std::max(pitch, 0.0f));
  }
}

void OpenAlBackend::SetLoop(int voice, bool loop, double now) {
  (void)now;
  if (const ALuint source = SourceOf(voice)) {
    Use();
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
}

void OpenAlBackend::Play(int voice, double now) {
  (void)now;
  if (const ALuint source = SourceOf(voice)) {
    Use();
    ALint buffer = 0;
    alGetSourcei(source, AL_BUFFER, &buffer);
    if (buffer == 0) return;  // nothing to play: stays stopped
    // alSourcePlay restarts a playing source from the start.
    alSourcePlay(source);
  }
}

void OpenAlBackend::Stop(int voice) {
  if (const ALuint source = SourceOf(voice)) {
    Use();
    alSourceStop(source);
  }
}

bool OpenAlBackend::IsPlaying(int voice, double now) {
  (void)now;
  const ALuint source = SourceOf(voice);
  if (!source) return false;
  Use();
  // Starts as stopped, so a query that writes nothing reads as not playing. Initial and paused
  // sources also give false.
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void OpenAlBackend::RenderSamples(std::span<float> out) {
  if (!loopback_ || out.empty()) return;
  Use();
#ifndef __EMSCRIPTEN__
  // The length is in sample frames, which equals the float count because the loopback device mixes
  // one channel.
  alcRenderSamplesSOFT(Dev(device_), out.data(), static_cast<ALCsizei>(out.size()));
#endif
}

}  // namespace platform
