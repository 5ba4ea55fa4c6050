// AudioManager: sources made at creation, the sound table after the own sounds, lookup and its
// warning, pitch variation, restart, fades and their hand-over, the user's volume and the
// background tracks.
#include "levelflow/audio_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "levelflow/register_levelflow_types.h"
#include "platform/audio/clip_synth.h"
#include "platform/core/scene_loader.h"
#include "platform/services/log.h"
#include "progression/stored_state/save_load_manager.h"
#include "support/engine_fixture.h"

namespace {

using platform::Log;

// Builds a one-object level from JSON text, calls the AudioManager on it and reads the outcome
// from the platform sources and the captured log. Load hands back the component, SourceOf reaches
// a source through Find, and Wait runs frames so that fades and playback move on. The user's
// volume is shared through SaveLoadManager, so a test that needs it stored during creation sets it
// before Load.
class AudioManagerTest : public testing_support::EngineFixture {
 protected:
  AudioManagerTest() { RegisterLevelflowTypes(); }

  /// A level holding one AudioManager with these own sounds (JSON array) and the game's table.
  AudioManager& Load(const std::string& ownSounds, bool withTable = true) {
    // ownSounds goes into the text as it is, so it has to be a complete JSON array, "[]" for none.
    // Without withTable the soundTable field is left out and the list holds the own sounds alone.
    const std::string text =
        R"({"objects": [{"id": "audio", "components": [{"type": "AudioManager", "fields": {)" +
        std::string(withTable ? R"("soundTable": "sounds", )" : "") + R"("sounds": )" + ownSounds +
        "}}]}]}";
    auto roots = platform::SceneLoader(scene()).LoadSceneText(text, "audio_level.json");
    return *roots.at(0)->GetComponent<AudioManager>();
  }
  /// Runs frames for about `seconds` of game time.
  void Wait(double seconds) { RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
  // For names that exist: the result of Find is dereferenced unchecked, and Find returns null for
  // a missing name.
  platform::AudioSource& SourceOf(AudioManager& m, const std::string& name) {
    return *m.Find(name)->source;
  }
};

TEST_F(AudioManagerTest, CreationGivesEverySoundItsOwnSourceAndTheTableFollowsTheOwnSounds) {
  // Half volume would turn the own sound's 0.25 into 0.125, so scaling at creation would show in
  // the loop below.
  SaveLoadManager::SetSoundVolume(0.5f);
  AudioManager& m = Load(R"([{"name": "punch", "clip": "pickup", "volume": 0.25, "pitch": 1.5,
                             "loop": true}])");
  EXPECT_EQ(AudioManager::instance.get(), &m);
  ASSERT_EQ(m.sounds.size(), 9u) << "one own sound and the eight rows of sounds.json";
  std::vector<platform::AudioSource*> sources;
  m.object().GetComponents(sources);
  ASSERT_EQ(sources.size(), m.sounds.size());
  for (size_t i = 0; i < sources.size(); ++i) {
    EXPECT_EQ(m.sounds[i].source.get(), sources[i]) << "sound " << i;
    EXPECT_EQ(sources[i]->clip(), m.sounds[i].clip);
    EXPECT_EQ(sources[i]->volume(), m.sounds[i].volume) << "the user's volume is not applied yet";
    EXPECT_EQ(sources[i]->pitch(), m.sounds[i].pitch);
    EXPECT_EQ(sources[i]->loop(), m.sounds[i].loop);
  }
  EXPECT_EQ(m.Find("punch"), &m.sounds[0]) << "the first sound of a name wins";
  EXPECT_EQ(SourceOf(m, "punch").clip().name, "pickup");
  // Index 2 is the second table row: the own sound takes index 0 and the table starts at 1.
  EXPECT_EQ(m.Find("buttonClick"), &m.sounds[2]);
  for (const Sound& s : m.sounds) {
    EXPECT_TRUE(platform::ClipSynth::Knows(s.clip.name)) << s.name << " names a clip we make";
  }
  EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(AudioManagerTest, AnUnknownNameIsLoggedAndIgnoredByEveryOperation) {
  AudioManager& m = Load("[]");
  const struct {
    const char* op;
    std::function<void()> call;
  } ops[] = {
      {"Play", [&] { m.Play("nope", 0.1f); }},
      {"Stop", [&] { m.Stop("nope"); }},
      {"FadeIn", [&] { m.FadeIn("nope"); }},
      {"FadeOut", [&] { m.FadeOut("nope"); }},
  };
  for (const auto& op : ops) {
    // Emptied before the call, so a count of one proves that this operation warned exactly once.
    Log::ClearCaptured();
    op.call();
    ASSERT_EQ(Log::Captured().size(), 1u) << op.op;
    EXPECT_EQ(Log::Captured()[0].level, Log::Level::Warning) << op.op;
    EXPECT_EQ(Log::Captured()[0].text, "ses yok : nope") << op.op;
  }
  for (const Sound& s : m.sounds) EXPECT_FALSE(s.source->isPlaying()) << s.name;
  Log::ClearCaptured();
  // Find warns by itself, with the same text that the four operations log.
  EXPECT_EQ(m.Find("Punch"), nullptr) << "names match exactly";
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Warning, "ses yok : Punch"));
}

TEST_F(AudioManagerTest, PunchPitchVariesWithinTenPercentAndTheClickKeepsItsBasePitch) {
  AudioManager& m = Load(R"([{"name": "punch", "clip": "punch", "volume": 1, "pitch": 2}])");
  std::set<float> seen;
  for (int i = 0; i < 200; ++i) {
    // Base 2 with variation 0.1 allows 1.8 to 2.2. A factor multiplied onto the previous pitch
    // could wander out of that range over 200 plays; it has to apply to the sound's own pitch.
    m.Play("punch", 0.1f);
    const float p = SourceOf(m, "punch").pitch();
    ASSERT_GE(p, 2.0f * 0.9f - 1e-6f);
    ASSERT_LE(p, 2.0f * 1.1f + 1e-6f);
    seen.insert(p);
  }
  EXPECT_GT(seen.size(), 100u) << "a fresh factor for every play";
  for (int i = 0; i < 20; ++i) {
    m.Play("buttonClick", 0);
    // Variation 0 must leave the factor at exactly 1, hence no tolerance.
    ASSERT_EQ(SourceOf(m, "buttonClick").pitch(), 1.0f);
  }
  EXPECT_TRUE(SourceOf(m, "buttonClick").isPlaying());
}

TEST_F(AudioManagerTest, PlayingASoundThatPlaysRestartsItAndStopEndsIt) {
  AudioManager& m = Load("[]");
  const double length = platform::ClipSynth::LengthSeconds("levelComplete");
  m.Play("levelComplete", 0);
  // Two waits of 0.6 lengths put the last check 1.2 lengths after the first Play but 0.6 after the
  // second; had the second been ignored, the sound would have run out.
  Wait(length * 0.6);
  ASSERT_TRUE(SourceOf(m, "levelComplete").isPlaying());
  m.Play("levelComplete", 0);
  Wait(length * 0.6);
  EXPECT_TRUE(SourceOf(m, "levelComplete").isPlaying()) << "restarted: 1.2 lengths after the first";
  m.Stop("levelComplete");
  EXPECT_FALSE(SourceOf(m, "levelComplete").isPlaying());
  m.Stop("levelComplete");  // not playing: nothing to do
  EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(AudioManagerTest, FadeInClimbsInStepsAndStopsAtOrJustAboveTheOwnVolume) {
  // Scaled by 0.5 the target would be 0.06 and the climb would end at 0.10 instead of 0.15.
  SaveLoadManager::SetSoundVolume(0.5f);
  // 0.12 is no multiple of the 0.05 step: at 0.10 the volume is still below it, so a third step
  // runs and overshoots.
  AudioManager& m = Load(R"([{"name": "music", "clip": "backgroundMusic1", "volume": 0.12,
                             "pitch": 1, "loop": true}])",
                         false);
  platform::AudioSource& src = SourceOf(m, "music");
  m.FadeIn("music");
  EXPECT_TRUE(src.isPlaying());
  EXPECT_TRUE(m.sounds[0].isFadingIn);
  EXPECT_FLOAT_EQ(src.volume(), 0.05f) << "the first step runs at once";
  Wait(0.1);
  EXPECT_FLOAT_EQ(src.volume(), 0.10f);
  Wait(0.1);
  EXPECT_FLOAT_EQ(src.volume(), 0.15f) << "three steps: up to 0.05 above the own volume";
  Wait(0.5);
  EXPECT_FLOAT_EQ(src.volume(), 0.15f) << "ended, and the stored volume 0.5 was never applied";
}

TEST_F(AudioManagerTest, FadeOutHandsOverToAFadeInStartedWithinOneStep) {
  AudioManager& m = Load(R"([{"name": "music", "clip": "backgroundMusic1", "volume": 0.3,
                             "pitch": 1, "loop": true}])",
                         false);
  platform::AudioSource& src = SourceOf(m, "music");
  // Played on the source directly, at its creation volume of 0.3, so the first fade-out step gives
  // 0.25.
  src.Play();
  m.FadeOut("music");
  EXPECT_FLOAT_EQ(src.volume(), 0.25f);
  EXPECT_TRUE(m.sounds[0].isFadingOut);
  // Three frames, half a step: the fade-out's next step is still due when the fade-in takes over.
  Wait(0.05);
  m.FadeIn("music");
  EXPECT_FALSE(m.sounds[0].isFadingOut);
  EXPECT_FLOAT_EQ(src.volume(), 0.05f) << "the fade-in climbs from 0.05";
  Wait(0.1);
  EXPECT_FLOAT_EQ(src.volume(), 0.10f) << "the fade-out took no further step";
  // And the other way: a fade-out ends the fade-in; playback goes on silent.
  m.FadeOut("music");
  // From 0.10 the steps give 0.05 and then 0. The rest of the wait shows that no leftover fade-in
  // raises the volume again.
  Wait(0.5);
  EXPECT_FLOAT_EQ(src.volume(), 0.0f);
  EXPECT_FALSE(m.sounds[0].isFadingIn);
  EXPECT_TRUE(src.isPlaying()) << "a fade-out does not stop the source";
}

TEST_F(AudioManagerTest, ChangeVolumeScalesEverySoundByTheStoredVolume) {
  AudioManager& m = Load("[]");
  SaveLoadManager::SetSoundVolume(0.5f);
  m.ChangeVolume();
  // The product goes to the source alone. Writing it back into s.volume would fail here and shrink
  // the sound with every change.
  for (const Sound& s : m.sounds) EXPECT_FLOAT_EQ(s.source->volume(), s.volume * 0.5f) << s.name;
  SaveLoadManager::SetSoundVolume(0.0f);
  m.ChangeVolume();
  for (const Sound& s : m.sounds) EXPECT_EQ(s.source->volume(), 0.0f) << s.name;
}

TEST_F(AudioManagerTest, BackgroundTracks) {
  AudioManager& m = Load("[]");
  // Default: one of the two tracks, chosen afresh on every call; both come up.
  std::set<std::string> chosen;
  // With an even choice, 20 draws miss one of the tracks with odds of 2 in 2^20, about one in
  // 500,000.
  for (int i = 0; i < 20; ++i) {
    m.setBackgroundSound(true, "");
    ASSERT_TRUE(m.currentBackground == "backgroundMusic1" ||
                m.currentBackground == "backgroundMusic2")
        << m.currentBackground;
    ASSERT_TRUE(SourceOf(m, m.currentBackground).isPlaying());
    chosen.insert(m.currentBackground);
  }
  EXPECT_EQ(chosen.size(), 2u);
  // Copied, because the next call overwrites currentBackground.
  const std::string before = m.currentBackground;
  m.setBackgroundSound(false, "growUp");
  EXPECT_EQ(m.currentBackground, "growUp");
  EXPECT_FALSE(SourceOf(m, before).isPlaying()) << "the old track stops";
  EXPECT_TRUE(SourceOf(m, "growUp").isPlaying());
  // Stopped by hand so that a second start would show; on a running source a skipped call looks
  // the same as a restart.
  m.Stop("growUp");
  m.setBackgroundSound(false, "growUp");
  EXPECT_FALSE(SourceOf(m, "growUp").isPlaying()) << "the same name again does nothing";
  EXPECT_TRUE(Log::Captured().empty());
}

}  // namespace
