// Every screen a player meets on the real first level, at two phone shapes, a desktop window and a
// phone turned on its side, reached by scripted taps and keys and checked from the frame's draw
// list and the pointer routing: each control's centre is routed to it, texts of different
// elements do not overlap, everything lies on screen, texts are big enough to read, and nothing of
// the run's interface is drawn over an open panel. With PUNCHLINE_SHOT_DIR set, each screen is
// also drawn by the GL renderer and written there as a PNG for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "level_run_fixture.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/screenshot.h"
#include "platform/gl/text_rasterizer.h"
#include "platform/input/input.h"
#include "platform/render/frame/draw_list.h"
#include "platform/render/frame/draw_list_builder.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/interface_raycaster.h"
#include "platform/ui/pointer_down_trigger.h"
#include "platform/ui/pointer_up_trigger.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "progression/cards/cards_handler.h"
#include "progression/currencies/currencies_handler.h"

namespace {

using platform::DrawList;
using platform::SceneObject;

struct Size {
  int width, height;
};

std::string SizeName(const ::testing::TestParamInfo<Size>& s) {
  return std::to_string(s.param.width) + "x" + std::to_string(s.param.height);
}

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 - x0 <= 0 || y1 - y0 <= 0; }
  Box Clip(const glm::ivec4& s) const {
    return {std::max(x0, static_cast<float>(s.x)), std::max(y0, static_cast<float>(s.y)),
            std::min(x1, static_cast<float>(s.x + s.z)),
            std::min(y1, static_cast<float>(s.y + s.w))};
  }
  /// Overlap by more than `slack` pixels both ways.
  bool Overlaps(const Box& o, float slack = 1.0f) const {
    return std::min(x1, o.x1) - std::max(x0, o.x0) > slack &&
           std::min(y1, o.y1) - std::max(y0, o.y0) > slack;
  }
  bool Contains(const Box& o) const { return x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1; }
};

std::string Show(const Box& b) {
  auto i = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  return "(" + i(b.x0) + ", " + i(b.y0) + ")–(" + i(b.x1) + ", " + i(b.y1) + ")";
}

Box Bounds(const DrawList::UiQuad& q) {
  Box b{1e30f, 1e30f, -1e30f, -1e30f};
  for (const glm::vec3& c : q.corners) {
    b.x0 = std::min(b.x0, c.x);
    b.y0 = std::min(b.y0, c.y);
    b.x1 = std::max(b.x1, c.x);
    b.y1 = std::max(b.y1, c.y);
  }
  return b;
}

float Alpha(const DrawList::UiQuad& q) {
  float a = 0;
  for (const platform::Color& c : q.colors) a = std::max(a, c.a);
  return a;
}

// Text is drawn at its own size centred in its rectangle; this is the box its glyphs take.
class TextMeasure {
 public:
  glm::vec2 Size(const std::string& text, int pixels) {
    auto key = std::make_pair(text, pixels);
    auto it = sizes_.find(key);
    if (it == sizes_.end()) {
      const auto image = raster_.Render(text, pixels);
      it = sizes_.emplace(key, glm::vec2(image.width, std::min(image.height, pixels))).first;
    }
    return it->second;
  }

 private:
  platform::TextRasterizer raster_;
  std::map<std::pair<std::string, int>, glm::vec2> sizes_;
};

// What a press is routed to: the first object from the hit up its parents with a control, as the
// interface event system picks it.
bool IsControl(const SceneObject& o) {
  auto usable = [&](auto* c) { return c && c->enabled(); };
  return usable(o.GetComponent<platform::Button>()) ||
         usable(o.GetComponent<platform::PointerDownTrigger>()) ||
         usable(o.GetComponent<platform::PointerUpTrigger>()) ||
         usable(o.GetComponent<platform::Slider>());
}

// The run's own interface, which every panel must cover.
const char* const kRunInterface[] = {"Top Bar",   "Progress Slider",    "Year Panel",
                                     "Stat Shop", "Tap To Start Panel", "Coin Flights"};
// The prize's coin icons fly out over the completion panel to the counter, as they should.
bool MayShowOver(const std::string& group, const std::string& panel) {
  return group == "Coin Flights" && panel == "Level Complete Panel";
}
// Panels a screen may open, under the level interface.
const char* const kPanels[] = {"Pause Panel",
                               "Level End Stats",
                               "Level Complete Panel",
                               "Level Fail Panel",
                               "Card Collection/Screen",
                               "Card Collection/Bought Card Panel",
                               "Card Collection/Card Panel/Frame",
                               "Card Collection/Info Popup"};

class ScreenAuditTest : public levelflow_testing::LevelRunFixture,
                        public ::testing::WithParamInterface<Size> {
 protected:
  ScreenAuditTest() {
    engine->SetDebugKeys(true);
    if (const char* dir = std::getenv("PUNCHLINE_SHOT_DIR")) {
      shotDir_ = dir;
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
      platform::SdlWindow::Options options;
      options.width = GetParam().width;
      options.height = GetParam().height;
      options.vsync = false;
      window_ = std::make_unique<platform::SdlWindow>(options);
      engine->AddSystem(std::make_unique<platform::GlRenderer>());
    }
    engine->SetScreenSize(GetParam().width, GetParam().height);
  }
  ~ScreenAuditTest() override {
    engine.reset();  // the renderer's GL objects go while the context is still there
    window_.reset();
  }

  void Wait(double seconds) { RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
  platform::InputSystem& input() { return *engine->GetSystem<platform::InputSystem>(); }

  platform::Transform* Ui() {
    return InGameUI::instance ? &InGameUI::instance->transform() : nullptr;
  }
  SceneObject* Find(const std::string& path) {
    platform::Transform* t = Ui() ? Ui()->Find(path) : nullptr;
    return t ? &t->object() : nullptr;
  }
  bool Shown(const std::string& path) {
    SceneObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  glm::vec2 CentreOf(SceneObject& o) {
    platform::Canvas::ForceLayout();
    const auto r =
        platform::InterfaceRaycaster::ScreenRect(*o.GetComponent<platform::RectTransform>());
    return r ? r->center() : glm::vec2(-1.0f);
  }
  /// Presses and releases the pointer at the centre of the element, through the input system.
  void Tap(const std::string& path) {
    SceneObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path;
    TapAt(CentreOf(*o));
  }
  void TapAt(glm::vec2 at) {
    input().Play(platform::ScriptedInput{}.Down(0, at).Up(1, at));
    RunFrames(2);
  }
  void Press(const std::string& key) {
    input().Play(platform::ScriptedInput{}.Key(0, key, true).Key(1, key, false));
    RunFrames(2);
  }

  /// Draws the frame, writes it as a PNG when asked, and checks it.
  void Audit(const std::string& screen) {
    SCOPED_TRACE(screen);
    RunFrames(1);
    if (window_) {
      const auto shot =
          platform::Screenshot::ReadBackBuffer(engine->screenWidth(), engine->screenHeight());
      window_->Swap();
      std::filesystem::create_directories(shotDir_);
      shot.WritePng(
          (std::filesystem::path(shotDir_) / (screen + "_" + std::to_string(GetParam().width) +
                                              "x" + std::to_string(GetParam().height) + ".png"))
              .string());
    }
    platform::Canvas::ForceLayout();
    builder_.SetSettled(true);  // a window popping in is judged where it comes to rest
    builder_.Build(*engine, list_);
    IndexElements();
    CheckControlsTakeTheirPresses();
    CheckElementsOnScreen();
    CheckTexts();
    CheckPanelsCoverTheRun();
  }

 private:
  void IndexElements() {
    elements_.clear();
    under_.clear();
    std::vector<std::pair<platform::Transform*, std::string>> stack;
    if (Ui()) stack.push_back({Ui(), ""});
    // Each element with the named group (run interface or panel) it lies under.
    while (!stack.empty()) {
      auto [t, group] = stack.back();
      stack.pop_back();
      const uint32_t slot = t->object().id().slot;
      elements_[slot] = &t->object();
      under_[slot] = group;
      for (int i = 0; i < t->childCount(); ++i) {
        platform::Transform* child = t->GetChild(i);
        std::string g = group;
        for (const char* path : kRunInterface) {
          if (Ui()->Find(path) == child) g = path;
        }
        for (const char* path : kPanels) {
          if (Ui()->Find(path) == child) g = path;
        }
        stack.push_back({child, g});
      }
    }
  }
  std::string NameOf(const DrawList::UiQuad& q) {
    auto it = elements_.find(q.element.slot);
    return it == elements_.end() ? "(outside the level interface)" : it->second->name();
  }
  std::string GroupOf(const DrawList::UiQuad& q) {
    auto it = under_.find(q.element.slot);
    return it == under_.end() ? "" : it->second;
  }
  Box Drawn(const DrawList::UiQuad& q) {
    Box b = Bounds(q);
    if (q.label >= 0) {
      const DrawList::Label& l = list_.labels[static_cast<size_t>(q.label)];
      const glm::vec2 size = text_.Size(l.text, l.pixelSize);
      const float cx = (b.x0 + b.x1) * 0.5f, cy = (b.y0 + b.y1) * 0.5f;
      b = {cx - size.x * 0.5f, cy - size.y * 0.5f, cx + size.x * 0.5f, cy + size.y * 0.5f};
    }
    if (q.scissor >= 0) b = b.Clip(list_.scissors[static_cast<size_t>(q.scissor)]);
    return b;
  }
  bool Visible(const DrawList::UiQuad& q) {
    return !q.world && Alpha(q) > 0.02f && !Drawn(q).Empty();
  }

  // Every control a player can see takes a press at its centre: nothing drawn over it catches it.
  void CheckControlsTakeTheirPresses() {
    const glm::vec2 screen(engine->screenWidth(), engine->screenHeight());
    for (const auto& [slot, o] : elements_) {
      if (!o->activeInHierarchy() || !IsControl(*o)) continue;
      auto* graphic = o->GetComponent<platform::Graphic>();
      if (!graphic || !graphic->enabled() || !graphic->raycastTarget()) continue;
      if (auto* b = o->GetComponent<platform::Button>(); b && !b->interactable()) continue;
      if (auto* s = o->GetComponent<platform::Slider>(); s && !s->interactable()) continue;
      const glm::vec2 c = CentreOf(*o);
      if (Masked(*o, c) || Covered(*o, c)) continue;  // scrolled out of view, or under a panel
      if (c.x < 0 || c.y < 0 || c.x >= screen.x || c.y >= screen.y) {
        ADD_FAILURE() << o->name() << ": its centre (" << c.x << ", " << c.y << ") is off screen";
        continue;
      }
      platform::Graphic* hit = platform::InterfaceRaycaster::Raycast(scene(), c);
      SceneObject* taker = nullptr;
      for (platform::Transform* t = hit ? &hit->transform() : nullptr; t && !taker;
           t = t->parent()) {
        if (IsControl(t->object())) taker = &t->object();
      }
      EXPECT_EQ(taker, o) << o->name() << ": a press at its centre goes to "
                          << (taker ? taker->name()
                              : hit ? hit->name() + " (no control)"
                                    : "the game");
    }
  }
  /// Something drawn after the control, not part of it, hides its centre (a panel's window, or
  /// its dimmed backdrop).
  bool Covered(SceneObject& o, glm::vec2 c) {
    bool drawn = false;
    for (const DrawList::UiQuad& q : list_.interface) {
      auto it = elements_.find(q.element.slot);
      if (it == elements_.end()) continue;
      const bool own = it->second->transform().IsChildOf(o.transform());
      if (own) {
        drawn = true;
        continue;
      }
      const Box b = Drawn(q);
      if (drawn && Visible(q) && Alpha(q) >= kCoveringAlpha && c.x >= b.x0 && c.x < b.x1 &&
          c.y >= b.y0 && c.y < b.y1) {
        return true;
      }
    }
    return false;
  }
  bool Masked(SceneObject& o, glm::vec2 c) {
    for (platform::Transform* t = o.transform().parent(); t; t = t->parent()) {
      auto* mask = t->object().GetComponent<platform::RectMask>();
      if (!mask || !mask->enabled()) continue;
      const auto r = platform::InterfaceRaycaster::ScreenRect(
          *t->object().GetComponent<platform::RectTransform>());
      if (r && !(c.x >= r->x && c.x < r->x + r->width && c.y >= r->y && c.y < r->y + r->height))
        return true;
    }
    return false;
  }

  void CheckElementsOnScreen() {
    const Box screen{-1.0f, -1.0f, static_cast<float>(engine->screenWidth()) + 1.0f,
                     static_cast<float>(engine->screenHeight()) + 1.0f};
    for (const DrawList::UiQuad& q : list_.interface) {
      if (!Visible(q) || InFlight(q) || q.particle) continue;  // confetti falls off the screen
      EXPECT_TRUE(screen.Contains(Drawn(q)))
          << NameOf(q) << " is drawn at " << Show(Drawn(q)) << ", partly off screen";
    }
  }

  /// A coin icon flying to the counter: its path may start off screen (a pickup behind the camera).
  bool InFlight(const DrawList::UiQuad& q) {
    auto it = elements_.find(q.element.slot);
    if (it == elements_.end()) return false;
    auto* coins = CurrenciesHandler::GetInstance();
    return coins && coins->floatingIcon &&
           it->second->name() == coins->floatingIcon->object().name() &&
           it->second != &coins->floatingIcon->object();
  }

  // Texts: big enough, and never drawn over a text of another element where both show.
  void CheckTexts() {
    const float minimum =
        kMinTextPixels * std::min(static_cast<float>(engine->screenWidth()) / kBaseWidth,
                                  static_cast<float>(engine->screenHeight()) / kBaseHeight);
    std::vector<size_t> texts;
    for (size_t i = 0; i < list_.interface.size(); ++i) {
      const DrawList::UiQuad& q = list_.interface[i];
      if (q.label < 0 || !Visible(q) || Hidden(i)) continue;
      texts.push_back(i);
      const DrawList::Label& l = list_.labels[static_cast<size_t>(q.label)];
      EXPECT_GE(static_cast<float>(l.pixelSize), minimum - 0.5f)
          << NameOf(q) << " \"" << l.text << "\" is " << l.pixelSize << " px high";
    }
    for (size_t a = 0; a < texts.size(); ++a) {
      for (size_t b = a + 1; b < texts.size(); ++b) {
        const DrawList::UiQuad& p = list_.interface[texts[a]];
        const DrawList::UiQuad& q = list_.interface[texts[b]];
        if (p.element == q.element) continue;
        EXPECT_FALSE(Drawn(p).Overlaps(Drawn(q)))
            << "\"" << list_.labels[static_cast<size_t>(p.label)].text << "\" (" << NameOf(p)
            << ") and \"" << list_.labels[static_cast<size_t>(q.label)].text << "\" (" << NameOf(q)
            << ") overlap at " << Show(Drawn(p)) << " and " << Show(Drawn(q));
      }
    }
  }
  /// Covered by an opaque picture drawn later (all the pieces of a sliced one together).
  bool Hidden(size_t index) {
    const Box b = Drawn(list_.interface[index]);
    std::unordered_map<uint32_t, Box> pictures;
    for (size_t j = index + 1; j < list_.interface.size(); ++j) {
      const DrawList::UiQuad& q = list_.interface[j];
      if (q.label >= 0 || q.world || Alpha(q) < 0.95f) continue;
      const Box d = Drawn(q);
      auto [it, made] = pictures.try_emplace(q.element.slot, d);
      Box& u = it->second;
      if (!made)
        u = {std::min(u.x0, d.x0), std::min(u.y0, d.y0), std::max(u.x1, d.x1),
             std::max(u.y1, d.y1)};
      if (u.Contains(b)) return true;
    }
    return false;
  }

  // An open panel lies over the run's interface: nothing of it is drawn later where the panel is.
  void CheckPanelsCoverTheRun() {
    for (const char* panel : kPanels) {
      if (!Shown(panel)) continue;
      size_t first = list_.interface.size();
      std::vector<Box> area;
      for (size_t i = 0; i < list_.interface.size(); ++i) {
        const DrawList::UiQuad& q = list_.interface[i];
        if (GroupOf(q) != panel || !Visible(q)) continue;
        first = std::min(first, i);
        area.push_back(Drawn(q));
      }
      EXPECT_FALSE(area.empty()) << panel << " is open but draws nothing";
      for (size_t i = first + 1; i < list_.interface.size(); ++i) {
        const DrawList::UiQuad& q = list_.interface[i];
        const std::string group = GroupOf(q);
        const bool run = std::any_of(std::begin(kRunInterface), std::end(kRunInterface),
                                     [&](const char* r) { return group == r; });
        if (!run || !Visible(q) || MayShowOver(group, panel)) continue;
        for (const Box& b : area) {
          if (!Drawn(q).Overlaps(b)) continue;
          ADD_FAILURE() << NameOf(q) << " of the run's " << group << " is drawn over the open "
                        << panel << " at " << Show(Drawn(q));
          break;
        }
      }
    }
  }

  static constexpr float kCoveringAlpha = 0.3f;  // a panel's dim backdrop and up
  static constexpr float kMinTextPixels = 11;    // at 540 × 960, scaled with the screen
  static constexpr float kBaseWidth = 540, kBaseHeight = 960;

  std::string shotDir_;
  std::unique_ptr<platform::SdlWindow> window_;
  platform::DrawListBuilder builder_;
  DrawList list_;
  TextMeasure text_;
  std::unordered_map<uint32_t, SceneObject*> elements_;
  std::unordered_map<uint32_t, std::string> under_;
};

TEST_P(ScreenAuditTest, EveryScreenOfTheFirstLevelIsWhole) {
  ASSERT_TRUE(Open(1));
  Wait(1.5);  // the opening transition
  Audit("tap_to_start");

  // The pause control on the start screen pauses; the press starts nothing.
  Tap("Top Bar/Pause Button");
  EXPECT_TRUE(Shown("Pause Panel"));
  EXPECT_FALSE(InGameUI::instance->levelStarted) << "the pause press also started the run";
  Audit("pause_before_start");
  Tap("Pause Panel/Pause Window/Resume Button");
  Wait(0.3);
  ASSERT_FALSE(Shown("Pause Panel"));

  // A shop row, its buy control (not affordable yet) and the space around them start nothing.
  for (const char* row :
       {"Stat Shop/Rate Row", "Stat Shop/Rate Row/Buy Button", "Stat Shop/Income Row/Name"}) {
    Tap(row);
    EXPECT_FALSE(InGameUI::instance->levelStarted) << "a press on " << row << " started the run";
  }

  // The collection: a card panel, a pack revealed, and the pack level's popup after fifty cards.
  CurrenciesHandler::GetInstance()->UpdateCurrency(5000, CurrencyTypes::Coins, false, false);
  Tap("Tap To Start Panel/Cards Button");
  ASSERT_TRUE(Shown("Card Collection/Screen"));
  EXPECT_FALSE(InGameUI::instance->levelStarted);
  Wait(0.5);
  Audit("collection");
  platform::Transform* grid =
      Find("Card Collection/Screen/Card Scroll/Card Grid")
          ? &Find("Card Collection/Screen/Card Scroll/Card Grid")->transform()
          : nullptr;
  ASSERT_TRUE(grid && grid->childCount() > 0);
  TapAt(CentreOf(grid->GetChild(0)->object()));
  Wait(0.5);
  ASSERT_TRUE(Shown("Card Collection/Card Panel/Frame"));
  Audit("card_panel");
  Tap("Card Collection/Card Panel/Frame/Window/Close Button");
  Wait(0.5);
  ASSERT_FALSE(Shown("Card Collection/Card Panel/Frame"));
  auto* cards = Velka::Cards::CardsHandler::GetInstance();
  ASSERT_NE(cards, nullptr);
  for (int pack = 0; pack < 5; ++pack) {
    Tap("Card Collection/Screen/Offer 2");
    Wait(1.5);
    ASSERT_TRUE(Shown("Card Collection/Bought Card Panel")) << "pack " << pack;
    if (pack == 0) Audit("pack_reveal");
    Tap("Card Collection/Bought Card Panel/Window/Collect Button");
    Wait(0.5);
  }
  ASSERT_TRUE(Shown("Card Collection/Info Popup")) << "fifty cards raise the pack level";
  Audit("new_level_popup");
  Tap("Card Collection/Info Popup/Window/OK Button");
  Wait(0.3);
  Tap("Card Collection/Screen/Close Button");
  Wait(0.3);
  ASSERT_FALSE(Shown("Card Collection/Screen"));
  EXPECT_FALSE(InGameUI::instance->levelStarted) << "a press in the collection started the run";

  // The run: a tap starts it; a press on the pause control is the interface's, never a swerve.
  Tap("Tap To Start Panel");
  ASSERT_TRUE(InGameUI::instance->levelStarted);
  Wait(1.5);
  Audit("running");
  const glm::vec2 pause = CentreOf(*Find("Top Bar/Pause Button"));
  input().Play(platform::ScriptedInput{}.Down(0, pause).Move(1, pause + glm::vec2(40, 0)));
  RunFrames(2);
  EXPECT_FALSE(platform::Input::GetMouseButton(0)) << "the game saw the pause press";
  input().Play(platform::ScriptedInput{}.Move(0, pause).Up(1, pause));
  RunFrames(2);
  ASSERT_TRUE(Shown("Pause Panel"));
  Audit("pause");

  // Settings: haptics off and the volume dragged to nothing show their off looks.
  Tap("Pause Panel/Pause Window/Settings/震动 Row/Haptic Toggle");
  SceneObject* slider = Find("Pause Panel/Pause Window/Settings/音量 Row/Volume/Volume Slider");
  ASSERT_NE(slider, nullptr);
  const auto bar =
      platform::InterfaceRaycaster::ScreenRect(*slider->GetComponent<platform::RectTransform>());
  ASSERT_TRUE(bar.has_value());
  const glm::vec2 from = bar->center(), to(bar->x - 20.0f, bar->center().y);
  input().Play(platform::ScriptedInput{}.Down(0, from).Move(1, to).Up(2, to));
  RunFrames(3);
  EXPECT_EQ(InGameUI::instance->volumeSlider->value(), 0.0f);
  EXPECT_EQ(InGameUI::instance->soundIcon->sprite().name, "sound_off");
  Audit("settings");
  Press("Escape");
  Wait(0.3);
  ASSERT_FALSE(Shown("Pause Panel")) << "a second Escape resumes";

  // Completion: the level-end stats, then the prize.
  Press("C");
  Wait(InGameUI::kCompleteDelaySeconds + 0.5);
  ASSERT_TRUE(Shown("Level End Stats"));
  Audit("level_end_stats");
  Tap("Level End Stats/Stats Window/Stats Close Button");
  Wait(InGameUI::kPrizeStartSeconds + 1.0 / InGameUI::kPrizeCountUpPerSecond +
       InGameUI::kPrizeHoldSeconds + 2.0);
  ASSERT_TRUE(Shown("Level Complete Panel"));
  Audit("level_complete");

  // Failure, on the first level again.
  ASSERT_TRUE(Open(1));
  Wait(1.5);
  Tap("Tap To Start Panel");
  Wait(0.5);
  Press("F");
  Wait(InGameUI::kFailDelaySeconds + 0.5);
  ASSERT_TRUE(Shown("Level Fail Panel"));
  EXPECT_TRUE(Shown("Level Fail Panel/Fail Reason")) << "the fail screen says why";
  Audit("fail");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenAuditTest,
                         ::testing::Values(Size{540, 960}, Size{1170, 2532}, Size{1920, 1080},
                                           Size{844, 390}),
                         SizeName);

}  // namespace
