// The audio system keeps device voices in step with the scene: sources from level files, sources
// switched off or destroyed, voices freed, clips declared, and time that ignores the time scale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/engine_wiring.h"
#include "platform/audio/audio_fixture.h"
#include "platform/audio/clip_synth.h"
#include "platform/core/asset_catalogue.h"
#include "platform/core/load_error.h"
#include "platform/core/scene_loader.h"
#include "platform/services/log.h"

namespace {

using platform::AudioSource;

// Plays AudioSource components through an audio system and reads the outcome from the source, the
// system's voice list and the null device's voices. Sources come from a one-object level text or
// from MakeSource. Changes made to a playing source, and the clean-up after a destroyed one, are
// read after a frame has run, because the system brings the device up to date at the end of a
// frame. The last two tests build their own engine on another backend, and do so before making a
// source.
class AudioSystemTest : public audio_testing::AudioFixture {
 protected:
  // The fields text is a whole JSON object, braces included, and is spliced in as it stands. A
  // field the loader refuses leaves here as a LoadError, which the unknown clip test relies on.
  AudioSource& Load(const std::string& fields) {
    auto roots = platform::SceneLoader(scene()).LoadSceneText(
        R"({"objects": [{"name": "Music", "components": [{"type": "AudioSource", "fields": )" +
            fields + "}]}]}",
        "scenes/audio.json");
    return *roots.at(0)->GetComponent<AudioSource>();
  }
};

TEST_F(AudioSystemTest, EverySynthesisedClipIsDeclaredAndMade) {
  for (std::string_view name : platform::ClipSynth::Names()) {
    const int handle = engine->assets().Find(platform::AssetKind::Clip, name);
    // Stops the test at the first undeclared name, since a negative handle stands for no clip and
    // is not worth looking up.
    ASSERT_GE(handle, 0) << name;
    const platform::AudioClip* clip = audio().FindClip(handle);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->name, name);
    EXPECT_GT(clip->lengthSeconds, 0.0);
    EXPECT_TRUE(clip->samples.empty()) << "the null device needs lengths only";
  }
}

TEST_F(AudioSystemTest, ASourceFromALevelFilePlaysOnAwakeWithItsFieldsClamped) {
  AudioSource& s = Load(
      R"({"clip": "backgroundMusic2", "volume": 3, "pitch": 1.5, "loop": true, "playOnAwake": true})");
  // Nothing has called Play or run a frame, so loading alone must have started the source.
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.volume(), 1.0f);
  const auto& v = device().voice(0);
  EXPECT_FLOAT_EQ(v.gain, 1.0f);
  EXPECT_FLOAT_EQ(v.pitch, 1.5f);
  EXPECT_TRUE(v.loop);
  ASSERT_NE(v.clip, nullptr);
  EXPECT_EQ(v.clip->name, "backgroundMusic2");
}

TEST_F(AudioSystemTest, AClipNameNoSynthesiserMakesIsALoadError) {
  EXPECT_THROW(Load(R"({"clip": "backgroundMusic3"})"), platform::LoadError);
}

TEST_F(AudioSystemTest, SwitchingOffStopsAndPlayOnAwakePlaysAgainWhenSwitchedOn) {
  AudioSource& s = MakeSource("backgroundMusic1");
  s.SetPlayOnAwake(true);
  s.Play();
  // The object's switch is tried first, with playOnAwake set; the component's own switch follows
  // below.
  s.object().SetActive(false);
  EXPECT_FALSE(s.isPlaying());
  s.object().SetActive(true);
  EXPECT_TRUE(s.isPlaying());

  s.SetEnabled(false);
  EXPECT_FALSE(s.isPlaying());
  // Cleared before the source is switched on again; left set, it would start the sound as it did
  // above.
  s.SetPlayOnAwake(false);
  s.SetEnabled(true);
  EXPECT_FALSE(s.isPlaying()) << "switched on without playOnAwake it stays quiet";
}

TEST_F(AudioSystemTest, ADestroyedSourceStopsAndItsVoiceIsFreedForTheNext) {
  AudioSource& a = MakeSource("backgroundMusic1", "A");
  AudioSource& b = MakeSource("backgroundMusic1", "B");
  a.Play();
  b.Play();
  EXPECT_EQ(device().voicesInUse(), 2);
  scene().Destroy(a.object());
  RunFrames(1);
  EXPECT_EQ(device().voicesInUse(), 1);
  // The device's count and the system's own list are checked separately, as a voice could leave
  // one and stay in the other.
  EXPECT_EQ(audio().voiceCount(), 1);
  EXPECT_TRUE(b.isPlaying());

  AudioSource& c = MakeSource("pickup", "C");
  c.Play();
  EXPECT_EQ(device().voicesInUse(), 2) << "the freed voice is used again";
  RunFrames(1);  // the end-of-frame push walks the list the removal reordered
  EXPECT_TRUE(b.isPlaying());
  EXPECT_TRUE(c.isPlaying());
}

TEST_F(AudioSystemTest, AVoiceRemovedFromTheMiddleLeavesTheOthersBoundToTheirSources) {
  AudioSource& a = MakeSource("backgroundMusic1", "A");
  AudioSource& b = MakeSource("backgroundMusic1", "B");
  AudioSource& c = MakeSource("backgroundMusic1", "C");
  AudioSource& d = MakeSource("backgroundMusic1", "D");
  for (AudioSource* s : {&a, &b, &c, &d}) s->Play();  // voices 0 to 3
  scene().Destroy(b.object());                        // the last one takes its place
  RunFrames(1);
  // The list went from A, B, C, D to A, D, C, so D must now be removed at index 1, not at its old
  // index 3. C then moves into that place and leaves A, C.
  scene().Destroy(d.object());  // the one that moved
  RunFrames(1);
  EXPECT_EQ(audio().voiceCount(), 2);
  a.SetPitch(0.5f);
  c.SetPitch(0.7f);
  RunFrames(1);
  // Device voice numbers do not move with the list: A still has voice 0 and C voice 2, although C
  // is now second of two.
  EXPECT_FLOAT_EQ(device().voice(0).pitch, 0.5f);
  EXPECT_FLOAT_EQ(device().voice(2).pitch, 0.7f) << "C still has its voice pushed";
  EXPECT_EQ(device().voicesInUse(), 2);
}

TEST_F(AudioSystemTest, ACopiedSourceGetsItsOwnVoice) {
  AudioSource& s = MakeSource("punch");
  s.SetVolume(0.4f);
  s.Play();
  auto& copy = scene().Instantiate(s.object());
  auto* t = copy.GetComponent<AudioSource>();
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->isPlaying()) << "a copy keeps the fields, not the playing";
  EXPECT_FLOAT_EQ(t->volume(), 0.4f);
  t->Play();
  // The original is still counted: playing the copy adds a voice and does not take over the first
  // one.
  EXPECT_EQ(audio().voiceCount(), 2);
}

TEST_F(AudioSystemTest, SoundKeepsPlayingOutWhileTheGameIsPaused) {
  // Like the device: a paused game (time scale 0) does not hold its sounds.
  AudioSource& s = MakeSource("punch");
  engine->SetTimeScale(0);
  s.Play();
  // Runs 18 frames, 0.30 s, just past the 0.28 s of the punch clip. If the paused game held the
  // sound, it would still be playing.
  Wait(0.3);
  EXPECT_FALSE(s.isPlaying());
}

}  // namespace

namespace {

// The null device, noting every pitch it is handed.
class PitchNotingBackend final : public platform::AudioBackend {
 public:
  // The list stays with the test, which reads it after the backend has been handed over to the
  // audio system.
  explicit PitchNotingBackend(std::vector<float>& asked) : asked_(asked) {}
  std::string_view backendName() const override { return "pitch noting"; }
  bool needsSamples() const override { return false; }
  int CreateVoice() override { return device_.CreateVoice(); }
  void DestroyVoice(int voice) override { device_.DestroyVoice(voice); }
  void SetClip(int voice, const platform::AudioClip* clip) override {
    device_.SetClip(voice, clip);
  }
  void SetGain(int voice, float gain) override { device_.SetGain(voice, gain); }
  void SetPitch(int voice, float pitch, double now) override {
    // Noted before the null device sees it, so the list holds what the system sent, whatever the
    // device does with it.
    asked_.push_back(pitch);
    device_.SetPitch(voice, pitch, now);
  }
  void SetLoop(int voice, bool loop, double now) override { device_.SetLoop(voice, loop, now); }
  void Play(int voice, double now) override { device_.Play(voice, now); }
  void Stop(int voice) override { device_.Stop(voice); }
  bool IsPlaying(int voice, double now) override { return device_.IsPlaying(voice, now); }

 private:
  std::vector<float>& asked_;
  platform::NullAudioBackend device_;
};

TEST_F(AudioSystemTest, ANegativePitchReachesTheDeviceAsZero) {
  std::vector<float> asked;
  // Ends the fixture's engine first; assigning alone would build the new one while the old still
  // existed.
  engine.reset();
  engine = std::make_unique<platform::Engine>(testing_support::AssetsDir());
  engine->AddSystem(
      std::make_unique<platform::AudioSystem>(std::make_unique<PitchNotingBackend>(asked)));
  AudioSource& s = MakeSource("punch");
  s.SetPitch(-2);
  s.Play();
  s.SetPitch(-0.5f);
  RunFrames(1);
  s.SetPitch(1.5f);
  RunFrames(1);
  // Pitches -2 and -0.5 both become 0, and the second is not sent again because the voice already
  // has it. Three settings therefore give two calls.
  EXPECT_EQ(asked, (std::vector<float>{0.0f, 1.5f})) << "a reverse pitch holds the sound";
}

TEST_F(AudioSystemTest, WithNoSoundDeviceTheGameRunsSilentAndSaysSoOnce) {
  // No OpenAL driver can open: as on a machine with no sound card. Nothing in this test program
  // has touched OpenAL before, so it reads this when it starts.
  setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
  platform::Log::ClearCaptured();
  // The second run is a fresh engine in the same process, so a notice kept per engine would be
  // counted twice below.
  for (int run = 0; run < 2; ++run) {
    engine.reset();
    engine = std::make_unique<platform::Engine>(testing_support::AssetsDir());
    app::WireEngine(*engine, {.physics = false, .soundDevice = true});
    EXPECT_EQ(audio().backend().backendName(), "null");
    AudioSource& s = MakeSource("punch");
    s.Play();
    EXPECT_TRUE(s.isPlaying()) << "silent, but the game's sources keep their state";
  }
  int told = 0;
  for (const platform::Log::Entry& e : platform::Log::Captured()) {
    if (e.text.find("runs silent") != std::string::npos) ++told;
  }
  EXPECT_EQ(told, 1);
}

}  // namespace
