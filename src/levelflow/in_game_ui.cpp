// The level's flow: start, pause, next level and restart, the two endings, the settings toggles,
// the canvas fit, analytics and the debug and desktop keys.
#include "levelflow/in_game_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "levelflow/level_sequence.h"
#include "platform/analytics/analytics.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/haptics/haptics.h"
#include "platform/input/input.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "progression/currencies/currencies_handler.h"
#include "progression/stored_state/save_load_manager.h"

// OnCreate sets it, OnDestroy clears it, and GetInstance fills it again from the scene whenever it
// tests false.
platform::Ref<InGameUI> InGameUI::instance;

namespace {
// Panels and buttons are optional: a reference that tests false is skipped, so callers need no
// checks of their own.
void SetActive(const platform::Ref<platform::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}
// A missing object counts as not shown.
bool Shown(const platform::Ref<platform::SceneObject>& o) { return o && o->activeSelf(); }
}  // namespace

// The search runs only while no live instance is held and an engine exists, and its result is kept
// for later calls. Returns null when neither source has one, so callers must test the result.
InGameUI* InGameUI::GetInstance() {
  if (!instance && platform::Engine::HasCurrent()) {
    instance = platform::Engine::Current().scene().FindObjectOfType<InGameUI>(true);
  }
  return instance.get();
}

// The newest level interface created takes over `instance`, even from one that is still alive.
void InGameUI::OnCreate() {
  LevelState::OnCreate();
  instance = this;
}

void InGameUI::OnDestroy() {
  // Clears only its own registration: if the next level's interface has already taken `instance`,
  // destroying this one must not wipe it.
  if (instance.get() == this) instance = nullptr;
}

// The order matters: the audio manager is found and the slider listener added before the stored
// settings are applied, because setting the slider can call HandleVolume, which uses both. The
// level-start event goes out last.
void InGameUI::OnFirstFrame() {
  platform::Engine& engine = platform::Engine::Current();
  engine.SetTargetFrameRate(kTargetFrameRate);
  // The registered player is preferred; the scene search covers the case where none is registered
  // yet.
  audioManager = AudioManager::instance ? AudioManager::instance.get()
                                        : engine.scene().FindObjectOfType<AudioManager>(true);
  SetTimeScale(timeScale);
  const int stored = SaveLoadManager::GetLastPlayedLevel();
  // The stored level wins over the scene that happens to be open. With index 3 stored and index 1
  // active, level 3 is loaded; with index 99 stored among 10 scenes, the error is logged and this
  // level stays.
  if (stored != engine.activeSceneIndex()) {
    if (stored >= 0 && stored < engine.sceneCount()) {
      engine.LoadScene(stored);  // at the end of the frame: the steps below still run here
    } else {
      platform::Log::Error(fmt::format(
          "InGameUI: the stored level is build index {} (\"lastPlayedLevel\"), which the build "
          "list ({} scenes) lacks; staying on build index {}.",
          stored, engine.sceneCount(), engine.activeSceneIndex()));
    }
  }
  // Checked once per level; LoadNextLevel reads the flag and refuses to leave while it is set.
  sequenceRefused_ = !CheckLevelSequence();
  // The label shows the same level number that analytics receives, not the build index.
  if (levelText) levelText->SetText(fmt::format("关卡 {}", SaveLoadManager::GetFakeLevel()));
  RescaleCanvas();
  if (volumeSlider) {
    // The listener holds a Ref instead of a bare `this`, so a slider that outlives this object
    // calls nothing.
    volumeSlider->AddListener([self = platform::Ref<InGameUI>(this)](float) {
      if (self) self->HandleVolume();
    });
  }
  HandleSoundandHapticStates();
  SendLevelEvents(0);
}

// Starts from the active scene, not the stored one. Returns true when no index is missing;
// otherwise it logs the first missing one and leaves the refusal itself to LoadNextLevel.
bool InGameUI::CheckLevelSequence() {
  const platform::Engine& engine = platform::Engine::Current();
  const int active = engine.activeSceneIndex();
  const auto missing =
      LevelSequence::FirstMissingIndex(active, levelCountOfGame, engine.sceneCount());
  if (!missing) return true;
  platform::Log::Error(fmt::format(
      "InGameUI: the level sequence is refused: from build index {}, moving on level by level "
      "would load build index {}, which assets/scenes/build.json ({} scenes) lacks; "
      "levelCountOfGame is {} and the level after it is build index {}. Next level stays off.",
      active, *missing, engine.sceneCount(), levelCountOfGame, LevelSequence::kFirstRepeatedLevel));
  return false;
}

void InGameUI::OnFrame() {
  if (platform::Engine::Current().debugKeys()) DebugKeys();
  // On the desktop, as the pause control does; not over an ending, a level change or a pause.
  // Escape again resumes, as the panel's resume control does.
  if (levelFinished || isLoading) return;
  // While the panel is hidden, Escape or a lost focus pauses. While it is shown, only Escape acts,
  // and not during the closing delay, where a second press would schedule the closing again.
  if (!Shown(pausePanel)) {
    if (PauseAskedByDesktop()) PauseGame();
  } else if (platform::Input::GetKeyDown("Escape") && !resuming_) {
    ResumeGame();
  }
}

void InGameUI::DebugKeys() {
  if (platform::Input::GetKeyDown("C")) {
    SetActive(levelCompletePanel, false);
    // Both debug endings share one handle, so pressing C and then F, or C twice, never leaves two
    // of them running side by side.
    StopRoutine(debugEndingRoutine_);
    debugEndingRoutine_ = StartRoutine(LevelComplete());
  }
  if (platform::Input::GetKeyDown("F")) {
    SetActive(levelFailPanel, false);
    StopRoutine(debugEndingRoutine_);
    debugEndingRoutine_ = StartRoutine(LevelFail());
  }
  if (platform::Input::GetKeyDown("Space")) {
    if (auto* coins = CurrenciesHandler::GetInstance()) {
      coins->UpdateCurrency(100, CurrencyTypes::Coins, false, false);
    }
  }
  if (platform::Input::GetKeyDown("A")) {
    if (auto* coins = CurrenciesHandler::GetInstance()) {
      coins->Spawn3DCurrency(100, CurrencyTypes::Coins, glm::vec3(0.0f), false);
    }
  }
}

// Losing focus can only ask for a pause; coming back does not resume the game.
bool InGameUI::PauseAskedByDesktop() {
  return platform::Input::GetKeyDown("Escape") || platform::Input::focusLost();
}

void InGameUI::SetTimeScale(float scale) { platform::Time::SetScale(scale); }

// Pitch variation 0 plays the click at its base pitch. Without an audio manager the click is
// silently dropped.
void InGameUI::PlayClick() {
  if (audioManager) audioManager->Play("buttonClick", 0);
}

void InGameUI::StartLevel() {
  levelStarted = true;
  SetActive(tapToStartPanel, false);
  auto* coins = CurrenciesHandler::GetInstance();
  // Until the level ends this field holds the opening coin balance; LevelComplete later turns it
  // into the amount earned. Without a currencies handler it starts at 0.
  levelEndPrizeMoney = coins ? coins->GetAmount(CurrencyTypes::Coins) : 0;
}

void InGameUI::PauseGame() {
  // A new pause cancels the resuming state, so that Escape can end it again.
  resuming_ = false;
  SetActive(pausePanel, true);
  platform::Haptics::SelectionTick();
  PlayClick();
  SetTimeScale(0);
}

// The game runs again at once, but the panel stays up for kPausePanelCloseSeconds. `resuming_`
// marks that gap for OnFrame until ClosePausePanel clears it.
void InGameUI::ResumeGame() {
  resuming_ = true;
  SetTimeScale(timeScale);
  Invoke("ClosePausePanel", kPausePanelCloseSeconds);
  platform::Haptics::SelectionTick();
  PlayClick();
}

void InGameUI::ClosePausePanel() {
  resuming_ = false;
  SetActive(pausePanel, false);
}

// Load and Restart both set `isLoading` as they begin and share `leaveRoutine_`, so once either
// has started, further presses of both buttons are ignored.
void InGameUI::LoadNextLevel() {
  if (isLoading) return;
  if (sequenceRefused_) {
    platform::Log::Error(
        "InGameUI: next level refused: the level sequence reaches a build index that does not "
        "exist (see the error at the level's start).");
    return;
  }
  StopRoutine(leaveRoutine_);
  leaveRoutine_ = StartRoutine(Load());
}

void InGameUI::RestartLevel() {
  if (isLoading) return;
  StopRoutine(leaveRoutine_);
  leaveRoutine_ = StartRoutine(Restart());
}

// Presses add up with no time limit between them. The one that reaches kSpeedUpPresses sets the
// faster scale, restarts the count and hides the pause panel; the speed lasts until something sets
// the scale again, such as a pause, a resume or leaving the level.
void InGameUI::IncreaseTimeScale() {
  ++timescalePressCount;
  if (timescalePressCount >= kSpeedUpPresses) {
    SetTimeScale(kSpeedUpTimeScale);
    timescalePressCount = 0;
    SetActive(pausePanel, false);
  }
}

platform::Routine InGameUI::Load() {
  isLoading = true;
  // Leaving from the pause panel finds the scale at 0; this sets the game going again.
  SetTimeScale(timeScale);
  platform::Haptics::SelectionTick();
  PlayClick();
  if (transitionCircleAnim) transitionCircleAnim->SetBool("on", true);
  platform::Engine& engine = platform::Engine::Current();
  // Worked out once, before the wait, so the index that is stored and the index that is loaded are
  // the same. If they differed, OnFirstFrame of the new level would leave it for the stored one.
  const int next = LevelSequence::NextIndex(engine.activeSceneIndex(), levelCountOfGame);
  // Both keys before the wait, in one commit: a kill during it must not part them.
  SaveLoadManager::MoveOnToLevel(next);
  // Real time, so the transition lasts equally long at any time scale.
  co_await platform::RealSeconds(kNextLevelDelayRealSeconds);
  engine.LoadScene(next);
}

platform::Routine InGameUI::Restart() {
  isLoading = true;
  // Must come before the wait below, which counts game time: at the pause's scale of 0 it would
  // not end.
  SetTimeScale(timeScale);
  platform::Haptics::SelectionTick();
  PlayClick();
  if (transitionCircleAnim) transitionCircleAnim->SetBool("on", true);
  co_await platform::Seconds(kRestartDelaySeconds);
  platform::Engine& engine = platform::Engine::Current();
  engine.LoadScene(engine.activeSceneIndex());
}

// Switches every child off first, so one left on from an earlier call cannot stay beside the new
// pick. A null or empty holder is left alone, as there is nothing to draw from.
void InGameUI::ShowOneAtRandom(platform::Transform* holder) {
  if (!holder || holder->childCount() == 0) return;
  for (int i = 0; i < holder->childCount(); ++i) holder->GetChild(i)->object().SetActive(false);
  const int pick = platform::Random::Range(0, holder->childCount());
  holder->GetChild(pick)->object().SetActive(true);
}

void InGameUI::HideObjectsToCloseOnLevelEnd() {
  for (const auto& o : objectsToCloseOnLevelEnd) SetActive(o, false);
}

// Reports the win and blocks pausing at once, then waits, clears the play interface and shows the
// statistics. Only when those are closed does the complete panel appear and the prize count start.
// Needs the opening balance that StartLevel stored.
platform::Routine InGameUI::LevelComplete() {
  // Runs on the caller's object (the player's); the prize routines run on this one.
  SendLevelEvents(1);
  ShowOneAtRandom(happyEmojisHolder.get());
  levelFinished = true;
  co_await platform::Seconds(kCompleteDelaySeconds);
  DisableUIObjs();
  SetActive(confettiRain, true);
  auto* coins = CurrenciesHandler::GetInstance();
  const int64_t now = coins ? coins->GetAmount(CurrencyTypes::Coins) : 0;
  const int64_t earned = now - levelEndPrizeMoney;
  // The opening balance is replaced by the gain: 250 coins at the start and 330 now give 80. A
  // player who spent more than was earned gets 0, not a negative prize.
  levelEndPrizeMoney = earned < 0 ? 0 : earned;
  HideObjectsToCloseOnLevelEnd();
  SetActive(levelEndStats, true);
  // The reference is captured by value. An unset or destroyed statistics panel ends the wait at
  // once, so the complete panel still appears.
  co_await platform::While([stats = levelEndStats] { return stats && stats->activeSelf(); });
  SetActive(levelCompletePanel, true);
  StopRoutine(prizeRoutine_);
  prizeRoutine_ = StartRoutine(GeneratePrizeMoney());
}

// Text for the count-up at fraction `t`: a prize of 25 at t = 0.5 gives 12.5, shown as "+12".
// Results outside int32_t are pinned to its limits, because converting such a float is undefined
// behaviour.
std::string InGameUI::PrizeText(float t, int64_t prize) {
  const float shown = t * static_cast<float>(prize);
  int32_t whole = 0;
  // NaN fails both range comparisons below and would reach the cast, so it is caught first.
  if (std::isnan(shown)) {
    whole = 0;
  } else if (shown >= 2147483648.0f) {
    whole = std::numeric_limits<int32_t>::max();
  } else if (shown <= -2147483648.0f) {
    whole = std::numeric_limits<int32_t>::min();
  } else {
    whole = static_cast<int32_t>(shown);  // toward zero
  }
  return fmt::format("+{}", whole);
}

// Counts the label up from 0 while `t` climbs from 0 to 1, starting the flying coin icons past the
// halfway point.
platform::Routine InGameUI::GeneratePrizeMoney() {
  if (prizeMoneyText) prizeMoneyText->SetText("0");
  co_await platform::Seconds(kPrizeStartSeconds);
  float t = 0;
  bool coinsStarted = false;
  while (t < 1) {
    if (prizeMoneyText) prizeMoneyText->SetText(PrizeText(t, levelEndPrizeMoney));
    t += platform::Time::FrameSeconds() * kPrizeCountUpPerSecond;
    co_await platform::NextFrame();
    // Tested after `t` has moved on and still inside the loop, so one long frame that takes `t`
    // from 0.4 past 1 starts the coins all the same. The flag keeps it to a single start.
    if (!coinsStarted && t > 0.5f) {
      coinsStarted = true;
      StopRoutine(moneyRoutine_);
      moneyRoutine_ = StartRoutine(CreateMoney());
    }
  }
  // The loop stops short of t = 1, so the final amount is written here, from the integer itself:
  // no float rounding and no int32_t limit.
  if (prizeMoneyText) prizeMoneyText->SetText(fmt::format("+{}", levelEndPrizeMoney));
  co_await platform::Seconds(kPrizeHoldSeconds);
}

platform::Routine InGameUI::CreateMoney() {
  // One icon per coin up to the cap: with a cap of 20, a prize of 3 sends 3 icons and a prize of
  // 500 sends 20. A prize of 0 sends none.
  const float icons =
      std::min(static_cast<float>(levelEndPrizeMoney), static_cast<float>(maxLevelPrizeIconCount));
  for (int i = 0; static_cast<float>(i) < icons; ++i) {
    // The coins were credited during the run: these icons carry nothing.
    auto* coins = CurrenciesHandler::GetInstance();
    // Looked up again for each icon, since the label may be gone after a wait; that icon is then
    // skipped.
    platform::Transform* from = prizeMoneyText ? prizeMoneyText->transform().parent() : nullptr;
    if (coins && from)
      coins->Spawn2DCurrency(0, CurrencyTypes::Coins, from->position(), false, false);
    // The pause follows icon 0 and then each full burst: with a burst size of 5, icon 0 flies
    // alone, then 1 to 5 together, then 6 to 10. Its random length makes the stream uneven.
    if (i % kPrizeIconsPerBurst == 0) {
      const float wait = platform::Random::Range(0.0f, kPrizeIconBurstMaxSeconds);
      co_await platform::Seconds(wait);
    }
  }
}

// Unlike LevelComplete, it hides the level's objects before the wait, and it pays no prize.
// `levelFinished` is set before the wait as well, so pausing is blocked from the first moment.
platform::Routine InGameUI::LevelFail() {
  SendLevelEvents(2);
  ShowOneAtRandom(sadEmojisHolder.get());
  HideObjectsToCloseOnLevelEnd();
  levelFinished = true;
  levelFailed = true;
  co_await platform::Seconds(kFailDelaySeconds);
  DisableUIObjs();
  SetActive(levelFailPanel, true);
}

// `percentage` is a fraction: 0.6 ends at "%60", with "%30" shown halfway at t = 0.5. The climb
// takes about one second whatever the target. For 0 or less the loop never runs, and the label and
// slider keep what they had.
platform::Routine InGameUI::HandlePercentage(float percentage) {
  co_await platform::Seconds(kPercentageStartSeconds);
  float t = 0;
  float p = 0;
  while (p < percentage) {
    // Capping `t` at 1 makes the last pass draw exactly `percentage`; `p` then equals it and the
    // loop ends without overshooting.
    const float shown = percentage * std::min(t, 1.0f);
    // Halves round to the even integer (the default rounding mode).
    const auto whole =
        static_cast<long long>(std::nearbyint(percentage * 100.0f * std::min(t, 1.0f)));
    if (completedPercentageText) completedPercentageText->SetText(fmt::format("%{}", whole));
    p = shown;
    if (progressSlider) progressSlider->SetValue(shown);
    t += platform::Time::FrameSeconds();
    co_await platform::NextFrame();
  }
}

void InGameUI::DisableUIObjs() {
  SetActive(pauseButton, false);
  SetActive(levelIndicator, false);
  if (progressSlider) progressSlider->object().SetActive(false);
}

// `ratio` is height over width, and each limit belongs to the band above it. 1920 by 1080 held
// upright is about 1.78 and gets 3000; a 4:3 tablet at 1.33 gets 4100; 2400 by 1080 at 2.22 gets
// 2560. The squarer the screen, the larger the reference width.
glm::vec2 InGameUI::ReferenceResolutionFor(float ratio) {
  if (ratio < 1.6f) return {4100.0f, 1440.0f};
  if (ratio < 1.95f) return {3000.0f, 1440.0f};
  return {2560.0f, 1440.0f};
}

void InGameUI::RescaleCanvas() {
  const platform::Engine& engine = platform::Engine::Current();
  auto* canvas = GetComponent<platform::Canvas>();
  // A width of 0 would make the division below meaningless, so the canvas keeps its resolution.
  if (!canvas || engine.screenWidth() <= 0) return;
  // Both sides are converted first: integer division would turn 1920 / 1080 into 1 and choose the
  // wrong band.
  const float ratio =
      static_cast<float>(engine.screenHeight()) / static_cast<float>(engine.screenWidth());
  canvas->SetReferenceResolution(ReferenceResolutionFor(ratio));
}

void InGameUI::ShowSoundIcon() {
  if (!soundIcon || !volumeSlider) return;
  // A volume exactly at the threshold still shows the sound as on.
  soundIcon->SetSprite(volumeSlider->value() < kSoundOffBelowVolume ? soundOffSprite
                                                                    : soundOnSprite);
}

// Draws one switch from `on` alone and changes no setting. Fill and handle are each optional.
void InGameUI::DrawToggle(platform::Image* fill, platform::Image* handle, bool on) {
  if (fill) fill->SetSprite(on ? fillToggleOnSprite : fillToggleOffSprite);
  if (!handle) return;
  handle->SetSprite(on ? handleToggleOnSprite : handleToggleOffSprite);
  if (auto* rect = handle->GetComponent<platform::RectTransform>()) {
    // The handle sits at mirrored x positions about the centre, right for on and left for off, at
    // the same height.
    rect->SetAnchoredPosition({on ? kToggleHandleX : -kToggleHandleX, kToggleHandleY});
  }
}

// Brings the controls and the haptics service in line with the stored settings.
void InGameUI::HandleSoundandHapticStates() {
  hapticIsOn = SaveLoadManager::GetHapticState();
  // A changed value notifies HandleVolume, as a user's change would.
  if (volumeSlider) volumeSlider->SetValue(SaveLoadManager::GetSoundVolume());
  // Needed even though HandleVolume also draws the icon: a stored volume equal to the slider's
  // value sends no notification.
  ShowSoundIcon();
  platform::Haptics::SetHapticsEnabled(hapticIsOn);
  DrawToggle(hapticFillImage.get(), hapticHandleImage.get(), hapticIsOn);
}

void InGameUI::HandleVolume() {
  // Stored before ChangeVolume is called, because the audio manager scales its sounds by the
  // stored volume, not by the slider.
  if (volumeSlider) SaveLoadManager::SetSoundVolume(volumeSlider->value());
  ShowSoundIcon();
  platform::Haptics::SelectionTick();
  if (audioManager) audioManager->ChangeVolume();
}

// Flips the stored state, not the cached `hapticIsOn`, then updates the cache, the store, the
// service and the drawing together.
void InGameUI::ToggleHaptic() {
  const bool s = SaveLoadManager::GetHapticState();
  hapticIsOn = !s;
  SaveLoadManager::SetHapticState(hapticIsOn ? 1 : 0);
  platform::Haptics::SetHapticsEnabled(hapticIsOn);
  DrawToggle(hapticFillImage.get(), hapticHandleImage.get(), hapticIsOn);
  // Comes after the service was switched, so turning haptics on is felt straight away.
  platform::Haptics::SelectionTick();
  PlayClick();
}

void InGameUI::ToggleNotification() {
  // No setting of its own: it draws the haptic state.
  DrawToggle(notificationFillImage.get(), notificationHandleImage.get(), hapticIsOn);
  platform::Haptics::SelectionTick();
  PlayClick();
}

// The ids are 0 for started, 1 for completed and 2 for failed; other values send nothing.
void InGameUI::SendLevelEvents(int id) {
  const int level = SaveLoadManager::GetFakeLevel();
  switch (id) {
    case 0:
      platform::Analytics::LevelStarted(level);
      break;
    case 1:
      platform::Analytics::LevelCompleted(level);
      break;
    case 2:
      platform::Analytics::LevelFailed(level);
      break;
    default:
      break;
  }
}

void InGameUI::SendCustomEvent(const std::string& eventName, int parameter) {
  platform::Analytics::CustomEvent(eventName, parameter);
}

void InGameUI::Describe(platform::Fields& f) {
  // Its own list, in its own order: it names LevelState's flags and methods itself.
  Component::Describe(f);  // NOLINT(bugprone-parent-virtual-call)
  f.Field("levelCountOfGame", levelCountOfGame);
  f.Field("levelEndPrizeMoney", levelEndPrizeMoney);
  f.Field("levelIndicator", levelIndicator);
  f.Field("levelText", levelText);
  f.Field("objectsToCloseOnLevelEnd", objectsToCloseOnLevelEnd);
  f.Field("openPackPanel", openPackPanel);
  f.Field("pausePanel", pausePanel);
  f.Field("tapToStartPanel", tapToStartPanel);
  f.Field("receivedRewardsPanel", receivedRewardsPanel);
  f.Field("rewardsHolder", rewardsHolder);
  f.Field("pauseButton", pauseButton);
  f.Field("coinCounter", coinCounter);
  f.Field("winCam", winCam);
  f.Field("levelCompletePanel", levelCompletePanel);
  f.Field("levelEndStats", levelEndStats);
  f.Field("confettiRain", confettiRain);
  f.Field("moneyTemplate", moneyTemplate);
  f.Field("happyEmojisHolder", happyEmojisHolder);
  f.Field("prizeMoneyText", prizeMoneyText);
  f.Field("completedPercentageText", completedPercentageText);
  f.Field("levelFailPanel", levelFailPanel);
  f.Field("sadEmojisHolder", sadEmojisHolder);
  f.Field("soundIcon", soundIcon);
  f.Field("soundOnSprite", soundOnSprite);
  f.Field("soundOffSprite", soundOffSprite);
  f.Field("volumeSlider", volumeSlider);
  f.Field("hapticHandleImage", hapticHandleImage);
  f.Field("hapticFillImage", hapticFillImage);
  f.Field("notificationHandleImage", notificationHandleImage);
  f.Field("notificationFillImage", notificationFillImage);
  f.Field("fillToggleOnSprite", fillToggleOnSprite);
  f.Field("fillToggleOffSprite", fillToggleOffSprite);
  f.Field("handleToggleOnSprite", handleToggleOnSprite);
  f.Field("handleToggleOffSprite", handleToggleOffSprite);
  f.Field("transitionCircleAnim", transitionCircleAnim);
  f.Field("chestAnim", chestAnim);
  f.Field("progressSlider", progressSlider);
  f.Field("enemyProgressSlider", enemyProgressSlider);
  f.Field("progressPercentageText", progressPercentageText);
  f.Field("timeScale", timeScale);
  f.Field("soundIsOn", soundIsOn);
  f.Field("hapticIsOn", hapticIsOn);
  f.Field("levelFinished", levelFinished);
  f.Field("levelStarted", levelStarted);
  f.Field("maxLevelPrizeIconCount", maxLevelPrizeIconCount);
  f.Field("audioManager", audioManager);
  f.Field("isLoading", isLoading);
  f.Field("timescalePressCount", timescalePressCount);
  f.Method("StartLevel", &InGameUI::StartLevel);
  f.Method("PauseGame", &InGameUI::PauseGame);
  f.Method("ResumeGame", &InGameUI::ResumeGame);
  // ResumeGame invokes this method by the same string, so the two must be changed together.
  f.Method("ClosePausePanel", &InGameUI::ClosePausePanel);
  f.Method("LoadNextLevel", &InGameUI::LoadNextLevel);
  f.Method("RestartLevel", &InGameUI::RestartLevel);
  f.Method("IncreaseTimeScale", &InGameUI::IncreaseTimeScale);
  f.Method("ToggleHaptic", &InGameUI::ToggleHaptic);
  f.Method("ToggleNotification", &InGameUI::ToggleNotification);
  f.Method("HandleVolume", &InGameUI::HandleVolume);
  f.Method("DisableUIObjs", &InGameUI::DisableUIObjs);
  f.Method("RescaleCanvas", &InGameUI::RescaleCanvas);
  f.Method("HandleSoundandHapticStates", &InGameUI::HandleSoundandHapticStates);
  f.Method("SendLevelEvents", &InGameUI::SendLevelEvents);
}
