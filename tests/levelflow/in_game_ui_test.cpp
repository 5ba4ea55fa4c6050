// InGameUI on the level interface prefab: the first frame, start, pause and resume, the hidden
// speed-up, the desktop pause, next level and restart, the refused level sequence, the endings'
// prize and icons, the canvas fit and the settings toggles.
#include "levelflow/in_game_ui.h"

#include <gtest/gtest.h>

#include <string>

#include "level_flow_fixture.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/services/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace {

using levelflow_testing::LevelFlowFixture;
using platform::Log;

// An event at frame 0 arrives in the first frame run after the script is handed to Play, just like
// the Escape press at frame 0 in the table that uses it.
platform::InputEvent FocusLost() {
  platform::InputEvent e;
  e.type = platform::InputEventType::FocusLost;
  e.frame = 0;
  return e;
}

// Adds short readings of the running level: the engine's clock, a panel's visibility, the click
// sound and the captured errors. The helpers only read, so they can be called between any two
// steps of a test.
class InGameUITest : public LevelFlowFixture {
 protected:
  // This is the scale the engine runs at now. The member ui.timeScale is a different number, the
  // normal scale that a resume or a restart goes back to.
  float timeScale() { return engine->clock().timeScale(); }
  float stepSeconds() { return engine->clock().fixedDeltaTime(); }
  // Reads the object's own active flag, not its ancestors'. A child of a hidden panel can
  // therefore still count as shown.
  bool Shown(const std::string& path) { return Find(path).activeSelf(); }
  // The result of Find is used without a null check, so the level's audio manager must hold a
  // sound named "buttonClick".
  bool ClickPlaying(InGameUI& ui) {
    return ui.audioManager->Find("buttonClick")->source->isPlaying();
  }
  // Counts over the whole captured log, adding 1 for each entry of level Error. After
  // Log::ClearCaptured the count begins again from 0.
  int ErrorCount() {
    int n = 0;
    for (const auto& e : Log::Captured()) n += e.level == Log::Level::Error;
    return n;
  }
};

// The settings are stored before the level opens because the first frame reads them. Values that
// differ from the defaults show that the level applied them.
TEST_F(InGameUITest, FirstFrameShowsTheLevelAppliesTheSettingsAndReportsTheStart) {
  // The fake level counts from 1, so three increases make it 4. The label and the start event
  // below must show this 4 and not the build index 2.
  for (int i = 0; i < 3; ++i) SaveLoadManager::IncreaseFakeLevel();
  SaveLoadManager::SetSoundVolume(0.3f);
  SaveLoadManager::SetHapticState(0);
  // Set to something other than 60, so that the 60 expected below can only come from opening the
  // level.
  engine->SetTargetFrameRate(30);
  InGameUI& ui = OpenLevel(2);

  EXPECT_EQ(engine->targetFrameRate(), 60);
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(stepSeconds(), 0.02f);
  EXPECT_EQ(ui.levelText->text(), "关卡 4");
  EXPECT_EQ(ui.GetComponent<platform::Canvas>()->referenceResolution(), glm::vec2(3000, 1440));
  EXPECT_FLOAT_EQ(ui.volumeSlider->value(), 0.3f);
  EXPECT_EQ(ui.soundIcon->sprite().name, "sound_on");
  for (const Sound& s : ui.audioManager->sounds) {
    // A source's volume is the sound's own volume times the stored one: a sound authored at 0.5
    // would play at 0.15 here.
    EXPECT_FLOAT_EQ(s.source->volume(), s.volume * 0.3f)
        << "the slider's change reached " << s.name;
  }
  EXPECT_FALSE(ui.hapticIsOn);
  EXPECT_FALSE(platform::Haptics::HapticsEnabled());
  EXPECT_EQ(ui.hapticFillImage->sprite().name, "toggle_track_off");
  EXPECT_EQ(ui.hapticHandleImage->sprite().name, "toggle_handle_off");
  // The handle's side shows the state: x is -45 when off and +45 when on, with y unchanged.
  EXPECT_EQ(ui.hapticHandleImage->GetComponent<platform::RectTransform>()->anchoredPosition(),
            glm::vec2(-45.0f, -5.4f));
  ASSERT_EQ(analytics().size(), 1u);
  EXPECT_EQ(analytics()[0].event, platform::AnalyticsEvent::kLevelStarted);
  EXPECT_EQ(analytics()[0].level, 4);
  EXPECT_FALSE(ui.levelStarted);
  EXPECT_TRUE(Shown("Tap To Start Panel"));
  EXPECT_EQ(ErrorCount(), 0);

  // Event number 3 must send nothing and raise no failure. The count of 2 after the custom event
  // below proves it, since a stray event would make it 3.
  ui.SendLevelEvents(3);  // no such event
  InGameUI::SendCustomEvent("chest_opened", 7);
  ASSERT_EQ(analytics().size(), 2u);
  EXPECT_EQ(analytics()[1].event, "chest_opened");
  EXPECT_EQ(analytics()[1].level, 7);
}

// The opened level runs its first frame in full, including its start event, before the stored
// level takes over. One redirect therefore leaves two start events.
TEST_F(InGameUITest, AStoredLevelElsewhereReplacesTheOpenedOneAfterItsFirstFrame) {
  SaveLoadManager::SetLastPlayedLevel(5);
  // Loads scene 3 while 5 is stored, so the two disagree when the first frame runs.
  engine->LoadSceneImmediate(3);
  RunFrames(1);
  EXPECT_EQ(engine->activeSceneIndex(), 5) << "loaded at the end of the first frame";
  ASSERT_EQ(analytics().size(), 1u) << "the opened level still reported its start";
  // The switch came at the end of the previous frame, so this is the first frame of level 5 and
  // the one in which it reports its start.
  RunFrames(1);
  ASSERT_EQ(analytics().size(), 2u) << "and the stored level reports its own";
  EXPECT_EQ(analytics()[1].event, platform::AnalyticsEvent::kLevelStarted);
}

TEST_F(InGameUITest, TheTapStartsTheLevelAndNotesTheBalance) {
  InGameUI& ui = OpenLevel(1);
  ASSERT_EQ(LevelState::GetInstance(), &ui) << "the run reads the level's flags from it";
  // Credited before the tap, because the tap is the moment when the balance is noted.
  coins().UpdateCurrency(250, CurrencyTypes::Coins, false, false);
  Tap("Tap To Start Panel");
  EXPECT_TRUE(LevelState::GetInstance()->levelStarted);
  EXPECT_FALSE(Shown("Tap To Start Panel"));
  // During play this field holds the balance at the start. The ending turns it into the prize, as
  // the test of a level with spent coins shows.
  EXPECT_EQ(ui.levelEndPrizeMoney, 250);
}

TEST_F(InGameUITest, PauseStopsGameTimeAndPhysicsAndResumeClosesThePanelLater) {
  InGameUI& ui = OpenLevel(1);
  Tap("Tap To Start Panel");
  // Counted after the start tap, so that only the ticks of the pause and resume controls are
  // compared.
  const size_t ticks = haptics().size();
  Tap("Top Bar/Pause Button");
  EXPECT_TRUE(Shown("Pause Panel"));
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_EQ(stepSeconds(), 0.0f) << "no physics steps while paused";
  EXPECT_TRUE(ClickPlaying(ui));
  ASSERT_EQ(haptics().size(), ticks + 1);
  EXPECT_EQ(haptics().back(), platform::HapticKind::SelectionTick);
  const double gameTime = engine->clock().time();
  // Half a second of real time passes here; game time must not move at all.
  Wait(0.5);
  EXPECT_EQ(engine->clock().time(), gameTime);

  Tap("Pause Panel/Pause Window/Resume Button");
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(stepSeconds(), 0.02f);
  EXPECT_EQ(haptics().size(), ticks + 2);
  // Game time runs again after the resume, so the two waits add up: at 0.1 s the panel is still
  // inside its 0.2 s, at 0.25 s it is past it.
  Wait(0.1);
  EXPECT_TRUE(Shown("Pause Panel")) << "the panel stays for 0.2 s of game time";
  Wait(0.15);
  EXPECT_FALSE(Shown("Pause Panel"));
}

// The presses are counted on the paused level. Four leave everything as it is; the fifth sets the
// speed, closes the panel and puts the count back to 0.
TEST_F(InGameUITest, TheFifthPressOfTheHiddenSpeedUpSetsTimeScaleThree) {
  InGameUI& ui = OpenLevel(1);
  Tap("Tap To Start Panel");  // it covers the screen until the first tap
  Tap("Top Bar/Pause Button");
  for (int press = 1; press <= 4; ++press) {
    Tap("Pause Panel/Pause Window/Pause Title/Speed Up");
    EXPECT_EQ(ui.timescalePressCount, press);
    EXPECT_EQ(timeScale(), 0.0f) << "press " << press << " changes nothing";
    EXPECT_TRUE(Shown("Pause Panel"));
  }
  Tap("Pause Panel/Pause Window/Pause Title/Speed Up");
  EXPECT_EQ(timeScale(), 3.0f);
  // The physics step grows with the time scale: 0.02 s times 3 is 0.06 s. That keeps 50 steps per
  // real second, and a scale of 0 gives the step of 0 seen while paused.
  EXPECT_FLOAT_EQ(stepSeconds(), 0.06f);
  EXPECT_EQ(ui.timescalePressCount, 0) << "counting starts again";
  EXPECT_FALSE(Shown("Pause Panel"));
  EXPECT_EQ(ui.timeScale, 1.0f) << "the normal time scale is kept";
  // Called directly, since the control's panel is now hidden. Four presses after the reset stay
  // below five, so the scale does not change.
  for (int press = 1; press <= 4; ++press) ui.IncreaseTimeScale();
  EXPECT_EQ(timeScale(), 3.0f);
  ui.RestartLevel();
  // Checked with no wait in between: the scale is restored when the restart is asked for, not when
  // the level has reloaded.
  EXPECT_EQ(timeScale(), 1.0f) << "a restart restores the normal time scale";
}

TEST_F(InGameUITest, EscapeOrLosingFocusPausesAsThePauseControlDoes) {
  // The Escape script presses in frame 0 and releases in frame 1, so RunFrames(2) below plays it
  // to the end.
  const struct {
    const char* what;
    platform::ScriptedInput input;
  } cases[] = {
      {"Escape", platform::ScriptedInput{}.Key(0, "Escape", true).Key(1, "Escape", false)},
      {"focus lost", platform::ScriptedInput{}.Add(FocusLost())},
  };
  for (const auto& c : cases) {
    InGameUI& ui = OpenLevel(1);
    Tap("Tap To Start Panel");
    input().Play(c.input);
    RunFrames(2);
    EXPECT_TRUE(Shown("Pause Panel")) << c.what;
    EXPECT_EQ(timeScale(), 0.0f) << c.what;
    EXPECT_TRUE(ClickPlaying(ui)) << c.what;
    // The panel closes 0.2 s after the resume. Waiting 0.3 s makes sure that a panel seen later
    // would come from a new pause.
    ui.ResumeGame();
    Wait(0.3);
    EXPECT_FALSE(Shown("Pause Panel")) << c.what;
    // Once the level has ended there is nothing to pause.
    Key("F");
    // The same script can be played again because its frame numbers count from the call to Play.
    input().Play(c.input);
    RunFrames(2);
    EXPECT_FALSE(Shown("Pause Panel")) << c.what << " after the level ended";
    EXPECT_EQ(timeScale(), 1.0f) << c.what;
  }
}

TEST_F(InGameUITest, ASecondEscapeResumesAsTheResumeControlDoes) {
  InGameUI& ui = OpenLevel(1);
  Tap("Tap To Start Panel");
  // The press must be released in a frame of its own, or the next call would not be a new key
  // press.
  auto escape = [&] {
    Key("Escape");
    RunFrames(1);  // the release
  };
  escape();
  ASSERT_TRUE(Shown("Pause Panel"));
  escape();
  // Time runs again at once although the panel is still open, which leaves a short span where the
  // panel's visibility does not tell whether the game is paused.
  EXPECT_EQ(timeScale(), ui.timeScale);
  escape();  // while the panel closes: neither a second resume nor a pause
  Wait(0.3);
  EXPECT_FALSE(Shown("Pause Panel"));
  // Had the third press paused the game, the scale would be 0 here and the panel would have stayed
  // open.
  EXPECT_EQ(timeScale(), ui.timeScale);
  escape();
  EXPECT_TRUE(Shown("Pause Panel")) << "and the next one pauses again";
}

TEST_F(InGameUITest, APlayersGameIgnoresTheDebugKeys) {
  // Set before the level opens, so that no frame of it runs with the debug keys on.
  engine->SetDebugKeys(false);
  InGameUI& ui = OpenLevel(1);
  Tap("Tap To Start Panel");
  const int64_t before = coins().GetAmount(CurrencyTypes::Coins);
  for (const char* key : {"C", "F", "Space", "A"}) Key(key);
  // Long enough for an ending to show itself: after F with debug keys on, the fail panel is up
  // within 0.25 s.
  Wait(2.0);
  EXPECT_FALSE(ui.levelFinished);
  EXPECT_FALSE(Shown("Level Complete Panel") || Shown("Level Fail Panel"));
  EXPECT_EQ(coins().GetAmount(CurrencyTypes::Coins), before);
}

TEST_F(InGameUITest, NextLevelGoesOnByOneAndFromTheLastLevelBackToSix) {
  // Going on adds one to the build index, except at level 10, the last, which leads back to 6.
  // Levels 1 to 5 are thus not repeated by the sequence.
  const struct { int from, to; } cases[] = {{1, 2}, {5, 6}, {6, 7}, {9, 10}, {10, 6}};
  // Read once before the loop, because the fake level keeps growing over the cases. It goes up by
  // one even for 10 to 6, where the build index falls.
  int fake = SaveLoadManager::GetFakeLevel();
  for (const auto& c : cases) {
    InGameUI& ui = OpenLevel(c.from);
    Tap("Tap To Start Panel");
    ui.LoadNextLevel();
    // The first call sets isLoading, and both later calls must be dropped because of it. Otherwise
    // the fake level would rise twice or the restart would reload the old level.
    ui.LoadNextLevel();  // a second press during the transition does nothing
    ui.RestartLevel();
    ++fake;
    EXPECT_TRUE(ui.isLoading);
    EXPECT_EQ(SaveLoadManager::GetFakeLevel(), fake) << "once, at once";
    EXPECT_TRUE(ui.transitionCircleAnim->GetBool("on"));
    Wait(0.4);
    EXPECT_EQ(engine->activeSceneIndex(), c.from) << "the transition takes 0.5 s of real time";
    // The waits make 0.6 s in all, just past the 0.5 s transition.
    Wait(0.2);
    EXPECT_EQ(engine->activeSceneIndex(), c.to) << "from " << c.from;
    EXPECT_EQ(SaveLoadManager::GetLastPlayedLevel(), c.to) << "from " << c.from;
    EXPECT_EQ(SaveLoadManager::GetFakeLevel(), fake);
    EXPECT_NE(InGameUI::instance.get(), &ui) << "a fresh InGameUI";
  }
  EXPECT_EQ(ErrorCount(), 0);
}

// A restart waits 1 s, twice as long as the move to the next level, and changes neither the stored
// level nor the fake one.
TEST_F(InGameUITest, RestartReloadsTheSameLevelAfterOneSecondAndKeepsTheNumbers) {
  InGameUI& ui = OpenLevel(7);
  const int fake = SaveLoadManager::GetFakeLevel();
  ui.RestartLevel();
  ui.LoadNextLevel();  // ignored: a restart is under way
  Wait(0.9);
  EXPECT_EQ(InGameUI::instance.get(), &ui);
  Wait(0.2);
  // The build index is 7 before and after, so only a different InGameUI instance shows that the
  // scene was loaded anew.
  EXPECT_NE(InGameUI::instance.get(), &ui);
  EXPECT_EQ(engine->activeSceneIndex(), 7);
  EXPECT_EQ(SaveLoadManager::GetLastPlayedLevel(), 7);
  EXPECT_EQ(SaveLoadManager::GetFakeLevel(), fake);
}

TEST_F(InGameUITest, ASequenceThatWouldLoadAMissingLevelIsRefusedAtTheLevelStart) {
  // Only level 10 wraps back to 6, so from 11 the next index is 11 + 1 = 12, the number named in
  // the error below.
  InGameUI& ui = OpenLevel(11);  // past the last level (10): play would walk off the list
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "the level sequence is refused"));
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "would load build index 12"));
  const int fake = SaveLoadManager::GetFakeLevel();
  // Clears the errors logged at the level start, so that the next check can only match what
  // LoadNextLevel itself logs.
  Log::ClearCaptured();
  ui.LoadNextLevel();
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "next level refused"));
  // A refused move must leave this flag false, since while it is true a restart is ignored too.
  EXPECT_FALSE(ui.isLoading);
  // Twice the length of the transition, so a load started in spite of the refusal would have
  // happened by now.
  Wait(1.0);
  EXPECT_EQ(engine->activeSceneIndex(), 11);
  EXPECT_EQ(SaveLoadManager::GetFakeLevel(), fake) << "nothing of the move happened";
  EXPECT_EQ(SaveLoadManager::GetLastPlayedLevel(), 11);
  ui.RestartLevel();
  Wait(1.1);
  EXPECT_NE(InGameUI::instance.get(), &ui) << "restart still works";
}

TEST_F(InGameUITest, AStoredLevelMissingFromTheBuildListIsNotLoaded) {
  SaveLoadManager::SetLastPlayedLevel(40);
  engine->LoadSceneImmediate(3);
  // Two frames are enough: a stored level that exists is loaded at the end of the first one.
  RunFrames(2);
  EXPECT_EQ(engine->activeSceneIndex(), 3);
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "the stored level is build index 40"));
  // This message must be absent, which shows that the index is checked before a load is tried.
  EXPECT_FALSE(Log::CapturedContains(Log::Level::Error, "Level load failed"));
}

// The balance is 500 at the start and 300 at the end. The difference of -200 must become a prize
// of 0, not a negative one.
TEST_F(InGameUITest, CoinsSpentDuringTheLevelGiveAPrizeOfZeroAndNoIcons) {
  InGameUI& ui = OpenLevel(1);
  coins().UpdateCurrency(500, CurrencyTypes::Coins, false, false);
  ui.StartLevel();
  coins().UpdateCurrency(-200, CurrencyTypes::Coins, false, false);
  auto& player = scene().CreateObject("Player");
  // The routine is owned by a component of another object, here the player's Animator, and still
  // drives this interface.
  player.AddComponent<platform::Animator>().StartRoutine(ui.LevelComplete());
  // True without a frame in between, so the routine's first part runs within StartRoutine.
  EXPECT_TRUE(ui.levelFinished);
  Wait(1.3);
  EXPECT_EQ(ui.levelEndPrizeMoney, 0);
  ASSERT_TRUE(Shown("Level End Stats"));
  EXPECT_FALSE(Shown("Level Complete Panel")) << "waits while the stats are shown";
  // Closing the stats is what lets the routine go on to the complete panel.
  Tap("Level End Stats/Stats Window/Stats Close Button");
  EXPECT_TRUE(Shown("Level Complete Panel"));
  Wait(1.5);
  EXPECT_EQ(ui.prizeMoneyText->text(), "+0");
  EXPECT_EQ(coins().flightsInAir(), 0u);
}

// The number of icons is the smaller of prize and cap: a prize of 25 with cap 10 gives 10, a prize
// of 3 gives 3, and a cap of 0 gives none.
TEST_F(InGameUITest, PrizeIconsAreCappedAndCarryNothing) {
  const struct {
    int64_t prize;
    int cap;
    int icons;
  } cases[] = {{3, 10, 3}, {25, 10, 10}, {0, 10, 0}, {25, 0, 0}, {10, 10, 10}, {1, 10, 1}};
  for (const auto& c : cases) {
    InGameUI& ui = OpenLevel(1);
    coins().UpdateCurrency(40, CurrencyTypes::Coins, false, false);
    const int64_t balance = coins().GetAmount(CurrencyTypes::Coins);
    // Prize and cap are set by hand and CreateMoney is started alone, so no level has to be played
    // to its end.
    ui.levelEndPrizeMoney = c.prize;
    ui.maxLevelPrizeIconCount = c.cap;
    ui.StartRoutine(ui.CreateMoney());
    // One Spawn2DCurrency(0, ...) per icon: five empty flights and an empty remainder each.
    EXPECT_EQ(coins().flightsInAir(), c.icons > 0 ? 6u : 0u) << "icon 0 goes out alone";
    // By now the remaining icons have gone out and none has landed: ten icons make 60 flights in
    // the air.
    Wait(0.2);
    EXPECT_EQ(coins().flightsInAir(), static_cast<size_t>(6 * c.icons))
        << "prize " << c.prize << ", cap " << c.cap;
    Wait(3.0);
    EXPECT_EQ(coins().flightsInAir(), 0u);
    // The flights carry 0 coins, so landing must not pay the prize a second time.
    EXPECT_EQ(coins().GetAmount(CurrencyTypes::Coins), balance) << "display only";
  }
}

TEST_F(InGameUITest, PrizeTextTruncatesAndSaturates) {
  const struct {
    float t;
    int64_t prize;
    const char* text;
  } cases[] = {{0.0f, 100, "+0"},
               {0.5f, 101, "+50"},
               {0.999f, 100, "+99"},
               {0.5f, -7, "+-3"},
               {1.0f, int64_t{1} << 40, "+2147483647"},
               {1.0f, -(int64_t{1} << 40), "+-2147483648"}};
  for (const auto& c : cases) {
    EXPECT_EQ(InGameUI::PrizeText(c.t, c.prize), c.text) << c.t << " of " << c.prize;
  }
}

TEST_F(InGameUITest, TheCanvasReferenceFollowsTheScreenRatio) {
  InGameUI& ui = OpenLevel(1);
  auto* canvas = ui.GetComponent<platform::Canvas>();
  platform::Canvas::ForceLayout();
  EXPECT_NEAR(canvas->size().x, 1080.0f, 1.0f) << "the phone the interface is laid out for";
  EXPECT_NEAR(canvas->size().y, 1920.0f, 1.5f);
  // Height divided by width picks the reference: below 1.6 it is 4100 wide, from 1.6 to below 1.95
  // it is 3000, and from 1.95 on it is 2560. The rows at 1.599, 1.6, 1.949 and 1.95 fix which side
  // each limit belongs to.
  const struct {
    int w, h;
    glm::vec2 reference;
  } cases[] = {{1000, 1000, {4100, 1440}}, {1000, 1599, {4100, 1440}}, {1000, 1600, {3000, 1440}},
               {1080, 1920, {3000, 1440}}, {1000, 1949, {3000, 1440}}, {1000, 1950, {2560, 1440}},
               {1080, 2400, {2560, 1440}}};
  for (const auto& c : cases) {
    engine->SetScreenSize(c.w, c.h);
    ui.RescaleCanvas();
    EXPECT_EQ(canvas->referenceResolution(), c.reference) << c.w << " x " << c.h;
  }
}

TEST_F(InGameUITest, TheVolumeSliderStoresTheVolumeAndPicksTheIconAtFivePercent) {
  InGameUI& ui = OpenLevel(1);
  const struct {
    // The limit itself belongs to the "on" icon: 0.05 shows sound_on, 0.049 shows sound_off.
    float volume;
    const char* icon;
  } cases[] = {{0.5f, "sound_on"}, {0.05f, "sound_on"}, {0.049f, "sound_off"}, {0.0f, "sound_off"}};
  for (const auto& c : cases) {
    // Only the slider is touched. The stored volume, the icon and the sources follow through its
    // change event, so this also tests that the slider is wired up.
    ui.volumeSlider->SetValue(c.volume);
    EXPECT_FLOAT_EQ(SaveLoadManager::GetSoundVolume(), c.volume);
    EXPECT_EQ(ui.soundIcon->sprite().name, c.icon) << c.volume;
    const Sound& click = *ui.audioManager->Find("buttonClick");
    EXPECT_FLOAT_EQ(click.source->volume(), click.volume * c.volume);
  }
}

TEST_F(InGameUITest, TheHapticToggleFlipsTheStoredStateAndTheNotificationToggleOnlyDraws) {
  InGameUI& ui = OpenLevel(1);
  const auto handleAt = [](platform::Image* i) {
    return i->GetComponent<platform::RectTransform>()->anchoredPosition();
  };
  ASSERT_TRUE(ui.hapticIsOn) << "haptics are on when nothing is stored";
  Tap("Tap To Start Panel");
  Tap("Top Bar/Pause Button");
  // Counted after the start and pause taps, which may add ticks of their own.
  const size_t ticks = haptics().size();
  Tap("Pause Panel/Pause Window/Settings/震动 Row/Haptic Toggle");
  EXPECT_FALSE(ui.hapticIsOn);
  EXPECT_FALSE(SaveLoadManager::GetHapticState());
  EXPECT_FALSE(platform::Haptics::HapticsEnabled());
  EXPECT_EQ(ui.hapticFillImage->sprite().name, "toggle_track_off");
  EXPECT_EQ(handleAt(ui.hapticHandleImage.get()), glm::vec2(-45.0f, -5.4f));
  // The new state applies before the tick is asked for. That is why turning haptics off gives no
  // tick and turning them on gives one.
  EXPECT_EQ(haptics().size(), ticks) << "turned off: the tick is not felt";
  EXPECT_TRUE(ClickPlaying(ui));

  Tap("Pause Panel/Pause Window/Settings/通知 Row/Notification Toggle");
  EXPECT_EQ(ui.notificationFillImage->sprite().name, "toggle_track_off");
  EXPECT_EQ(ui.notificationHandleImage->sprite().name, "toggle_handle_off");
  EXPECT_EQ(handleAt(ui.notificationHandleImage.get()), glm::vec2(-45.0f, -5.4f));
  // Haptics were turned off just above; the notification toggle must neither turn them back on nor
  // store anything in their place.
  EXPECT_FALSE(SaveLoadManager::GetHapticState()) << "no setting of its own";

  ui.ToggleHaptic();
  EXPECT_TRUE(ui.hapticIsOn);
  EXPECT_TRUE(SaveLoadManager::GetHapticState());
  EXPECT_EQ(ui.hapticHandleImage->sprite().name, "toggle_handle_on");
  EXPECT_EQ(handleAt(ui.hapticHandleImage.get()), glm::vec2(45.0f, -5.4f));
  EXPECT_EQ(haptics().size(), ticks + 1) << "turned on: the tick is felt";
  ui.ToggleNotification();
  EXPECT_EQ(handleAt(ui.notificationHandleImage.get()), glm::vec2(45.0f, -5.4f));
}

TEST_F(InGameUITest, TheFailureShowsOneSadEmojiThenTheFailPanel) {
  // Makes the fake level 2 while build index 1 is opened, so the level in the failure event shows
  // which of the two is reported.
  SaveLoadManager::IncreaseFakeLevel();
  InGameUI& ui = OpenLevel(1);
  Tap("Tap To Start Panel");
  Key("F");
  EXPECT_TRUE(ui.levelFinished);
  platform::Transform& sad = *ui.sadEmojisHolder;
  int shown = 0;
  // Adds 1 for each active child. Which emoji is shown is left open; only the number is checked.
  for (int i = 0; i < sad.childCount(); ++i) shown += sad.GetChild(i)->object().activeSelf();
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(Shown("Level Fail Panel"));
  Wait(0.25);
  EXPECT_TRUE(Shown("Level Fail Panel"));
  EXPECT_FALSE(Shown("Top Bar/Pause Button"));
  EXPECT_FALSE(Shown("Top Bar/Level Indicator"));
  EXPECT_FALSE(Shown("Progress Slider"));
  // The start event and one failure event; a failure reported twice would make it 3.
  ASSERT_EQ(analytics().size(), 2u);
  EXPECT_EQ(analytics()[1].event, platform::AnalyticsEvent::kLevelFailed);
  EXPECT_EQ(analytics()[1].level, 2);
  Tap("Level Fail Panel/Restart Button");
  EXPECT_TRUE(ui.isLoading);
}

TEST_F(InGameUITest, HandlePercentageCountsUpOverOneSecond) {
  InGameUI& ui = OpenLevel(1);
  ui.StartRoutine(ui.HandlePercentage(0.625f));
  Wait(0.2);
  EXPECT_EQ(ui.completedPercentageText->text(), "%100") << "the authored text until 0.25 s";
  // About 0.8 s have passed. The count began at 0.25 s and lasts 1 s, so the slider must be
  // strictly between its ends.
  Wait(0.6);
  const float midway = ui.progressSlider->value();
  EXPECT_GT(midway, 0.0f);
  EXPECT_LT(midway, 0.625f);
  // Brings the total to 1.8 s, well past the end of the count at 1.25 s.
  Wait(1.0);
  EXPECT_EQ(ui.completedPercentageText->text(), "%62") << "62.5 rounds to the even 62";
  EXPECT_FLOAT_EQ(ui.progressSlider->value(), 0.625f);
}

}  // namespace

namespace {

/// Every control (Button or Slider) under `t` that is active in the hierarchy, with its path;
/// the tap-to-start panel, a control the size of the screen, left out.
void Controls(platform::Transform& t, const std::string& path,
              std::vector<std::pair<std::string, platform::RectTransform*>>& out) {
  // Returning here leaves out the whole subtree. For an inactive object nothing is lost, as its
  // children are inactive in the hierarchy too.
  if (!t.object().activeInHierarchy() || t.object().name() == "Tap To Start Panel") return;
  if (t.object().GetComponent<platform::Button>() || t.object().GetComponent<platform::Slider>()) {
    // The pointer may be null if a control has no RectTransform; the caller checks for that before
    // using it.
    out.emplace_back(path, t.object().GetComponent<platform::RectTransform>());
  }
  // The walk goes on below a control as well, so a control nested in another is listed too and
  // would be reported as overlapping it.
  for (int i = 0; i < t.childCount(); ++i) {
    platform::Transform& c = *t.GetChild(i);
    Controls(c, path + "/" + c.object().name(), out);
  }
}

TEST_F(InGameUITest, EveryPanelsControlsSitOnScreenWithoutOverlapping) {
  // The height to width ratios are about 1.78, 2.22, 1.33 and 1.78, so all three canvas references
  // are covered.
  const struct { int w, h; } screens[] = {{1080, 1920}, {1080, 2400}, {1536, 2048}, {720, 1280}};
  const char* panels[] = {"Tap To Start Panel", "Pause Panel", "Level End Stats",
                          "Level Complete Panel", "Level Fail Panel"};
  for (const auto& screen : screens) {
    // Set before the level opens, since the canvas is fitted to the screen in the level's first
    // frame.
    engine->SetScreenSize(screen.w, screen.h);
    InGameUI& ui = OpenLevel(1);
    for (const char* panel : panels) {
      // Leaves exactly one of the five panels active. Controls outside them, such as those of the
      // top bar, keep their state and are checked together with each panel.
      for (const char* other : panels) Find(other).SetActive(std::string(other) == panel);
      // The rectangles are read without running a frame, so the layout must be brought up to date
      // after the panels are switched.
      platform::Canvas::ForceLayout();
      std::vector<std::pair<std::string, platform::RectTransform*>> controls;
      Controls(ui.transform(), "", controls);
      for (const auto& [path, rt] : controls) {
        // These two are ASSERTs because the code after them dereferences both values; a failure
        // ends the test before the pair loop below reads the same rectangles unchecked.
        ASSERT_NE(rt, nullptr) << path;
        const auto r = platform::InterfaceRaycaster::ScreenRect(*rt);
        ASSERT_TRUE(r.has_value()) << path;
        const std::string where = path + " at " + std::to_string(screen.w) + " x " +
                                  std::to_string(screen.h) + " with " + panel;
        EXPECT_GE(r->x, 0.0f) << where;
        EXPECT_GE(r->y, 0.0f) << where;
        EXPECT_LE(r->x + r->width, static_cast<float>(screen.w)) << where;
        EXPECT_LE(r->y + r->height, static_cast<float>(screen.h)) << where;
      }
      for (size_t i = 0; i < controls.size(); ++i) {
        // Starting at i + 1 compares each pair once and no control with itself.
        for (size_t j = i + 1; j < controls.size(); ++j) {
          const auto a = *platform::InterfaceRaycaster::ScreenRect(*controls[i].second);
          const auto b = *platform::InterfaceRaycaster::ScreenRect(*controls[j].second);
          // Two rectangles are apart if one ends before the other begins on at least one axis.
          // Shared edges are allowed: a control from 0 to 100 and one starting at 100 pass.
          const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x ||
                             a.y + a.height <= b.y || b.y + b.height <= a.y;
          EXPECT_TRUE(apart) << controls[i].first << " and " << controls[j].first << " with "
                             << panel;
        }
      }
    }
  }
}

}  // namespace
