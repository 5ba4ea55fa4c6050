// Fists by year: the fist index and the display for a year (table of cases), the Power effect
// moved to the new fist's rank on top of other effects, the arm pulse on every rise of the year
// only, the icons changed only with the fist, and the player character's authored fist table.
#include "run/fists_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "platform/core/scene_loader.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/log.h"
#include "progression/stats/stats_handler.h"
#include "support/engine_fixture.h"

using namespace platform;
using Velka::Stats::StatsHandler;

namespace {

// A table of three fists from years 0, 5 and 10, with a model and two icons each, the labels,
// the slider and a stat owner.
class FistsHandlerTest : public testing_support::EngineFixture {
 protected:
  FistsHandlerTest() {
    stats = &scene().CreateObject("Stats").AddComponent<StatsHandler>();
    SceneObject& player = scene().CreateObject("Player");
    fists = &player.AddComponent<FistsHandler>();
    for (int i = 0; i < 3; ++i) {
      SceneObject& model = scene().CreateObject("Fist" + std::to_string(i), &player.transform());
      fists->fists.emplace_back(&model);
      fists->fistData.push_back({&model, 5 * i, 0});
      fists->leftFistIcons.emplace_back(&scene().CreateObject("Left" + std::to_string(i)));
      fists->rightFistIcons.emplace_back(&scene().CreateObject("Right" + std::to_string(i)));
    }
    fists->yearText = &scene().CreateObject("Year").AddComponent<TextLabel>();
    fists->currentYearText = &scene().CreateObject("Current").AddComponent<TextLabel>();
    fists->nextYearText = &scene().CreateObject("Next").AddComponent<TextLabel>();
    fists->yearSlider = &scene().CreateObject("Slider").AddComponent<Slider>();
    fists->OnYearRaised.push_back([this] { ++pulses; });
  }

  /// Back to a level's start: year 0, no Power effect, every model and icon shown.
  void Restart() {
    fists->currentYear = 0;
    stats->SetTempEffect(StatTypes::Power, 0, true);
    for (auto* list : {&fists->fists, &fists->leftFistIcons, &fists->rightFistIcons}) {
      for (auto& o : *list) o->SetActive(true);
    }
  }

  float power() const { return stats->GetTempEffect(StatTypes::Power); }
  int shownModel() const {
    int shown = -1;
    for (size_t i = 0; i < fists->fists.size(); ++i) {
      if (fists->fists[i]->activeSelf()) {
        EXPECT_EQ(shown, -1) << "two models shown";
        shown = static_cast<int>(i);
      }
    }
    return shown;
  }
  // Indices of the shown left and right icons (-1: none, -2: more than one).
  static int ShownOf(const std::vector<Ref<SceneObject>>& icons) {
    int shown = -1;
    for (size_t i = 0; i < icons.size(); ++i) {
      if (icons[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
    }
    return shown;
  }
  std::pair<int, int> shownIcons() const {
    return {ShownOf(fists->leftFistIcons), ShownOf(fists->rightFistIcons)};
  }

  StatsHandler* stats = nullptr;
  FistsHandler* fists = nullptr;
  int pulses = 0;
};

TEST_F(FistsHandlerTest, FistIndexOfAYear) {
  const std::pair<int, int> cases[] = {{-3, 0}, {0, 0}, {4, 0},  {5, 1},
                                       {7, 1},  {9, 1}, {10, 2}, {99, 2}};
  for (auto [year, index] : cases) EXPECT_EQ(fists->FistIndex(year), index) << "year " << year;

  fists->fistData[0].year = 3;  // the first threshold above the year still wears the first fist
  EXPECT_EQ(fists->FistIndex(1), 0);
}

TEST_F(FistsHandlerTest, FirstCallShowsTheFistLabelsSliderIconsAndPowerForTheYear) {
  struct Case {
    int year;
    int index;
    const char* current;
    const char* next;
    float slider;
  };
  const Case cases[] = {
      {7, 1, "5", "10", 0.4f},
      {0, 0, "0", "5", 0.0f},
      {-3, 0, "0", "5", 0.0f},  // below the first threshold: clamped at 0
      {5, 1, "5", "10", 0.0f},
      {10, 2, "10", "10", 1.0f},  // the last fist: the next label repeats, the slider is full
      {14, 2, "10", "10", 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("year " + std::to_string(c.year));
    Restart();
    fists->SetFist(c.year, true);
    EXPECT_EQ(shownModel(), c.index);
    EXPECT_EQ(fists->yearText->text(), "年份 " + std::to_string(c.year));
    EXPECT_EQ(fists->currentYearText->text(), c.current);
    EXPECT_EQ(fists->nextYearText->text(), c.next);
    EXPECT_FLOAT_EQ(fists->yearSlider->value(), c.slider);
    EXPECT_EQ(shownIcons(), std::make_pair(c.index, std::min(c.index + 1, 2)));
    EXPECT_FLOAT_EQ(power(), static_cast<float>(c.index));
    EXPECT_EQ(fists->currentYear, c.year);
    EXPECT_EQ(pulses, 0) << "no pulse on the first call";
  }
}

TEST_F(FistsHandlerTest, AHitThatDropsTheFistMovesPowerBackAndChangesTheIconsWithoutAPulse) {
  stats->SetTempEffect(StatTypes::Power, 3, false);  // a gate's effect stays under the fist's
  fists->SetFist(10, true);
  EXPECT_FLOAT_EQ(power(), 5.0f);
  fists->SetFist(9, false);
  EXPECT_EQ(shownModel(), 1);
  EXPECT_FLOAT_EQ(power(), 4.0f);
  EXPECT_EQ(shownIcons(), std::make_pair(1, 2));
  EXPECT_FLOAT_EQ(fists->yearSlider->value(), 0.8f);
  EXPECT_EQ(pulses, 0);
}

TEST_F(FistsHandlerTest, ARiseWithinOneFistPulsesAndLeavesTheIcons) {
  fists->SetFist(6, true);
  EXPECT_FLOAT_EQ(fists->yearSlider->value(), 0.2f);
  // Icons are only touched when the fist changes: an icon switched by hand stays as it is.
  fists->leftFistIcons[0]->SetActive(true);
  fists->SetFist(8, false);
  EXPECT_EQ(pulses, 1);
  EXPECT_EQ(shownModel(), 1);
  EXPECT_TRUE(fists->leftFistIcons[0]->activeSelf());
  EXPECT_FLOAT_EQ(fists->yearSlider->value(), 0.6f);
  EXPECT_FLOAT_EQ(power(), 1.0f);

  fists->SetFist(8, false);   // the same year again: no rise
  fists->SetFist(12, false);  // a rise into the next fist
  EXPECT_EQ(pulses, 2);
  EXPECT_EQ(shownModel(), 2);
  EXPECT_EQ(shownIcons(), std::make_pair(2, 2));
  EXPECT_FLOAT_EQ(power(), 2.0f);
}

TEST_F(FistsHandlerTest, AnEmptyTableIsAnErrorAndChangesNothing) {
  fists->fistData.clear();
  fists->SetFist(7, true);
  EXPECT_EQ(fists->currentYear, 0);
  EXPECT_FLOAT_EQ(power(), 0.0f);
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "the fist table is empty"));
}

class PlayerCharacterFistsTest : public testing_support::EngineFixture {};

TEST_F(PlayerCharacterFistsTest, TheAuthoredTableHasFiveOrMoreDistinctFistsInYearOrder) {
  SceneObject& character = SceneLoader(scene()).LoadPrefab("player_character");
  FistsHandler* handler = character.GetComponent<FistsHandler>();
  ASSERT_NE(handler, nullptr);
  ASSERT_GE(handler->fistData.size(), 5u);
  ASSERT_EQ(handler->fists.size(), handler->fistData.size());
  std::set<std::pair<std::string, std::string>> looks;
  for (size_t i = 0; i < handler->fistData.size(); ++i) {
    SCOPED_TRACE("fist " + std::to_string(i));
    const FistsHandler::Fist& entry = handler->fistData[i];
    ASSERT_TRUE(entry.fist);
    EXPECT_EQ(entry.fist.get(), handler->fists[i].get()) << "the two lists name the same models";
    if (i > 0) {
      EXPECT_GT(entry.year, handler->fistData[i - 1].year);
    }
    const MeshRenderer* mesh = entry.fist->GetComponent<MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    const Color c = mesh->materials().at(0)->color;
    looks.insert(
        {mesh->mesh().name, std::to_string(c.r) + std::to_string(c.g) + std::to_string(c.b)});
  }
  EXPECT_EQ(looks.size(), handler->fistData.size()) << "every fist looks different";

  handler->SetFist(handler->fistData[3].year, true);
  for (size_t i = 0; i < handler->fists.size(); ++i) {
    EXPECT_EQ(handler->fists[i]->activeInHierarchy(), i == 3) << "fist " << i;
  }
}

TEST_F(PlayerCharacterFistsTest, TheOtherGloveWearsTheColourAndSizeOfEachFistInTurn) {
  SceneObject& character = SceneLoader(scene()).LoadPrefab("player_character");
  FistsHandler* handler = character.GetComponent<FistsHandler>();
  ASSERT_TRUE(handler && handler->leftGlove);
  const auto* glove = dynamic_cast<const MeshRenderer*>(handler->leftGlove.get());
  ASSERT_NE(glove, nullptr);
  // Down the table and back up, as a run's hits and gates move the year.
  for (size_t i : {4u, 1u, 0u, 2u, 3u}) {
    SCOPED_TRACE("fist " + std::to_string(i));
    handler->SetFist(handler->fistData[i].year, false);
    const auto* shown = handler->fistData[i].fist->GetComponent<MeshRenderer>();
    EXPECT_EQ(glove->materials().at(0)->color, shown->materials().at(0)->color);
    EXPECT_EQ(glove->mesh().name, shown->mesh().name) << "a pair of the same gloves";
    EXPECT_EQ(glove->transform().localScale(), shown->transform().localScale());
  }
}

}  // namespace
