// ScriptedInput as text: every event kind survives a round trip with its floats exact, and bad
// text is refused with the place of the fault.
#include "platform/input/scripted_input.h"

#include <gtest/gtest.h>

#include "platform/core/load_error.h"

using namespace platform;

namespace {

TEST(ScriptedInputTest, TextRoundTripsEveryEventExactly) {
  ScriptedInput script;
  // These floats are hard to write as text: 0.1 and 1/3 have no exact binary form, 1e-7 is tiny,
  // and 3.0e38 lies just below the largest float, about 3.4e38.
  script.Move(0, {0.1f, 1.0f / 3.0f})
      .Down(0, {1e-7f, 12345.678f})
      .Up(7, {-0.0f, 3.0e38f})
      .Key(9, "Space", true)
      .Key(12, "Space", false);
  // Every kind gets the same position and axes, whether or not it has a use for them, so the text
  // must keep these fields for all five.
  for (InputEventType type :
       {InputEventType::PointerAxes, InputEventType::FocusLost, InputEventType::FocusGained,
        InputEventType::ScreenResized, InputEventType::Quit}) {
    script.Add({type, 20, {540, 960}, {0.7f, -1.0f}, ""});
  }
  const std::string text = script.ToJson();
  EXPECT_EQ(ScriptedInput::FromJson(text, "s.json"), script);
  // The comma is part of the check. Written as a double, 0.1f would come out as
  // 0.10000000149011612, and "0.1," would not be found.
  EXPECT_NE(text.find("0.1,"), std::string::npos) << "shortest float text:\n" << text;
  EXPECT_EQ(text.find("\"key\": \"\""), std::string::npos) << "defaults are left out";
}

TEST(ScriptedInputTest, BadTextIsRefusedWithItsPlace) {
  // `pointer` is the JSON Pointer expected in the error; the empty one means the whole document.
  struct Case {
    const char* text;
    const char* pointer;
  };
  // A missing field is reported at the path it would have had, as with `/events/0/type`. An
  // unknown key is refused under its own name. 1e300 fits a double but not a float. The case with
  // two events proves the index is that of the faulty one.
  const Case cases[] = {
      {R"([])", ""},
      {R"({"events": 3})", "/events"},
      {R"({"event": []})", "/event"},
      {R"({"events": [7]})", "/events/0"},
      {R"({"events": [{"frame": 0}]})", "/events/0/type"},
      {R"({"events": [{"frame": 0, "type": "Tap"}]})", "/events/0/type"},
      {R"({"events": [{"frame": -1, "type": "Quit"}]})", "/events/0/frame"},
      {R"({"events": [{"frame": 1.5, "type": "Quit"}]})", "/events/0/frame"},
      {R"({"events": [{"type": "Quit", "frame": 0}, {"type": "Quit", "frame": 0,
                       "position": [1, 2, 3]}]})",
       "/events/1/position"},
      {R"({"events": [{"frame": 0, "type": "PointerDown", "position": [1e300, 0]}]})",
       "/events/0/position"},
      {R"({"events": [{"frame": 0, "type": "KeyDown", "key": 4}]})", "/events/0/key"},
      {R"({"events": [{"frame": 0, "type": "KeyDown", "button": 1}]})", "/events/0/button"},
  };
  for (const Case& c : cases) {
    // A plain try block, since the error's file and pointer are checked as well as its type. A
    // wrongly accepted text is recorded as a failure and the loop goes on to the next case.
    try {
      ScriptedInput::FromJson(c.text, "bad.json");
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const LoadError& e) {
      EXPECT_EQ(e.file(), "bad.json");
      EXPECT_EQ(e.pointer(), c.pointer) << c.text << "\n" << e.what();
    }
  }
  EXPECT_THROW(ScriptedInput::FromJson("{\"events\": [", "cut.json"), LoadError);
}

}  // namespace
