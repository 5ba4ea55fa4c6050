/*
 * Plays the real game in a window up to chosen moments and saves a picture of each. Every moment
 * is a function that opens its level through Open, which rebuilds engine, store and random seed,
 * so no picture depends on the one before. Frames advance through Run, which RunUntil and Tap also
 * use, in the order bot, engine, swap, watcher. Shoot walks the list, draws one more frame for the
 * picture and writes the files. The window is created once and must outlive each engine, whose GL
 * objects need its context.
 */
#include "app/look_book.h"

#include <cstdio>
#include <cstdlib>

#include "app/engine_wiring.h"
#include "levelflow/in_game_ui.h"
#include "levelflow/level_state.h"
#include "levelflow/screen_flash.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/gl/screenshot.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/render/particle_effect.h"
#include "platform/sdl/sdl_window.h"
#include "platform/services/random.h"
#include "platform/ui/canvas.h"
#include "platform/ui/interface_raycaster.h"
#include "platform/ui/pop_in.h"
#include "platform/ui/rect_transform.h"
#include "progression/cards/card.h"
#include "progression/cards/card_behaviour.h"
#include "progression/cards/cards_handler.h"
#include "progression/currencies/currencies_handler.h"
#include "progression/stored_state/save_load_manager.h"
#include "run/finish_handler.h"
#include "run/player_behaviour.h"
#include "targets/enemy_behaviour.h"
#include "targets/punch_meter.h"

namespace app {
namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// The first of the scene's components of type T ahead of the runner, or nullptr.
template <class T>
T* NearestAhead(platform::Engine& engine) {
  T* best = nullptr;
  const float z = LookBook::RunnerZ();
  for (platform::Component* c : engine.scene().componentIndex().All<T>()) {
    auto* t = static_cast<T*>(c);
    const float tz = t->transform().position().z;
    // Strictly ahead: an object level with the runner no longer counts, so as the runner passes
    // one target the next becomes the nearest.
    if (tz > z && (!best || tz < best->transform().position().z)) best = t;
  }
  return best;
}

// Opens a level, plays it with the bot until `near` units before the first T ahead.
template <class T>
bool PlayUpTo(LookBook& b, int level, float near) {
  // The target is looked up again on each frame, since the nearest one changes as targets are
  // passed or removed. With near = 7 and a target at z = 50, play stops once the runner is beyond
  // z = 43. It gives up after 60 game seconds and returns false.
  if (!b.Open(level)) return false;
  b.UseBot();
  return b.RunUntil(
      [&] {
        T* t = NearestAhead<T>(b.engine());
        return t && t->transform().position().z - LookBook::RunnerZ() < near;
      },
      60);
}

bool PlayerStarted() {
  LevelState* s = LevelState::GetInstance();
  return s && s->levelStarted;
}

// Fills a fresh collection with a fixed hand of cards, so the picture shows owned, upgraded and
// equipped cards without any play. The cards are set before the panel is opened by its button.
bool OpenCollection(LookBook& b) {
  if (!b.Open(1)) return false;
  b.Wait(1.0);
  Velka::Cards::CardsHandler* h = Velka::Cards::CardsHandler::GetInstance();
  if (!h) return false;
  const struct {
    int id, level, count;
  } owned[] = {{0, 2, 3}, {1, 0, 2}, {4, 1, 1}, {7, 0, 1}, {13, 3, 8}, {18, 0, 1}};
  for (const auto& o : owned) {
    // Mind the order: the table lists level before count, while SaveUnit is given count before
    // level. The first row is card 0 with level 2 and count 3.
    h->GetCard(o.id)->Load(Velka::Cards::Card::SaveUnit(o.id, o.count, o.level));
  }
  h->equipSlots[0].EquipCard(h->GetCard(13), *h, false, false);
  h->UpdateUI();
  if (!b.Tap("Tap To Start Panel/Cards Button")) return false;
  b.Wait(1.2);  // the tiles' show animation
  return true;
}

// The first window on show still growing in at the frame just drawn (its name), or empty: the
// picture would catch it mid-pop. Asked for the frame it was drawn in, a pop keeps its start.
std::string WindowMidPop(platform::Engine& engine) {
  const long long frame = engine.clock().frameCount();
  const double now = engine.clock().realtimeSinceStartup();
  for (platform::Component* c : engine.scene().componentIndex().All<platform::PopIn>()) {
    auto* pop = static_cast<platform::PopIn*>(c);
    // A window that is disabled or hidden cannot be in the picture, so its scale does not matter.
    if (!pop->enabled() || !pop->object().activeInHierarchy()) continue;
    // A scale of exactly 1 means the pop is over; other values, including an overshoot above 1,
    // count as still moving.
    if (pop->DrawScale(frame, now) != 1) return pop->object().name();
  }
  return {};
}

}  // namespace

// The window comes first because the engines built later draw with GL and need its context.
// Vertical sync is off, so the many frames played on the way to a moment are not held to the
// display's rate.
LookBook::LookBook(std::filesystem::path assets, std::filesystem::path out,
                   std::filesystem::path docs)
    : assets_(std::move(assets)), out_(std::move(out)), docs_(std::move(docs)) {
  platform::SdlWindow::Options options;
  options.width = kWidth;
  options.height = kHeight;
  options.vsync = false;
  window_ = std::make_unique<platform::SdlWindow>(options);
  // The settings store keeps the address of a member, so it must be withdrawn before this object
  // goes, as the destructor does.
  platform::SettingsStore::SetCurrent(&store_);
}

LookBook::~LookBook() {
  engine_.reset();  // the renderer's GL objects go while the context is still there
  window_.reset();
  platform::SettingsStore::SetCurrent(nullptr);
}

// Returns to a blank start. The old bot and engine go before the store is emptied, so nothing they
// do while ending reaches the new one. The store is assigned in place, which keeps the address
// given to SetCurrent valid. Seeding comes before the new engine exists, so anything random in its
// setup repeats as well.
void LookBook::Reset() {
  bot_.reset();
  engine_.reset();
  store_ = platform::InMemoryStore();
  platform::Random::Seed(1);
  engine_ = std::make_unique<platform::Engine>(assets_);
  const glm::ivec2 size = window_->drawableSize();
  engine_->SetScreenSize(size.x, size.y);
  // Only the renderer is chosen; the other defaults apply, so there is no sound device, and
  // haptics and analytics are merely recorded.
  WireEngine(*engine_, {.renderer = RendererBackend::Gl});
  watcher_ = autoplay::LevelWatcher();
  actions_.clear();
  frame_ = 0;
}

// Starts level N from a blank state and returns false if its scene file is not in the build list.
// The index is the file's position in that list, which need not equal N.
bool LookBook::Open(int level) {
  Reset();
  const auto& list = engine_->buildList();
  const std::string file = "scenes/level_" + std::to_string(level) + ".json";
  const auto it = std::find(list.begin(), list.end(), file);
  if (it == list.end()) return false;
  const int index = static_cast<int>(it - list.begin());
  SaveLoadManager::SetLastPlayedLevel(index);
  // Shown as a player who got there sees it: "关卡 3" on the third level.
  for (int shown = 1; shown < level; ++shown) SaveLoadManager::IncreaseFakeLevel();
  engine_->LoadSceneImmediate(index);
  // One frame lets the scene start; the check after it confirms that the wanted scene is still the
  // active one.
  Run(1);
  return engine_->activeSceneIndex() == index;
}

// The bot acts before the frame so that its input counts in it, and the watcher looks afterwards
// at the result. The bot gets the number of frames finished so far, the watcher that number plus
// one.
void LookBook::Run(int frames) {
  for (int i = 0; i < frames; ++i) {
    if (bot_) bot_->Tick(*engine_, watcher_, frame_, actions_);
    engine_->Frame(kFrameSeconds);
    window_->Swap();
    watcher_.Observe(*engine_, ++frame_);
  }
}

// The condition is tested before each frame and once more after the last, so one that already
// holds costs no frame and one met in the final frame still counts. The limit is game time at 60
// frames a second: 60 seconds allow 3600 frames.
bool LookBook::RunUntil(const std::function<bool()>& done, double seconds) {
  const int frames = static_cast<int>(seconds * 60.0);
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    Run(1);
  }
  return done();
}

// The path is relative to the object holding InGameUI. Without that object, or when nothing
// matches the path, the result is null.
platform::SceneObject* LookBook::Find(const std::string& path) {
  // The flow owner sits on the interface's canvas.
  InGameUI* ui = InGameUI::GetInstance();
  platform::Transform* t = ui ? ui->transform().Find(path) : nullptr;
  return t ? &t->object() : nullptr;
}

// Presses the centre of the control through the input system, as a player would, instead of
// calling its handler. True means that the press was played, not that the control responded to it.
bool LookBook::Tap(const std::string& path) {
  platform::SceneObject* o = Find(path);
  if (!o || !o->GetComponent<platform::RectTransform>()) return false;
  // The rectangle is read straight afterwards, so the layout is brought up to date first; a panel
  // that has just changed could otherwise give an old position.
  platform::Canvas::ForceLayout();
  const auto r =
      platform::InterfaceRaycaster::ScreenRect(*o->GetComponent<platform::RectTransform>());
  if (!r) return false;
  engine_->GetSystem<platform::InputSystem>()->Play(
      platform::ScriptedInput{}.Down(0, r->center()).Up(1, r->center()));
  // Two frames, one for the press at step 0 and one for the release at step 1.
  Run(2);
  return true;
}

// Gives 0 when there is no runner, so conditions such as RunnerZ() > 33 simply stay false until
// one exists.
float LookBook::RunnerZ() {
  PlayerBehaviour* p = PlayerBehaviour::instance.get();
  return p ? p->transform().position().z : 0.0f;
}

// The name becomes the file name, the function brings the game to the moment and reports whether
// it got there, and the optional third value asks for a copy in the docs folder. The functions
// stop just short of the picture, as Shoot draws that frame itself.
std::vector<LookBook::Moment> LookBook::Moments() {
  return {
      {"01_tap_to_start",
       [](LookBook& b) {
         if (!b.Open(1)) return false;
         b.Wait(1.0);
         return true;
       }},
      {"02_gates",
       [](LookBook& b) {
         if (!b.Open(1)) return false;
         b.UseBot();
         return b.RunUntil([] { return PlayerStarted() && RunnerZ() > 33; }, 60);
       },
       true},
      {"03_punch_landing",
       [](LookBook& b) {
         if (!b.Open(1)) return false;
         b.UseBot();
         const bool landed = b.RunUntil(
             [] {
               PlayerBehaviour* p = PlayerBehaviour::instance.get();
               if (!p) return false;
               for (const auto& fx : p->powFX) {
                 if (fx && fx->isPlaying()) return true;
               }
               return false;
             },
             60);
         // The condition turns true as the effect starts playing; four more frames let it grow
         // enough to be seen.
         b.Run(4);
         return landed;
       },
       true},
      {"03b_gate_flash",
       [](LookBook& b) {
         if (!b.Open(1)) return false;
         b.UseBot();
         const bool flashed = b.RunUntil(
             [] {
               ScreenFlash* f = ScreenFlash::GetInstance();
               return f && f->image && f->image->enabled();
             },
             60);
         // The flash is caught on the frame its image is enabled, and only three frames follow, so
         // the picture is taken close to its start.
         b.Run(3);
         return flashed;
       }},
      {"04_fighter", [](LookBook& b) { return PlayUpTo<EnemyBehaviour>(b, 3, 7.0f); }},
      {"05_meter",
       [](LookBook& b) {
         if (!PlayUpTo<PunchMeter>(b, 4, 6.0f)) return false;
         // Looked up again because PlayUpTo returns only whether it arrived. The runner is still
         // short of the meter, so this finds the same one.
         PunchMeter* meter = NearestAhead<PunchMeter>(b.engine());
         if (!meter) return false;
         // A first run's fists cannot empty it: the last blow is given for them.
         meter->TakeDamage(meter->hp() + 1, {0, 0, 1});
         b.Run(24);  // the confetti in the air
         return meter->IsDead();
       },
       true},
      {"06_finish_stretch",
       [](LookBook& b) {
         if (!b.Open(1)) return false;
         b.UseBot();
         return b.RunUntil(
             [] {
               PlayerBehaviour* p = PlayerBehaviour::instance.get();
               // One unit past the finish handler shows the start of the stretch; the bag row
               // picture uses the same test with 6 units to get further in.
               return p && p->finishHandler &&
                      RunnerZ() > p->finishHandler->transform().position().z + 1;
             },
             90);
       }},
      {"07_bag_row",
       [](LookBook& b) {
         if (!b.Open(1)) return false;
         b.UseBot();
         const bool crossed = b.RunUntil(
             [] {
               PlayerBehaviour* p = PlayerBehaviour::instance.get();
               return p && p->finishHandler &&
                      RunnerZ() > p->finishHandler->transform().position().z + 6;
             },
             90);
         return crossed;
       }},
      {"08_completion",
       [](LookBook& b) {
         if (!b.Open(1)) return false;
         b.UseBot();
         const bool ended = b.RunUntil(
             [&] { return b.watcher_.phase() == autoplay::LevelWatcher::Phase::Won; }, 120);
         b.bot_.reset();  // the bot would close the panel
         // The waits are built from the interface's own delays plus a margin, so the picture keeps
         // up if those constants change.
         b.Wait(InGameUI::kCompleteDelaySeconds + 0.5);
         // Closing the statistics window comes between the two waits: the first lets it appear,
         // the second lets the prize part that follows get under way.
         b.Tap("Level End Stats/Stats Window/Stats Close Button");
         b.Wait(InGameUI::kPrizeStartSeconds + 1.0);
         return ended;
       },
       true},
      {"08a_level_end_stats",
       [](LookBook& b) {
         if (!b.Open(1)) return false;
         b.UseBot();
         const bool ended = b.RunUntil(
             [&] { return b.watcher_.phase() == autoplay::LevelWatcher::Phase::Won; }, 120);
         // With the bot gone nothing closes the statistics window, which is the subject of this
         // picture.
         b.bot_.reset();
         b.Wait(InGameUI::kCompleteDelaySeconds + 1.0);
         return ended;
       }},
      {"09_fail",
       [](LookBook& b) {
         if (!b.Open(1)) return false;
         b.UseBot();
         b.RunUntil([] { return PlayerStarted() && RunnerZ() > 10; }, 30);
         // The bot has only to get the run going. It is dropped before the runner dies so that it
         // cannot act on the panel during the wait.
         b.bot_.reset();
         if (PlayerBehaviour* p = PlayerBehaviour::instance.get()) p->Die();
         b.Wait(InGameUI::kFailDelaySeconds + 1.0);
         return true;
       }},
      {"09b_year_lost",
       [](LookBook& b) {
         if (!b.Open(1)) return false;
         b.UseBot();
         b.RunUntil([] { return PlayerStarted() && RunnerZ() > 12; }, 30);
         if (PlayerBehaviour* p = PlayerBehaviour::instance.get()) p->TakeDamage(2, {0, 0, -1});
         // Five frames are under a tenth of a second, so the picture shows the moment just after
         // the blow.
         b.Run(5);
         return true;
       }},
      {"10_pause",
       [](LookBook& b) {
         // The start panel has to be tapped first to begin the level; if either tap finds no
         // target, the moment is given up.
         if (!b.Open(1) || !b.Tap("Tap To Start Panel")) return false;
         b.Wait(1.0);
         if (!b.Tap("Top Bar/Pause Button")) return false;
         b.Wait(0.5);
         return true;
       }},
      {"11_settings",
       [](LookBook& b) {
         if (!b.Open(1) || !b.Tap("Tap To Start Panel") || !b.Tap("Top Bar/Pause Button")) {
           return false;
         }
         b.Tap("Pause Panel/Pause Window/Settings/震动 Row/Haptic Toggle");
         b.Wait(0.5);
         return true;
       }},
      {"12_collection", [](LookBook& b) { return OpenCollection(b); }},
      {"13_card_panel",
       [](LookBook& b) {
         if (!OpenCollection(b)) return false;
         auto* h = Velka::Cards::CardsHandler::GetInstance();
         // The tiles are created at run time, so the first is taken from the handler's list
         // instead of by a path. Tap needs a path, so its steps are repeated here: layout,
         // rectangle, press and release. The wait supplies the frames that play them.
         auto* tile = h->spawnedCards.empty() ? nullptr : h->spawnedCards[0].get();
         if (!tile) return false;
         platform::Canvas::ForceLayout();
         const auto r = platform::InterfaceRaycaster::ScreenRect(
             *tile->object().GetComponent<platform::RectTransform>());
         if (!r) return false;
         b.engine().GetSystem<platform::InputSystem>()->Play(
             platform::ScriptedInput{}.Down(0, r->center()).Up(1, r->center()));
         b.Wait(0.6);
         return true;
       }},
      {"14_pack_reveal",
       [](LookBook& b) {
         if (!OpenCollection(b)) return false;
         auto* h = Velka::Cards::CardsHandler::GetInstance();
         // The price of the second offer is added to the coins first, so the purchase does not
         // depend on what a blank start holds.
         CurrenciesHandler::GetInstance()->UpdateCurrency(h->buyPrice2, CurrencyTypes::Coins, false,
                                                          false);
         b.Run(1);
         if (!b.Tap("Card Collection/Screen/Offer 2")) return false;
         b.Wait(1.0);
         return true;
       }},
  };
}

// An empty filter takes the whole list; otherwise a name must contain it, so "03" selects both
// 03_punch_landing and 03b_gate_flash. The result lists the files written, including docs copies
// and the contact sheet.
std::vector<std::filesystem::path> LookBook::Shoot(const std::string& filter) {
  std::filesystem::create_directories(out_);
  std::vector<std::filesystem::path> written;
  std::vector<platform::Screenshot> small;
  for (const Moment& m : Moments()) {
    if (!filter.empty() && m.name.find(filter) == std::string::npos) continue;
    // A moment that is not reached is reported and left out, and the remaining ones still run.
    if (!m.reach(*this)) {
      std::fprintf(stderr, "shots: %s did not come; skipped\n", m.name.c_str());
      continue;
    }
    // Drawn directly and not through Run, which would swap at once: the back buffer must be read
    // before the swap, since its contents are undefined afterwards. Neither bot nor watcher takes
    // part in this frame.
    engine_->Frame(kFrameSeconds);
    const platform::Screenshot shot =
        platform::Screenshot::ReadBackBuffer(engine_->screenWidth(), engine_->screenHeight());
    window_->Swap();
    // Asked before another frame is drawn, because the check uses the frame number of the picture.
    // A picture caught mid-pop is still written, and its name is kept in faults_.
    if (const std::string window = WindowMidPop(*engine_); !window.empty()) {
      std::fprintf(stderr, "shots: %s caught %s mid-pop; it needs a longer wait\n", m.name.c_str(),
                   window.c_str());
      faults_.push_back(m.name);
    }
    const std::filesystem::path file = out_ / (m.name + ".png");
    shot.WritePng(file.string());
    written.push_back(file);
    // The shrunk copy serves both the contact sheet and the docs folder; only the file in out_ has
    // full size.
    small.push_back(shot.Shrunk(2));
    if (m.readme && !docs_.empty()) {
      std::filesystem::create_directories(docs_);
      // The docs name drops everything up to the first underscore, so 03_punch_landing becomes
      // punch_landing.png and reordering the list leaves it unchanged. Two docs pictures must
      // therefore differ after their prefix.
      const std::filesystem::path doc = docs_ / (m.name.substr(m.name.find('_') + 1) + ".png");
      small.back().WritePng(doc.string());
      written.push_back(doc);
    }
  }
  // A single picture gets no sheet, so shooting one moment by filter leaves an existing sheet
  // alone.
  if (small.size() > 1) {
    const std::filesystem::path sheet = out_ / "sheet.png";
    platform::Screenshot::Sheet(small, 7).WritePng(sheet.string());
    written.push_back(sheet);
  }
  return written;
}

}  // namespace app
