// Slider: the value stays in its range, and every change, by the user or by code, notifies the
// listeners and the authored event once; no change, no notification.
#include "platform/ui/slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/type_registry.h"
#include "platform/ui/rect_transform.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Counts the authored calls it receives.
class ChangeCounter : public Component {
 public:
  int calls = 0;
  void Count() { ++calls; }
  // Makes `Count` known by name, which is how the authored call in the test below refers to it.
  void Describe(Fields& f) override { f.Method("Count", &ChangeCounter::Count); }
};

// Every test gets a new slider with a listener already attached, so `heard` holds each notified
// value in order from the first change on.
class SliderTest : public testing_support::EngineFixture {
 protected:
  SliderTest() {
    TypeRegistry::Get().RegisterComponent<ChangeCounter>("SliderTestChangeCounter");
    slider.AddListener([this](float v) { heard.push_back(v); });
  }
  // The scene creates and holds the slider; the fixture only refers to it. Both members are set up
  // before the constructor body runs, so the listener added there can use them.
  Slider& slider = scene().CreateObject("Slider").AddComponent<Slider>();
  std::vector<float> heard;
};

// The whole history is compared after each step, so a missing, extra or repeated notification
// shows up at the step that caused it. After all the rows it is 0.25, 1, 0: setting 3 is heard as
// the clamped 1, not as 3.
TEST_F(SliderTest, CodeChangesNotifyWithTheStoredValue) {
  struct Step {
    float set;
    float value;  // what the slider holds after it
    bool notifies;
  };
  // Range 0..1, starting at 0.
  const Step steps[] = {
      {0.25f, 0.25f, true},
      {0.25f, 0.25f, false},                                   // unchanged
      {3.0f, 1.0f, true},                                      // clamped to max
      {7.0f, 1.0f, false},                                     // clamps to the same value again
      {-1.0f, 0.0f, true},                                     // clamped to min
      {std::numeric_limits<float>::quiet_NaN(), 0.0f, false},  // ignored
  };
  std::vector<float> expected;
  for (const Step& s : steps) {
    slider.SetValue(s.set);
    EXPECT_FLOAT_EQ(slider.value(), s.value) << "after setting " << s.set;
    if (s.notifies) expected.push_back(s.value);
    EXPECT_EQ(heard, expected) << "after setting " << s.set;
  }
}

TEST_F(SliderTest, EveryListenerAndTheAuthoredEventHearEachChange) {
  auto& counter = scene().CreateObject("Counter").AddComponent<ChangeCounter>();
  // The authored call names its target object and method and passes no arguments, unlike the
  // listeners, which receive the value.
  slider.onValueChanged().AddCall({Ref<Object>(&counter), "Count", {}});
  int second = 0;
  slider.AddListener([&](float) { ++second; });

  slider.SetValue(0.5f);
  slider.SetValue(0.5f);
  slider.SetValue(0.75f);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(counter.calls, 2);

  // The value has to differ from the current 0.75, otherwise the silence would only show that
  // nothing changed.
  slider.SetValueWithoutNotify(0.1f);
  EXPECT_FLOAT_EQ(slider.value(), 0.1f);
  EXPECT_EQ(heard.size(), 2u) << "a quiet set notifies no one";
  EXPECT_EQ(counter.calls, 2);
}

// Each setter applies the new rule to the value already held and notifies only if that changes it:
// 7.6 rounds to 8, then a maximum of 5 cuts it to 5.
TEST_F(SliderTest, RangeAndWholeNumbersReshapeTheValue) {
  slider.SetMaxValue(10);
  slider.SetValue(7.6f);
  slider.SetWholeNumbers(true);
  EXPECT_FLOAT_EQ(slider.value(), 8.0f) << "switching to whole numbers rounds";
  slider.SetMaxValue(5);
  EXPECT_FLOAT_EQ(slider.value(), 5.0f) << "a smaller range pulls the value in";
  // With a range of 6..5 no value fits both ends. The maximum wins, so the value stays 5 and
  // nothing is added to `heard`.
  slider.SetMinValue(6);
  EXPECT_FLOAT_EQ(slider.value(), 5.0f) << "a reversed range settles on the max";
  EXPECT_EQ(heard, (std::vector<float>{7.6f, 8.0f, 5.0f}));

  // Restores a proper range first. Half of 0..4 is 2, already a whole number, so rounding does not
  // disturb the normalized value read back.
  slider.SetMinValue(0);
  slider.SetMaxValue(4);
  slider.SetNormalizedValue(0.5f);
  EXPECT_FLOAT_EQ(slider.value(), 2.0f);
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.5f);
}

// The outer listener adds another one on every change. The second change runs the one added by the
// first, while the one it adds itself has to wait, so `late` is 1 and not 2.
TEST_F(SliderTest, ListenersMayAddListenersWhileNotified) {
  int late = 0;
  slider.AddListener([&](float) { slider.AddListener([&](float) { ++late; }); });
  slider.SetValue(0.5f);
  EXPECT_EQ(late, 0) << "a listener added during a notification hears the next change";
  slider.SetValue(0.6f);
  EXPECT_EQ(late, 1);
}

// Only the x anchors follow the value: the fill spans from 0 to the normalized value, and both of
// the handle's x anchors sit on it. The y anchors keep what was set.
TEST_F(SliderTest, FillAndHandleFollowTheValueHoweverItChanges) {
  slider.SetMinValue(-1.0f);
  slider.SetValueWithoutNotify(0.0f);  // halfway along the range -1..1
  auto& fill = scene().CreateObject("Fill").AddComponent<RectTransform>();
  // Starts away from 0, so the check after linking proves that the slider resets the fill's left
  // edge.
  fill.SetAnchorMin({0.3f, 0.0f});
  fill.SetAnchorMax({1.0f, 1.0f});
  auto& handle = scene().CreateObject("Handle").AddComponent<RectTransform>();
  handle.SetAnchorMin({1.0f, 0.5f});
  handle.SetAnchorMax({1.0f, 0.5f});
  slider.SetFillRect(&fill);
  slider.SetHandleRect(&handle);
  EXPECT_EQ(fill.anchorMin(), glm::vec2(0.0f, 0.0f)) << "placed when linked";
  EXPECT_EQ(fill.anchorMax(), glm::vec2(0.5f, 1.0f));
  EXPECT_EQ(handle.anchorMin(), glm::vec2(0.5f, 0.5f));
  EXPECT_EQ(handle.anchorMax(), glm::vec2(0.5f, 0.5f));

  // The bottom of -1..1 normalizes to 0, which leaves the fill with no width and puts the handle
  // at the left end.
  slider.SetValue(-1.0f);
  EXPECT_EQ(fill.anchorMax(), glm::vec2(0.0f, 1.0f));
  EXPECT_EQ(handle.anchorMin().x, 0.0f);
  slider.SetValueWithoutNotify(1.0f);
  EXPECT_EQ(fill.anchorMax(), glm::vec2(1.0f, 1.0f)) << "a quiet change moves them too";
  EXPECT_EQ(handle.anchorMax().x, 1.0f);
  slider.SetMinValue(0.0f);  // still 1 of 0..1
  EXPECT_EQ(handle.anchorMax().x, 1.0f);
}

}  // namespace
