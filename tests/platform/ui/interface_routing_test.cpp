// Pointer routing: a press goes to the topmost element that accepts hits (canvas order, then
// hierarchy order), passes through elements that do not, is clipped by masks, takes the press
// away from the game, and clicks a button when released over it. A resized screen routes to
// where the elements now are.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "interface_fixture.h"
#include "platform/input/input.h"
#include "platform/services/log.h"
#include "platform/ui/pointer_down_trigger.h"
#include "platform/ui/pointer_up_trigger.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/text_label.h"

using namespace platform;

namespace {

class RoutingTest : public testing_support::InterfaceFixture {
 protected:
  std::string Hit() const {
    Graphic* g = events->pressedGraphic();
    return g ? g->object().name() : "";
  }
};

TEST_F(RoutingTest, APressGoesToTheTopmostElementThatAcceptsHits) {
  std::map<std::string, int> clicks;
  // Made first but sorted above the main canvas.
  Canvas& top = MakeCanvas("Top", 1);
  Panel("Overlay", top.transform(), {0, 0}, {100, 100});
  Transform& main = MakeCanvas("Main").transform();
  MakeButton("Play", main, {50, 50}, {100, 100}, &clicks["Play"]);
  Panel("Panel1", main, {200, 0}, {100, 100});
  Panel("Panel2", main, {250, 0}, {100, 100});
  Image& parent = Panel("Parent", main, {0, 200}, {200, 100});
  Panel("Child", parent.transform(), {0, 0}, {50, 50});
  MakeButton("Under", main, {300, 200}, {100, 100}, &clicks["Under"]);
  Panel("Glass", main, {300, 200}, {100, 100}).SetRaycastTarget(false);
  MakeButton("Off", main, {0, 400}, {100, 100}, &clicks["Off"]).SetInteractable(false);
  Button& titled = MakeButton("Titled", main, {200, 400}, {100, 100}, &clicks["Titled"]);
  Element("Caption", titled.transform(), {0, 0}, {100, 100}).object().AddComponent<TextLabel>();
  Panel("Hidden", main, {400, 400}, {100, 100}).object().SetActive(false);
  RectTransform& viewport = Element("Viewport", main, {0, 600}, {100, 100});
  viewport.object().AddComponent<RectMask>();
  Panel("Big", viewport.transform(), {0, 0}, {300, 100});
  // Two pairs sharing an edge, the later one drawn on top: an edge belongs to one of them.
  MakeButton("EdgeRight", main, {300, 800}, {100, 100}, &clicks["EdgeRight"]);
  MakeButton("EdgeLeft", main, {200, 800}, {100, 100}, &clicks["EdgeLeft"]);
  MakeButton("EdgeHigh", main, {400, 800}, {100, 100}, &clicks["EdgeHigh"]);
  MakeButton("EdgeLow", main, {400, 700}, {100, 100}, &clicks["EdgeLow"]);

  struct Case {
    glm::vec2 at;     // canvas units
    const char* hit;  // "" : the game gets the press
    const char* click;
  };
  const Case cases[] = {
      {{75, 75}, "Overlay", ""},  // the higher canvas wins although made first
      {{125, 125}, "Play", "Play"},
      {{225, 50}, "Panel1", ""},
      {{275, 50}, "Panel2", ""},  // the later sibling draws on top
      {{25, 225}, "Child", ""},   // children draw over their parent
      {{150, 250}, "Parent", ""},
      {{350, 250}, "Under", "Under"},    // the glass lets it through
      {{50, 450}, "Off", ""},            // a disabled button takes the press but does not click
      {{250, 450}, "Titled", "Titled"},  // its caption takes no hits
      {{450, 450}, "", ""},              // an inactive element takes nothing
      {{50, 650}, "Big", ""},
      {{150, 650}, "", ""},  // the part of Big outside the mask is not there
      {{500, 900}, "", ""},
      // A rectangle holds its near edges, not its far ones.
      {{300, 850}, "EdgeRight", "EdgeRight"},
      {{450, 800}, "EdgeHigh", "EdgeHigh"},
      {{200, 850}, "EdgeLeft", "EdgeLeft"},
      {{450, 700}, "EdgeLow", "EdgeLow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("at ") + std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
    const std::map<std::string, int> before = clicks;
    Play(ScriptedInput{}.Down(0, Pixel(c.at)).Up(1, Pixel(c.at)), 1);
    EXPECT_EQ(Hit(), c.hit);
    const bool gameHas = std::string(c.hit).empty();
    EXPECT_EQ(Input::GetMouseButtonDown(0), gameHas);
    EXPECT_EQ(Input::GetMouseButton(0), gameHas);
    EXPECT_TRUE(Input::GetRawMouseButtonDown(0));
    RunFrames(1);
    EXPECT_EQ(Input::GetMouseButtonUp(0), gameHas);
    for (const auto& [name, count] : clicks) {
      EXPECT_EQ(count - before.at(name), name == c.click ? 1 : 0) << name;
    }
  }
}

TEST_F(RoutingTest, AButtonClicksOnlyWhenReleasedOverItAndTintsItsState) {
  int clicks = 0;
  Transform& main = MakeCanvas("Main").transform();
  Button& button = MakeButton("Buy", main, {100, 100}, {100, 100}, &clicks);
  Graphic& image = *button.targetGraphic();
  image.SetColor({0, 1, 0, 1});
  EXPECT_EQ(image.tint(), button.normalColor());

  // Pressed, slid off (normal look), back on (pressed look), released on: one click.
  Play(ScriptedInput{}
           .Down(0, Pixel({150, 150}))
           .Move(1, Pixel({400, 400}))
           .Move(2, Pixel({120, 180}))
           .Up(3, Pixel({120, 180})),
       1);
  EXPECT_EQ(image.tint(), button.pressedColor());
  EXPECT_EQ(image.color(), Color(0, 1, 0, 1)) << "the tint leaves the authored colour alone";
  RunFrames(1);
  EXPECT_EQ(image.tint(), button.normalColor());
  RunFrames(1);
  EXPECT_EQ(image.tint(), button.pressedColor());
  RunFrames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(image.tint(), button.normalColor());

  // Released off it: no click. Pressed elsewhere and released on it: no click either.
  Play(ScriptedInput{}.Down(0, Pixel({150, 150})).Up(1, Pixel({400, 400})), 2);
  Play(ScriptedInput{}.Down(0, Pixel({400, 400})).Up(1, Pixel({150, 150})), 2);
  EXPECT_EQ(clicks, 1);

  button.SetInteractable(false);
  EXPECT_EQ(image.tint(), button.disabledColor());
  EXPECT_EQ(image.drawnColor().a, button.disabledColor().a);
}

TEST_F(RoutingTest, TriggersHearDownAndUpAndAThrowingListenerIsContained) {
  Transform& main = MakeCanvas("Main").transform();
  Image& hold = Panel("Hold", main, {100, 100}, {100, 100});
  std::string heard;
  hold.object().AddComponent<PointerDownTrigger>().AddListener([&] {
    heard += "down ";
    throw std::runtime_error("broken listener");
  });
  hold.object().AddComponent<PointerUpTrigger>().AddListener([&] { heard += "up"; });
  Play(ScriptedInput{}.Down(0, Pixel({150, 150})).Up(2, Pixel({500, 900})), 1);
  EXPECT_EQ(heard, "down ");
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "broken listener"));
  EXPECT_TRUE(Input::GetRawMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  RunFrames(2);
  EXPECT_EQ(heard, "down up") << "the up goes to the pressed element wherever the pointer is";
}

TEST_F(RoutingTest, AfterAResizePressesFindTheElementsWhereTheyNowAre) {
  int clicks = 0;
  Transform& main = MakeCanvas("Main").transform();
  // Kept 20 units in from the lower-right corner.
  Button& corner = MakeButton("Corner", main, {0, 0}, {80, 80}, &clicks);
  auto* rt = corner.GetComponent<RectTransform>();
  rt->SetAnchorMin({1, 0});
  rt->SetAnchorMax({1, 0});
  rt->SetPivot({1, 0});
  rt->SetAnchoredPosition({-20, 20});
  // 1080 px wide, 2 px a unit: x from 880 to 1040, y from 40 to 200.
  Play(ScriptedInput{}.Down(0, {960, 120}).Up(1, {960, 120}), 2);
  EXPECT_EQ(clicks, 1);

  // Resized and pressed in the same frame: 720 px wide, 4/3 px a unit, x from 586.7 to 693.3.
  InputEvent resize{InputEventType::ScreenResized, 0, {720, 1280}, {}, ""};
  Play(ScriptedInput{}.Add(resize).Down(0, {960, 120}).Up(0, {960, 120}), 1);
  EXPECT_EQ(clicks, 1) << "the old place is off the screen now";
  EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the game has that press";
  Play(ScriptedInput{}.Down(0, {640, 80}).Up(1, {640, 80}), 2);
  EXPECT_EQ(clicks, 2);
  Play(ScriptedInput{}.Down(0, {590, 130}).Up(1, {590, 130}), 2);
  EXPECT_EQ(clicks, 3) << "near its new corner";
}

}  // namespace
