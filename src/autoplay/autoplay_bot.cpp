/*
 * Plays levels by itself, pushing pointer events into the input system and applying actions to
 * panels. Tick follows the watcher's phase: it spends coins and taps to start, steers with a held
 * finger while running, then closes the end panels and moves on. Press and Release keep
 * `pointer_`, `pressing_` and `tapping_` in step with the events sent. `panelSince_` is a single
 * timer shared by the panel waits, with -1 meaning that it is not running. Most other progress
 * flags are cleared when the level serial changes.
 */
#include "autoplay/autoplay_bot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "autoplay/coin_spender.h"
#include "levelflow/in_game_ui.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "progression/cards/cards_handler.h"
#include "progression/cards/info_panel.h"
#include "progression/stats/stats_handler.h"
#include "run/player_behaviour.h"
#include "run/year_loss_rule.h"

namespace autoplay {
namespace {

constexpr float kClearanceMargin = 0.2f;
constexpr float kLeastMove = 0.001f;  // world units not worth a pointer move
constexpr int kFingerHeights = 4;     // other heights tried when the interface takes the press
constexpr std::array<float, 4> kTapHeights{0.5f, 0.65f, 0.35f, 0.8f};

// False for a null reference as well as for an object hidden by a parent.
bool Shown(const platform::Ref<platform::SceneObject>& o) { return o && o->activeInHierarchy(); }

// What the character fights with now, gate effects and lost years included.
GateSteering::Fighter FighterOf(const PlayerBehaviour& player) {
  GateSteering::Fighter me;
  me.power = player.damage;
  // Turns seconds per punch into punches per second: 0.5 gives 2. A period of zero or less leaves
  // the default rate and avoids dividing by zero.
  if (const float period = player.PunchPeriodSeconds(); period > 0.0f) me.rate = 1.0f / period;
  Velka::Stats::StatsHandler* stats = Velka::Stats::StatsHandler::GetInstance();
  const std::optional<int> least = YearLossRule::LeastYear(player);
  // Without stats or a least year, `spareYears` keeps its default.
  if (stats && least) {
    const float year = stats->GetCombinedValue(StatTypes::Year);
    me.spareYears = year - static_cast<float>(*least);
  }
  return me;
}

}  // namespace

AutoplayBot::AutoplayBot(Print print, BotSkill skill)
    : print_(std::move(print)), skill_(std::move(skill)) {
  // Uses the member, because the parameter has already been moved from.
  if (print_) print_(CoinSpender::Rule());
}

void AutoplayBot::Tick(platform::Engine& engine, const LevelWatcher& watcher, long long frame,
                       std::vector<BotAction>& done) {
  platform::InputSystem* input = engine.GetSystem<platform::InputSystem>();
  if (!input) return;
  // A new level drops the progress of the last one and lifts a finger still held down, so the
  // level starts without a press.
  if (watcher.levelSerial() != serial_) {
    serial_ = watcher.levelSerial();
    spent_ = statsClosed_ = movedOn_ = false;
    tapFrame_ = panelSince_ = -1;
    fingerTries_ = taps_ = 0;
    skill_.Reset();
    if (pressing_) Release(*input);
  }
  // A tap takes two ticks, down in one and up in the next; nothing else is done in the second.
  if (tapping_) {
    Release(*input);
    return;
  }
  switch (watcher.phase()) {
    case LevelWatcher::Phase::NoLevel:
      return;
    case LevelWatcher::Phase::Waiting:
      if (watcher.framesInLevel() >= kSettleFrames) StartLevel(engine, *input, frame, done);
      return;
    case LevelWatcher::Phase::Running:
      Steer(engine, *input);
      return;
    case LevelWatcher::Phase::Won:
    case LevelWatcher::Phase::Lost:
      if (pressing_) Release(*input);
      MoveOn(watcher, frame, done);
      return;
  }
}

void AutoplayBot::StartLevel(platform::Engine& engine, platform::InputSystem& input,
                             long long frame, std::vector<BotAction>& done) {
  // Spending happens once per level and before the panel checks, so a panel it opens is seen
  // before the tap.
  if (!spent_) {
    spent_ = true;
    CoinSpender::SpendAll(frame, upgradesSincePack_, done, print_);
  }
  if (CardPanelUp(frame, done) || InfoPopupUp(frame, done)) return;
  if (tapFrame_ >= 0 && frame - tapFrame_ < kTapRetryFrames) return;
  tapFrame_ = frame;
  // Another height on each retry, in case something of the interface sits over the middle.
  const float height = kTapHeights[static_cast<size_t>(taps_++) % kTapHeights.size()];
  Press(input, {engine.screenWidth() * 0.5f, engine.screenHeight() * height});
  tapping_ = true;
}

// Returns true for as long as the panel is up, even while it cannot be closed yet, so that
// StartLevel holds back its tap.
bool AutoplayBot::CardPanelUp(long long frame, std::vector<BotAction>& done) {
  Velka::Cards::CardsHandler* cards = Velka::Cards::CardsHandler::GetInstance();
  if (!cards || !Shown(cards->boughtCardPanel)) return false;
  // The close control shows once every drawn card is revealed; after it the panel slides away.
  if (!cards->boughtCardPanelActive || !Shown(cards->boughtCardButton)) {
    // Reading time counts only from when the close control shows.
    panelSince_ = -1;
    return true;
  }
  if (panelSince_ < 0) panelSince_ = frame;
  if (frame - panelSince_ >= kReadFrames) {
    panelSince_ = -1;
    Act(BotAction::Kind::CloseCardPanel, frame, done);
  }
  return true;
}

// Can share `panelSince_` with the card panel, because StartLevel calls this only when that panel
// is not up.
bool AutoplayBot::InfoPopupUp(long long frame, std::vector<BotAction>& done) {
  Velka::Cards::InfoPanel* info = Velka::Cards::InfoPanel::GetInstance();
  if (!info || !Shown(info->panel)) return false;
  // It covers the screen, so the tap to start would land on it.
  if (panelSince_ < 0) panelSince_ = frame;
  if (frame - panelSince_ >= kReadFrames) {
    panelSince_ = -1;
    Act(BotAction::Kind::CloseInfoPopup, frame, done);
  }
  return true;
}

void AutoplayBot::Steer(platform::Engine& engine, platform::InputSystem& input) {
  PlayerBehaviour* player = PlayerBehaviour::instance.get();
  MovementHandler* mover = player ? player->movementHandler.get() : nullptr;
  platform::Transform* body = mover ? mover->player.get() : nullptr;
  const float width = static_cast<float>(engine.screenWidth());
  if (!body || mover->swerveRange <= 0.0f || mover->swerveSpeed <= 0.0f || width <= 0.0f) return;
  const float pixelsPerUnit = mover->PixelsPerTrackUnit(engine.screenWidth());

  // The interface took the finger: lift it and try another height.
  if (pressing_ && input.currentPress() >= 0 && input.PressTaken(input.currentPress())) {
    Release(input);
    ++fingerTries_;
    return;
  }

  GateSteering::Settings s;
  s.range = mover->swerveRange;
  s.clearance = player->obstacleRange + kClearanceMargin;
  s.pickupReach = player->collectableRange;
  GateSteering::Scan(engine.scene(), FighterOf(*player), things_);
  const float x = body->position().x;
  const float wanted = GateSteering::ChooseX(things_, x, player->transform().position().z, s);
  // An imperfect aim can land off the track, so it is clamped to the swerve range.
  const float target =
      skill_.perfect() ? wanted : std::clamp(skill_.Aim(wanted), -s.range, s.range);
  // Limits the sideways move per tick, so the character is swiped across rather than jumped to the
  // target.
  const float most = kMostSwervePerFrame * skill_.SwipePace();
  const float step = std::clamp(target - x, -most, most);

  if (!pressing_) {
    // Put the finger down where the character is on the screen's width; it moves next frame.
    const float height = kFingerHeight + 0.1f * static_cast<float>(fingerTries_ % kFingerHeights);
    // Screen middle plus the character's offset: on a 1080 wide screen, at 100 pixels per unit, x
    // = 1 gives 640. The clamp keeps the press a pixel inside the edges.
    const float at = std::clamp(width * 0.5f + x * pixelsPerUnit, 1.0f, width - 1.0f);
    Press(input, {at, engine.screenHeight() * height});
    return;
  }
  if (std::abs(step) < kLeastMove) return;
  // The drag is relative to where the finger is: a step of 0.05 at 200 pixels per unit moves it 10
  // pixels.
  const float next = pointer_.x + step * pixelsPerUnit;
  if (next < 0.0f || next > width) {
    Release(input);  // the finger reached the screen's edge: lift it and put it down again
    return;
  }
  pointer_.x = next;
  platform::InputEvent e;
  e.type = platform::InputEventType::PointerMove;
  e.position = pointer_;
  input.Push(e);
}

void AutoplayBot::MoveOn(const LevelWatcher& watcher, long long frame,
                         std::vector<BotAction>& done) {
  InGameUI* ui = InGameUI::GetInstance();
  if (!ui || movedOn_) return;
  const bool won = watcher.phase() == LevelWatcher::Phase::Won;
  // A loss has one panel to wait for. A win has two in turn: the stats, then the level complete
  // panel once `statsClosed_` is set.
  platform::Ref<platform::SceneObject> panel =
      !won ? ui->levelFailPanel : (!statsClosed_ ? ui->levelEndStats : ui->levelCompletePanel);
  if (!Shown(panel)) {
    // A hidden panel stops the timer, so the wait covers one unbroken showing.
    panelSince_ = -1;
    return;
  }
  if (panelSince_ < 0) panelSince_ = frame;
  const long long wait = won && statsClosed_ ? kPrizeFrames : kReadFrames;
  if (frame - panelSince_ < wait) return;
  panelSince_ = -1;
  if (won && !statsClosed_) {
    statsClosed_ = true;
    Act(BotAction::Kind::HideLevelEndStats, frame, done);
    return;
  }
  // Set before acting, so the level is left once; Tick clears it when the next level appears.
  movedOn_ = true;
  Act(won ? BotAction::Kind::LoadNextLevel : BotAction::Kind::RestartLevel, frame, done);
}

// Applies the action and records it in `done` even when it returns no text; only the printing is
// skipped then.
void AutoplayBot::Act(BotAction::Kind kind, long long frame, std::vector<BotAction>& done) {
  BotAction a;
  a.kind = kind;
  a.frame = frame;
  const std::string line = a.Apply();
  done.push_back(a);
  if (print_ && !line.empty()) print_(line);
}

void AutoplayBot::Press(platform::InputSystem& input, glm::vec2 at) {
  pointer_ = at;
  pressing_ = true;
  platform::InputEvent e;
  e.type = platform::InputEventType::PointerDown;
  e.position = at;
  input.Push(e);
}

// Lifts the finger at its last known position and clears both flags, so it ends a tap and a drag
// alike.
void AutoplayBot::Release(platform::InputSystem& input) {
  pressing_ = tapping_ = false;
  platform::InputEvent e;
  e.type = platform::InputEventType::PointerUp;
  e.position = pointer_;
  input.Push(e);
}

}  // namespace autoplay
