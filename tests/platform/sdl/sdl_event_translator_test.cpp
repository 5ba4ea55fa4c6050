// SDL events become the game's input events: positions in drawable pixels from the lower-left
// corner, the first touch as the pointer (and no doubled taps from SDL's mouse emulation), key
// names as the game spells them, the controller's stick and A button, focus, resize and quit.
#include "platform/sdl/sdl_event_translator.h"

#include <gtest/gtest.h>

#include <vector>

using platform::InputEvent;
using platform::InputEventType;
using platform::SdlEventTranslator;

namespace {

// Builds a mouse event by hand. SDL_Event is a union and motion and button events are laid out
// differently, so the fields are filled to match the type. The button is the left one unless a
// test changes it afterwards.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
  }
  return e;
}

// SDL gives touch positions as fractions of the window, 0 to 1 from the upper left, and not in
// window units as for the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

class SdlEventTranslatorTest : public ::testing::Test {
 protected:
  // A high-DPI window: two drawable pixels per window unit.
  SdlEventTranslatorTest() { t.SetSizes({540, 960}, {1080, 1920}); }
  // Each test gets a fresh translator, so a held finger or a remembered pointer position does not
  // carry over to the next.
  SdlEventTranslator t;
};

TEST_F(SdlEventTranslatorTest, MousePositionsAreDrawablePixelsFromTheLowerLeft) {
  auto down = t.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 10, 60));
  ASSERT_TRUE(down);
  EXPECT_EQ(down->type, InputEventType::PointerDown);
  // Scaled by two, (10, 60) becomes (20, 120) from the top; counted from the bottom, y is 1920 -
  // 120 = 1800.
  EXPECT_EQ(down->position, glm::vec2(20, 1800));
  // The upper right corner of the window. It maps to the full drawable size, and y = 960 below
  // maps to exactly 0, so the flip uses the whole height and not the height less one.
  auto move = t.Translate(Mouse(SDL_MOUSEMOTION, 540, 0));
  ASSERT_TRUE(move);
  EXPECT_EQ(move->type, InputEventType::PointerMove);
  EXPECT_EQ(move->position, glm::vec2(1080, 1920));
  EXPECT_EQ(t.Translate(Mouse(SDL_MOUSEBUTTONUP, 0, 960))->position, glm::vec2(0, 0));

  SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 1, 1);
  right.button.button = SDL_BUTTON_RIGHT;
  EXPECT_FALSE(t.Translate(right)) << "only the primary button is the pointer";
}

TEST_F(SdlEventTranslatorTest, TheFirstTouchIsThePointerAndMadeUpMouseEventsAreDropped) {
  auto down = t.Translate(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
  ASSERT_TRUE(down);
  EXPECT_EQ(down->type, InputEventType::PointerDown);
  // A quarter of 1080 is 270, and a quarter down from the top leaves three quarters of 1920, which
  // is 1440.
  EXPECT_EQ(down->position, glm::vec2(270, 1440));
  // Finger 7 is still down and owns the pointer. Letting finger 8 in would make the pointer leap
  // between the two.
  EXPECT_FALSE(t.Translate(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f))) << "a second finger";
  // SDL marks the mouse events it makes from touches with this id. The finger event has already
  // been translated, so accepting these would press twice for one tap.
  EXPECT_FALSE(t.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID)));
  EXPECT_FALSE(t.Translate(Mouse(SDL_MOUSEMOTION, 5, 5, SDL_TOUCH_MOUSEID)));
  EXPECT_EQ(t.Translate(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f))->type,
            InputEventType::PointerMove);
  // The finger that went down must also be the one that releases the pointer; this frees it for
  // the next touch.
  EXPECT_EQ(t.Translate(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f))->type, InputEventType::PointerUp);
  // With the first finger lifted, the next touch takes over.
  EXPECT_TRUE(t.Translate(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f)));
}

TEST_F(SdlEventTranslatorTest, KeysGoByTheGamesNamesAndRepeatsAreDropped) {
  // SDL's key codes for letters are the lower-case characters, while the names here are in
  // capitals.
  const std::vector<std::pair<SDL_Keycode, const char*>> keys = {
      {SDLK_ESCAPE, "Escape"}, {SDLK_SPACE, "Space"}, {SDLK_c, "C"},
      {SDLK_f, "F"},           {SDLK_a, "A"},         {SDLK_7, "7"}};
  for (auto [key, name] : keys) {
    auto e = t.Translate(Key(SDL_KEYDOWN, key));
    ASSERT_TRUE(e) << name;
    EXPECT_EQ(e->type, InputEventType::KeyDown);
    EXPECT_EQ(e->key, name);
    EXPECT_EQ(t.Translate(Key(SDL_KEYUP, key))->type, InputEventType::KeyUp);
  }
  // A held key sends further key-down events with the repeat flag set; passing them on would make
  // one long press look like many.
  EXPECT_FALSE(t.Translate(Key(SDL_KEYDOWN, SDLK_SPACE, true)));
}

TEST_F(SdlEventTranslatorTest, TheControllerStickAndAButtonDriveThePointer) {
  // StickAxes is static and takes plain axis values, so it needs no window sizes. Both values are
  // too small to count, and a resting stick that is slightly off centre gives no event.
  EXPECT_FALSE(SdlEventTranslator::StickAxes(0.1f, -0.1f)) << "inside the dead zone";
  // SDL's stick axis is negative upwards, so y changes sign. The 0.5 comes through unchanged,
  // which shows that values beyond the dead zone are not rescaled.
  auto axes = SdlEventTranslator::StickAxes(0.5f, -1.0f);
  ASSERT_TRUE(axes);
  EXPECT_EQ(axes->type, InputEventType::PointerAxes);
  EXPECT_EQ(axes->axes, glm::vec2(0.5f, 1.0f)) << "stick up is +y";

  // Only the side effect is wanted: the translator remembers (200, 1920 - 200) = (200, 1720). A
  // button event carries no position, so the press below has to use this one.
  t.Translate(Mouse(SDL_MOUSEMOTION, 100, 100));
  SDL_Event a{};
  a.type = SDL_CONTROLLERBUTTONDOWN;
  a.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  auto press = t.Translate(a);
  ASSERT_TRUE(press);
  EXPECT_EQ(press->type, InputEventType::PointerDown);
  EXPECT_EQ(press->position, glm::vec2(200, 1720)) << "where the pointer last was";
  a.cbutton.button = SDL_CONTROLLER_BUTTON_B;
  // Other buttons give no event, even though the pointer position is known.
  EXPECT_FALSE(t.Translate(a));
}

TEST_F(SdlEventTranslatorTest, WindowEventsBecomeFocusResizeAndQuit) {
  // One event is reused throughout; its kind is chosen by window.event, as SDL gives all window
  // changes the same outer type.
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_EQ(t.Translate(w)->type, InputEventType::FocusLost);
  w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  EXPECT_EQ(t.Translate(w)->type, InputEventType::FocusGained);
  // The sizes are set before the event is translated, as the event is built here without any. The
  // reported 600 by 800 therefore comes from SetSizes, and a caller has to update it first.
  t.SetSizes({600, 800}, {600, 800});
  w.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  auto resized = t.Translate(w);
  ASSERT_TRUE(resized);
  EXPECT_EQ(resized->type, InputEventType::ScreenResized);
  EXPECT_EQ(resized->position, glm::vec2(600, 800));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(t.Translate(quit)->type, InputEventType::Quit);
}

}  // namespace
