// A playback source's state on the null device: play, restart, stop, pitch, loop and volume,
// with the clock moving in 1/60 s frames ("punch" lasts 0.28 s at pitch 1).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/audio/audio_fixture.h"
#include "platform/services/log.h"

namespace {

using platform::AudioSource;
using platform::ClipRef;
using platform::Log;

// Plays sources on the null device and checks what they report as frames pass. The first suite is
// a table: each row is a list of steps, and each step acts on one source, waits, then compares
// isPlaying. The tests after it look at the device voice, the log and the search through child
// objects. Play hands the source's fields to its voice at once, while setters on a playing source
// reach it at the end of the frame, so the order of calls and frames matters.
struct Step {
  std::function<void(AudioSource&)> act;  // may be empty
  double waitSeconds;                     // game time let pass after the act
  bool playingAfter;
};
struct Case {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores, or GoogleTest rejects it.
  std::string name;
  std::vector<Step> steps;
};

// GoogleTest finds this through the argument's namespace when it prints a parameter. Without it a
// failing row would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

void Play(AudioSource& s) { s.Play(); }
void Stop(AudioSource& s) { s.Stop(); }
// Captures the pitch by value, since the step runs long after this call has returned.
std::function<void(AudioSource&)> Pitch(float p) {
  return [p](AudioSource& s) { s.SetPitch(p); };
}

// Adds only the parameter interface, because the fixture already brings in the GoogleTest base
// class and TestWithParam would bring in a second one.
class AudioSourceStates : public audio_testing::AudioFixture,
                          public ::testing::WithParamInterface<Case> {};

TEST_P(AudioSourceStates, FollowsTheTable) {
  AudioSource& s = MakeSource("punch");
  EXPECT_FALSE(s.isPlaying());
  const std::vector<Step>& steps = GetParam().steps;
  for (size_t i = 0; i < steps.size(); ++i) {
    // Rows write {} for a step that only waits. That makes an empty function, and calling one
    // throws.
    if (steps[i].act) steps[i].act(s);
    // A wait of 0 runs no frames, so such a step checks the effect of the act itself.
    Wait(steps[i].waitSeconds);
    EXPECT_EQ(s.isPlaying(), steps[i].playingAfter) << "after step " << i;
  }
}

// Waits become whole frames, and "punch" ends during the 17th (0.28 * 60 = 16.8). In the first row
// 0.25 s is 15 frames, still playing, and 0.05 s adds 3, which makes 18 and is over. At pitch 2
// the clip lasts 0.14 s: 7 frames are 0.117 s and 2 more reach 0.15 s. With the loop switched off
// at 0.5 s, the second pass ends at 0.56 s, within the 6 frames that follow.
INSTANTIATE_TEST_SUITE_P(
    Punch, AudioSourceStates,
    ::testing::Values(
        Case{"PlaysForItsLength", {{Play, 0, true}, {{}, 0.25, true}, {{}, 0.05, false}}},
        Case{"PlayAgainRestartsFromTheStart",
             {{Play, 0.2, true}, {Play, 0.2, true}, {{}, 0.1, false}}},
        Case{"StopEndsAtOnceAndPlayStartsOver",
             {{Play, 0.1, true}, {Stop, 0, false}, {Play, 0.25, true}, {{}, 0.05, false}}},
        Case{"StopWhenStoppedIsHarmless", {{Stop, 0, false}, {Stop, 0.1, false}}},
        Case{"PitchTwoPlaysHalfAsLong",
             {{Pitch(2), 0, false}, {Play, 0.12, true}, {{}, 0.03, false}}},
        Case{"PitchHalfPlaysTwiceAsLong",
             {{Pitch(0.5f), 0, false}, {Play, 0.5, true}, {{}, 0.1, false}}},
        Case{"PitchChangedMidPlayCountsFromThen",
             // The new pitch counts from the end of the frame it was set in: over at about 0.2 s.
             {{Play, 0.1, true}, {Pitch(2), 0.067, true}, {{}, 0.033, false}}},
        Case{"PitchZeroHoldsItsPlace", {{Pitch(0), 0, false}, {Play, 1.0, true}}},
        Case{"LoopPlaysOnUntilStopped",
             {{[](AudioSource& s) { s.SetLoop(true); }, 0, false},
              {Play, 2.0, true},
              {Stop, 0, false}}},
        Case{"LoopSwitchedOffEndsAtTheNextEnd",
             {{[](AudioSource& s) { s.SetLoop(true); }, 0, false},
              {Play, 0.5, true},
              {[](AudioSource& s) { s.SetLoop(false); }, 0.1, false}}},
        Case{
            "ANewClipStops",
            {{Play, 0.05, true}, {[](AudioSource& s) { s.SetClip(ClipRef("pickup")); }, 0, false}}},
        Case{"NoClipPlaysNothing",
             {{[](AudioSource& s) { s.SetClip(ClipRef()); }, 0, false}, {Play, 0, false}}},
        Case{"SwitchedOffSourceDoesNotPlay",
             {{[](AudioSource& s) { s.SetEnabled(false); }, 0, false}, {Play, 0, false}}}),
    [](const ::testing::TestParamInfo<Case>& row) { return row.param.name; });

class AudioSourceTest : public audio_testing::AudioFixture {};

TEST_F(AudioSourceTest, VolumeIsKeptWithinZeroAndOneOnTheSourceAndTheVoice) {
  struct Row {
    float set, kept;
  };
  AudioSource& s = MakeSource("punch");
  for (Row r : {Row{-0.5f, 0}, Row{0, 0}, Row{0.3f, 0.3f}, Row{1, 1}, Row{1.7f, 1}}) {
    s.SetVolume(r.set);
    // Playing again pushes the new volume to the voice without a frame, and the source keeps voice
    // 0 throughout.
    s.Play();
    EXPECT_FLOAT_EQ(s.volume(), r.kept) << "set " << r.set;
    EXPECT_FLOAT_EQ(device().voice(0).gain, r.kept) << "set " << r.set;
  }
}

TEST_F(AudioSourceTest, LoopSwitchedOffAfterManyLoopsUnheededPlaysOutTheCurrentOne) {
  AudioSource& s = MakeSource("punch");
  s.SetLoop(true);
  s.Play();
  Wait(2.0);  // nobody asks meanwhile: 7 plays and 0.04 s into the 8th
  s.SetLoop(false);
  // Takes the eighth pass to 0.24 s of its 0.28 s; the next wait, 3 frames, carries it past the
  // end. The end has to come from the position within the current pass, since the total time
  // passed the clip's length long ago.
  Wait(0.2);
  EXPECT_TRUE(s.isPlaying());
  Wait(0.05);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, FieldsChangedWhilePlayingReachTheVoiceAtTheEndOfTheFrame) {
  AudioSource& s = MakeSource("backgroundMusic1");
  s.Play();
  s.SetVolume(0.25f);
  s.SetLoop(true);
  EXPECT_FLOAT_EQ(device().voice(0).gain, 1.0f) << "not before the frame ends";
  RunFrames(1);
  EXPECT_FLOAT_EQ(device().voice(0).gain, 0.25f);
  EXPECT_TRUE(device().voice(0).loop);
  EXPECT_EQ(device().voice(0).plays, 1) << "a field change does not restart the clip";
}

// One warning is expected in all, however often the source is told to play.
TEST_F(AudioSourceTest, AnUnknownClipNameIsReportedOnceAndStaysSilent) {
  AudioSource& s = MakeSource("nope");
  s.Play();
  s.Play();
  EXPECT_FALSE(s.isPlaying());
  int warnings = 0;
  for (const Log::Entry& e : Log::Captured()) {
    if (e.level == Log::Level::Warning && e.text.find("'nope'") != std::string::npos) ++warnings;
  }
  EXPECT_EQ(warnings, 1);
}

TEST_F(AudioSourceTest, SourcesOfAnObjectAndItsChildrenAreListedDepthFirst) {
  // root [a, b] -> child1 [c] -> grandchild [d]; child2 (switched off) [e]; child3 [f]
  auto& root = scene().CreateObject("Root");
  auto& child1 = scene().CreateObject("Child1");
  auto& grandchild = scene().CreateObject("Grandchild");
  auto& child2 = scene().CreateObject("Child2");
  auto& child3 = scene().CreateObject("Child3");
  child1.transform().SetParent(&root.transform());
  grandchild.transform().SetParent(&child1.transform());
  child2.transform().SetParent(&root.transform());
  child3.transform().SetParent(&root.transform());
  // Sources are added out of order on purpose: b comes after c but is listed before it, so the
  // result follows the hierarchy and not the order of creation.
  auto* a = &root.AddComponent<AudioSource>();
  auto* c = &child1.AddComponent<AudioSource>();
  auto* b = &root.AddComponent<AudioSource>();
  auto* d = &grandchild.AddComponent<AudioSource>();
  auto* e = &child2.AddComponent<AudioSource>();
  auto* f = &child3.AddComponent<AudioSource>();
  child2.SetActive(false);
  b->SetEnabled(false);  // a switched-off source still counts

  std::vector<AudioSource*> active;
  AudioSource::GetSourcesInChildren(root, active);
  EXPECT_EQ(active, (std::vector<AudioSource*>{a, b, c, d, f}));

  std::vector<AudioSource*> all;
  // The last argument lets in objects that are switched off, so e appears in its place between d
  // and f.
  AudioSource::GetSourcesInChildren(root, all, true);
  EXPECT_EQ(all, (std::vector<AudioSource*>{a, b, c, d, e, f}));

  std::vector<AudioSource*> none;
  // The object the search starts from is held to the same rule: child2 is switched off, so its own
  // source is left out.
  AudioSource::GetSourcesInChildren(child2, none);
  EXPECT_TRUE(none.empty());
}

}  // namespace
