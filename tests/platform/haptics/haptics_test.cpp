// Haptics: the switch decides what reaches the backend; the recorder keeps what it was asked; the
// controller rumble with no controller feels nothing and fails nothing.
#include "platform/haptics/haptics.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/haptics/recording_haptics.h"
#include "platform/sdl/sdl_rumble_haptics.h"
#include "support/engine_fixture.h"

namespace {

using platform::HapticKind;
using platform::Haptics;

class HapticsTest : public testing_support::EngineFixture {
 protected:
  const std::vector<HapticKind>& recorded() { return Haptics::Current()->backend().performed(); }
};

TEST_F(HapticsTest, TheSwitchGatesWhatTheBackendIsAsked) {
  ASSERT_NE(Haptics::Current(), nullptr) << "the wiring gives every engine haptics";
  EXPECT_TRUE(Haptics::HapticsEnabled()) << "on for a new engine";

  Haptics::SelectionTick();
  Haptics::SoftImpact();
  Haptics::RigidImpact();
  EXPECT_EQ(recorded(), (std::vector<HapticKind>{HapticKind::SelectionTick, HapticKind::SoftImpact,
                                                 HapticKind::RigidImpact}));

  Haptics::SetHapticsEnabled(false);
  Haptics::SelectionTick();
  Haptics::SoftImpact();
  Haptics::RigidImpact();
  EXPECT_EQ(recorded().size(), 3u) << "switched off, nothing is felt or recorded as felt";

  // The game's toggle: the tick after switching on is felt, the one after switching off is not.
  Haptics::SetHapticsEnabled(true);
  Haptics::SelectionTick();
  Haptics::SetHapticsEnabled(false);
  Haptics::SelectionTick();
  EXPECT_EQ(recorded().size(), 4u);
  EXPECT_EQ(recorded().back(), HapticKind::SelectionTick);
}

TEST_F(HapticsTest, WithNoEngineHapticsTheFrontDoorsDoNothing) {
  engine.reset();
  EXPECT_EQ(Haptics::Current(), nullptr);
  Haptics::SoftImpact();  // no crash, no effect
  EXPECT_FALSE(Haptics::HapticsEnabled());
}

TEST(SdlRumbleHapticsTest, WithoutAControllerRecordsButFeelsNothing) {
  platform::SdlRumbleHaptics rumble;
  rumble.Perform(HapticKind::SoftImpact);
  rumble.Perform(HapticKind::RigidImpact);
  EXPECT_EQ(rumble.performed(),
            (std::vector<HapticKind>{HapticKind::SoftImpact, HapticKind::RigidImpact}));
  EXPECT_FALSE(rumble.hasController()) << "this machine has no game controller";
  EXPECT_EQ(rumble.rumblesStarted(), 0);
}

}  // namespace
