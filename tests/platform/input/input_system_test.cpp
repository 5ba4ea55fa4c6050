// Sampling through the game's front: down, held and up on the right frames, a press and release
// inside one frame, axes from pointer movement and sticks, keys, focus loss, resizes, and a
// recording that replays to the same frames.
#include "platform/input/input_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/engine_wiring.h"
#include "platform/input/input.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// What the game sees of the pointer on one frame.
struct PointerFrame {
  // The fields are filled by position, both in Pointer() and in the expected tables, so their
  // order here must match down, held, up there.
  bool down, held, up;
  bool operator==(const PointerFrame&) const = default;
};

// Lives in the same namespace as PointerFrame so that GoogleTest finds it by argument-dependent
// lookup and prints failed comparisons in words rather than raw bytes.
std::ostream& operator<<(std::ostream& os, const PointerFrame& f) {
  return os << "{down " << f.down << ", held " << f.held << ", up " << f.up << "}";
}

class InputTest : public testing_support::EngineFixture {
 protected:
  // The fixture base is built first, so the engine already exists here. The reference belongs to
  // that engine's system and dangles once a test resets the engine; the replay test therefore asks
  // the new engine for its own system.
  InputTest() : input(*engine->GetSystem<InputSystem>()) {}

  PointerFrame Pointer() const {
    return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)};
  }
  // Reads the pointer after each single frame, because the down and up edges last one frame and
  // would be missed if several frames ran together. Entry i is the state after the (i + 1)th frame
  // from now.
  std::vector<PointerFrame> PointerFrames(int frames) {
    std::vector<PointerFrame> seen;
    for (int i = 0; i < frames; ++i) {
      RunFrames(1);
      seen.push_back(Pointer());
    }
    return seen;
  }

  InputSystem& input;
};

TEST_F(InputTest, ScriptedPressReportsDownHeldAndUpOnTheirFrames) {
  // Script frames count from the call to Play, so frame 0 is the next one to run. Frame 4 holds
  // both a press and a release, the case that polling the final state alone would lose.
  input.Play(ScriptedInput{}.Down(1, {100, 200}).Up(3, {100, 200}).Down(4, {5, 5}).Up(4, {5, 5}));
  const std::vector<PointerFrame> expected = {
      {false, false, false},  // 0
      {true, true, false},    // 1: pressed
      {false, true, false},   // 2: held
      {false, false, true},   // 3: released
      {true, false, true},    // 4: pressed and released within the frame: both edges
      {false, false, false},  // 5
  };
  EXPECT_EQ(PointerFrames(6), expected);
  EXPECT_FALSE(input.playing());
  // With the script finished, the pointer keeps the place of its last event.
  EXPECT_EQ(Input::mousePosition(), glm::vec3(5, 5, 0));
  EXPECT_FALSE(Input::GetMouseButtonDown(1)) << "only the primary pointer exists";
}

TEST_F(InputTest, AxesReadPointerMovementAndSticksForOneFrame) {
  // The axes scale pixels by a tenth. On frame 1, x goes 100 to 104 to 110, which is 10 pixels and
  // reads 1.0; y goes 100 to 110 to 120, which is 20 pixels and reads 2.0.
  input.Play(ScriptedInput{}
                 .Move(0, {100, 100})
                 .Move(1, {104, 110})
                 .Move(1, {110, 120})  // two moves in a frame add up
                 .Add({.type = InputEventType::PointerAxes,
                       .frame = 2,
                       .position = {},
                       .axes = {0.5f, -0.25f},
                       .key = {}})
                 .Down(3, {300, 300}));  // a touch landing elsewhere is no movement
  RunFrames(2);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 2.0f);
  EXPECT_EQ(Input::mousePosition(), glm::vec3(110, 120, 0));
  RunFrames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.5f) << "the stick alone; last frame's move is gone";
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.25f);
  // The touch lands 190 pixels right of the last position, which would read as 19 if a press
  // counted as movement. The position still jumps to it.
  RunFrames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(Input::mousePosition(), glm::vec3(300, 300, 0));
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, KeysGoDownOnceAndUpOnTheirFrames) {
  input.Play(ScriptedInput{}.Key(0, "C", true).Key(1, "C", true).Key(2, "C", false));
  RunFrames(1);
  EXPECT_TRUE(Input::GetKeyDown("C"));
  EXPECT_TRUE(Input::GetKeyDown("c")) << "names are case-insensitive";
  EXPECT_TRUE(Input::GetKey("C"));
  EXPECT_FALSE(Input::GetKeyDown("F"));
  // Frame 1 brings a second down with no up between, as key repeat does: the edge stays off while
  // the key still reads as held.
  RunFrames(1);
  EXPECT_FALSE(Input::GetKeyDown("C")) << "a repeated down is the same press";
  EXPECT_TRUE(Input::GetKey("C"));
  RunFrames(1);
  EXPECT_TRUE(Input::GetKeyUp("C"));
  EXPECT_FALSE(Input::GetKey("C"));
}

TEST_F(InputTest, LosingFocusLetsGoOfThePointerAndKeys) {
  // No release is scripted for the pointer or the key, so the up edges seen on frame 2 can come
  // only from the loss of focus.
  input.Play(ScriptedInput{}
                 .Down(0, {10, 10})
                 .Key(0, "Space", true)
                 .Add({.type = InputEventType::FocusLost,
                       .frame = 2,
                       .position = {},
                       .axes = {},
                       .key = {}}));
  RunFrames(2);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::focusLost());
  RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetKeyUp("Space"));
  EXPECT_TRUE(Input::focusLost());
  EXPECT_FALSE(input.focused());
  RunFrames(1);
  EXPECT_FALSE(Input::focusLost()) << "only on the frame it is lost";
}

TEST_F(InputTest, LiveEventsArriveAtTheNextSamplingAndResizeTheScreen) {
  // Live events carry frame -1, since they belong to whichever sampling comes next. Both pushed
  // here are taken in by the same frame.
  input.Push({.type = InputEventType::ScreenResized,
              .frame = -1,
              .position = {720, 1280},
              .axes = {},
              .key = {}});
  input.Push({.type = InputEventType::PointerDown,
              .frame = -1,
              .position = {1, 2},
              .axes = {},
              .key = {}});
  EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "nothing before the sampling";
  RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(engine->screenWidth(), 720);
  EXPECT_EQ(engine->screenHeight(), 1280);
}

TEST_F(InputTest, ATakenPressIsHiddenFromTheGameButNotFromTheRawView) {
  input.Play(ScriptedInput{}.Down(0, {10, 10}).Up(1, {10, 10}));
  RunFrames(1);
  // Must follow the frame that samples the press, since currentPress() names the press now under
  // way. Taking it hides the down edge and the held state at once, within the same frame.
  input.TakePress(input.currentPress());  // as the interface does for a press it takes
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetRawMouseButtonDown(0));
  EXPECT_TRUE(Input::pointerTakenByInterface());
  RunFrames(1);
  EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "its release is the interface's too";
  EXPECT_TRUE(Input::GetRawMouseButtonUp(0));
}

TEST_F(InputTest, ARecordingReplaysToTheSameFrames) {
  input.StartRecording();
  // The braces fill type, frame, position, axes and key in that order. The empty second frame
  // matters: the recording has to keep the gap, or later events would replay too early.
  const std::vector<std::vector<InputEvent>> live = {
      {{InputEventType::PointerMove, -1, {3, 4}, {}, {}}},
      {},
      {{InputEventType::PointerDown, -1, {3, 4}, {}, {}},
       {InputEventType::KeyDown, -1, {}, {}, "A"}},
      {{InputEventType::PointerMove, -1, {30, 40}, {}, {}}},
      {{InputEventType::PointerUp, -1, {30, 40}, {}, {}}},
  };
  // Packs one frame into a string for easy comparison. Frame 2, for instance, gives "1101 3.000000
  // 0.000000": down, held, not up, key down, then x and no vertical movement.
  auto state = [] {
    return std::to_string(Input::GetMouseButtonDown(0)) + std::to_string(Input::GetMouseButton(0)) +
           std::to_string(Input::GetMouseButtonUp(0)) + std::to_string(Input::GetKeyDown("A")) +
           " " + std::to_string(Input::mousePosition().x) + " " +
           std::to_string(Input::GetAxis("Mouse Y"));
  };
  std::vector<std::string> first;
  for (const auto& frame : live) {
    for (const InputEvent& e : frame) input.Push(e);
    RunFrames(1);
    first.push_back(state());
  }
  const ScriptedInput recording = input.StopRecording();
  ASSERT_EQ(recording.events.size(), 5u);
  // Event 2 is the key press. It was pushed with frame -1 and comes back as 2, counted from the
  // start of recording with the empty frame included.
  EXPECT_EQ(recording.events[2].frame, 2);

  engine.reset();  // a fresh engine, as a replayed run starts
  engine = std::make_unique<Engine>(testing_support::AssetsDir());
  app::WireEngine(*engine, {.physics = false});
  // Going through JSON and back makes the test cover the saved form too, not just the events in
  // memory.
  engine->GetSystem<InputSystem>()->Play(ScriptedInput::FromJson(recording.ToJson(), "rec.json"));
  std::vector<std::string> second;
  for (size_t i = 0; i < live.size(); ++i) {
    RunFrames(1);
    second.push_back(state());
  }
  EXPECT_EQ(second, first);
}

}  // namespace
