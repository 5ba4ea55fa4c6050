// A damage number floating off a punched gate leaves the gate's amount readable: it starts above
// the gate's texts and drifts away from them, never across the amount.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "level_run_fixture.h"
#include "levelflow/message_manager.h"
#include "platform/ui/text_label.h"
#include "targets/door_behaviour.h"

namespace {

class DamageNumberPlaceTest : public levelflow_testing::LevelRunFixture {};

// A number's glyphs reach about this far below its centre; the amount's reach as far above.
constexpr float kTextHalfHeights = 0.8f;
// A gate is this wide; a number over its width is in front of its texts.
constexpr float kGateHalfWidth = 1.3f;

TEST_F(DamageNumberPlaceTest, NumbersOffAPunchedGateStayClearOfItsAmount) {
  ASSERT_TRUE(Open(1));
  std::vector<DoorBehaviour*> gates;
  scene().componentIndex().Collect(gates);
  ASSERT_FALSE(gates.empty());
  Tap();
  int numbersOverGates = 0;
  Play(40.0f, [&] {
    platform::Transform* holder =
        MessageManager::Instance ? MessageManager::Instance->textHolder.get() : nullptr;
    if (!holder) return;
    std::vector<platform::TextLabel*> labels;
    scene().componentIndex().Collect(labels);
    for (platform::TextLabel* label : labels) {
      if (label->transform().parent() != holder || label->text().empty()) continue;
      const glm::vec3 at = label->transform().position();
      for (DoorBehaviour* gate : gates) {
        if (!gate->amountText) continue;
        const glm::vec3 amount = gate->amountText->transform().position();
        if (std::abs(at.z - amount.z) > 1.5f || std::abs(at.x - amount.x) > kGateHalfWidth)
          continue;
        ++numbersOverGates;
        EXPECT_GT(at.y - amount.y, kTextHalfHeights)
            << "\"" << label->text() << "\" at y " << at.y << " covers the amount \""
            << gate->amountText->text() << "\" at y " << amount.y;
      }
    }
  });
  EXPECT_GT(numbersOverGates, 0) << "the run punched no gate";
}

}  // namespace
