// InGameUI: the level's life. One per level scene, on the interface canvas: it starts the level
// on the first tap, pauses and resumes it, moves on to the next level or restarts this one, plays
// the two endings (completion with the prize count-up and display-only coin icons, failure), sets
// the game's time scale, fits the canvas to the screen, keeps the volume slider and the haptic
// and notification toggles, and reports level start, completion and failure to analytics.
// The run reads `levelStarted` and `levelFinished` through LevelState; the player starts
// LevelComplete and LevelFail on its own object. Authored controls call the public operations; the
// debug keys C, F, Space and A, Escape and the window losing focus are read every frame.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "levelflow/audio_manager.h"
#include "levelflow/level_state.h"
#include "platform/anim/animator.h"
#include "platform/core/asset_ref.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"

class InGameUI : public LevelState {
 public:
  static constexpr int kTargetFrameRate = 60;
  static constexpr float kSpeedUpTimeScale = 3.0f;
  static constexpr int kSpeedUpPresses = 5;
  static constexpr float kPausePanelCloseSeconds = 0.2f;     // game time
  static constexpr float kNextLevelDelayRealSeconds = 0.5f;  // real time
  static constexpr float kRestartDelaySeconds = 1.0f;        // game time
  static constexpr float kCompleteDelaySeconds = 1.2f;
  static constexpr float kFailDelaySeconds = 0.2f;
  static constexpr float kPrizeStartSeconds = 0.7f;
  static constexpr float kPrizeCountUpPerSecond = 5.0f;
  static constexpr float kPrizeHoldSeconds = 0.25f;
  static constexpr float kPrizeIconBurstMaxSeconds = 0.025f;
  static constexpr int kPrizeIconsPerBurst = 5;
  static constexpr float kPercentageStartSeconds = 0.25f;
  static constexpr float kSoundOffBelowVolume = 0.05f;
  static constexpr float kToggleHandleX = 45.0f;  // canvas units, + on, − off
  static constexpr float kToggleHandleY = -5.4f;

  /// The level's flow owner; tests false once its level is gone.
  static platform::Ref<InGameUI> instance;
  /// instance, or else the first InGameUI of the loaded scene (then remembered); may be null.
  static InGameUI* GetInstance();

  // Authored controls.
  /// The first tap: the run may move; notes the coin balance the prize counts from.
  void StartLevel() override;
  /// Shows the pause menu and stops game time (and physics steps).
  void PauseGame();
  /// Restores `timeScale`; the pause menu closes 0.2 s of game time later.
  void ResumeGame();
  void ClosePausePanel();
  /// Starts the move to the next level unless a move or restart is under way.
  void LoadNextLevel();
  /// Starts reloading this level unless a move or restart is under way.
  void RestartLevel();
  /// The hidden speed-up: every fifth press sets time scale 3 and hides the pause menu.
  void IncreaseTimeScale();
  void ToggleHaptic();
  void ToggleNotification();
  /// The volume slider changed: store it, redraw the icon, apply it to every sound.
  void HandleVolume();

  // Endings, returned unstarted: the caller starts them on its own object.
  platform::Routine LevelComplete();
  platform::Routine LevelFail();
  /// Counts a fraction (0..1) up to its percentage on the progress text and slider over 1 s.
  platform::Routine HandlePercentage(float percentage);
  platform::Routine GeneratePrizeMoney();
  platform::Routine CreateMoney();

  void DisableUIObjs();
  /// The canvas scaler on this object gets a reference resolution for the screen's aspect ratio.
  void RescaleCanvas();
  void HandleSoundandHapticStates();
  /// 0: level started, 1: completed, 2: failed, with the shown level number; else nothing.
  void SendLevelEvents(int id);
  static void SendCustomEvent(const std::string& eventName, int parameter);

  /// The canvas reference resolution RescaleCanvas picks for height ÷ width `ratio`.
  static glm::vec2 ReferenceResolutionFor(float ratio);
  /// The count-up text for progress `t` of `prize`: "+" and t × prize in single precision,
  /// truncated toward zero and saturated to 32 bits.
  static std::string PrizeText(float t, int64_t prize);

  void Describe(platform::Fields& f) override;
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroy() override;

  int levelCountOfGame = 0;
  int64_t levelEndPrizeMoney = 0;
  platform::Ref<platform::SceneObject> levelIndicator;
  platform::Ref<platform::TextLabel> levelText;
  std::vector<platform::Ref<platform::SceneObject>> objectsToCloseOnLevelEnd;
  platform::Ref<platform::SceneObject> openPackPanel;
  platform::Ref<platform::SceneObject> pausePanel;
  platform::Ref<platform::SceneObject> tapToStartPanel;
  platform::Ref<platform::SceneObject> receivedRewardsPanel;
  platform::Ref<platform::SceneObject> rewardsHolder;
  platform::Ref<platform::SceneObject> pauseButton;
  platform::Ref<platform::SceneObject> coinCounter;
  platform::Ref<platform::SceneObject> winCam;
  platform::Ref<platform::SceneObject> levelCompletePanel;
  platform::Ref<platform::SceneObject> levelEndStats;
  platform::Ref<platform::SceneObject> confettiRain;
  platform::Ref<platform::SceneObject> moneyTemplate;
  platform::Ref<platform::Transform> happyEmojisHolder;
  platform::Ref<platform::TextLabel> prizeMoneyText;
  platform::Ref<platform::TextLabel> completedPercentageText;
  platform::Ref<platform::SceneObject> levelFailPanel;
  platform::Ref<platform::Transform> sadEmojisHolder;
  platform::Ref<platform::Image> soundIcon;
  platform::SpriteRef soundOnSprite;
  platform::SpriteRef soundOffSprite;
  platform::Ref<platform::Slider> volumeSlider;
  platform::Ref<platform::Image> hapticHandleImage;
  platform::Ref<platform::Image> hapticFillImage;
  platform::Ref<platform::Image> notificationHandleImage;
  platform::Ref<platform::Image> notificationFillImage;
  platform::SpriteRef fillToggleOnSprite;
  platform::SpriteRef fillToggleOffSprite;
  platform::SpriteRef handleToggleOnSprite;
  platform::SpriteRef handleToggleOffSprite;
  platform::Ref<platform::Animator> transitionCircleAnim;
  platform::Ref<platform::Animator> chestAnim;
  platform::Ref<platform::Slider> progressSlider;
  platform::Ref<platform::Slider> enemyProgressSlider;
  platform::Ref<platform::TextLabel> progressPercentageText;
  float timeScale = 0;
  bool soundIsOn = false;
  bool hapticIsOn = false;
  // levelFinished and levelStarted come from LevelState.
  int maxLevelPrizeIconCount = 0;
  platform::Ref<AudioManager> audioManager;
  bool isLoading = false;
  int timescalePressCount = 0;

 private:
  platform::Routine Load();
  platform::Routine Restart();
  /// Checks the next-level rule against the build list; false (with the error logged) when it
  /// would load a build index that does not exist.
  bool CheckLevelSequence();
  void SetTimeScale(float scale);
  void PlayClick();
  void ShowSoundIcon();
  void DrawToggle(platform::Image* fill, platform::Image* handle, bool on);
  /// Hides every child of `holder`, then shows one at random.
  static void ShowOneAtRandom(platform::Transform* holder);
  void HideObjectsToCloseOnLevelEnd();
  /// Escape, or the window losing focus, this frame.
  static bool PauseAskedByDesktop();
  /// C, F, Space and A, when the engine's debug keys are on.
  void DebugKeys();

  platform::RoutineHandle leaveRoutine_;  // Load or Restart
  platform::RoutineHandle prizeRoutine_;
  platform::RoutineHandle moneyRoutine_;
  platform::RoutineHandle debugEndingRoutine_;  // an ending started by the C or F key
  bool sequenceRefused_ = false;
  bool resuming_ = false;  // the pause panel is closing
};
