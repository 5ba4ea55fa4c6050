// The bot's actions on the level's panels go through the panels' own controls: the close
// control's authored event hides the level-end stats, so a control that would not answer a
// player's press does not answer the bot either.
#include "autoplay/bot_action.h"

#include <gtest/gtest.h>

#include <string>

#include "levelflow/in_game_ui.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "support/engine_fixture.h"

namespace {

using autoplay::BotAction;

class BotActionTest : public testing_support::EngineFixture {
 protected:
  BotActionTest() {
    const int first = testing_support::BuildIndexOf(*engine, "scenes/level_1.json");
    EXPECT_GE(first, 0);
    engine->LoadSceneImmediate(first);
    RunFrames(1);
  }
};

TEST_F(BotActionTest, HidingTheLevelEndStatsPressesTheirCloseControl) {
  InGameUI* ui = InGameUI::GetInstance();
  ASSERT_NE(ui, nullptr);
  platform::SceneObject& panel = *ui->levelEndStats;
  platform::Button* close = panel.GetComponentInChildren<platform::Button>(true);
  ASSERT_NE(close, nullptr);
  const BotAction hide{BotAction::Kind::HideLevelEndStats, 0, 0};

  struct Case {
    const char* what;
    bool shown, interactable;
    bool hiddenAfter;
    bool refused;  // the action says it could not
  };
  const Case cases[] = {
      {"shown", true, true, true, false},
      {"shown, its control not answering", true, false, false, false},
      {"not shown", false, true, true, true},
  };
  for (const Case& c : cases) {
    panel.SetActive(c.shown);
    close->SetInteractable(c.interactable);
    const std::string said = hide.Apply();
    EXPECT_EQ(!panel.activeSelf(), c.hiddenAfter) << c.what;
    EXPECT_EQ(said.find("could not HideLevelEndStats") != std::string::npos, c.refused)
        << c.what << ": " << said;
  }
}

}  // namespace
