// Every stat gate of the shipped levels reads as what it gives: no amount or per-punch step is
// shown as nothing ("+0", "-0", "0"), which a fractional value rounded for display would be.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_run_fixture.h"
#include "platform/ui/text_label.h"
#include "targets/door_behaviour.h"

namespace {

class GateTextsTest : public levelflow_testing::LevelRunFixture {};

bool ReadsAsNothing(const std::string& text) {
  return text == "0" || text == "+0" || text == "-0" || text == "−0" || text == "+0.0" ||
         text == "-0.0";
}

TEST_F(GateTextsTest, NoGateOfAShippedLevelShowsNothing) {
  for (int level = 1; level <= levelflow_testing::kGameLevels; ++level) {
    ASSERT_TRUE(Open(level)) << level;
    RunFrames(1);
    std::vector<DoorBehaviour*> gates;
    scene().componentIndex().Collect(gates);
    EXPECT_FALSE(gates.empty()) << "level " << level;
    for (DoorBehaviour* gate : gates) {
      for (const auto& label : {gate->amountText, gate->offsetText}) {
        if (!label) continue;
        EXPECT_FALSE(ReadsAsNothing(label->text()))
            << "level " << level << ": gate " << gate->object().name() << " at z "
            << gate->transform().position().z << " shows \"" << label->text() << "\" (value "
            << gate->value << ", step " << gate->upgradeStep << ")";
      }
    }
  }
}

}  // namespace
