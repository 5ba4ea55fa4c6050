// Systems: phase order, order within a phase, and isolation of a system that throws.
#include "platform/core/engine_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/services/log.h"
#include "support/core_fixture.h"
#include "support/scratch_dir.h"

using namespace platform;

namespace {

// Records which system is called in which phase, so a test can compare the whole sequence. The
// PhaseRecorder hooks pass their phase to Record, which appends "name.phase" here and then throws
// if that phase is flagged. The recorders share this one list because the order between systems is
// what counts, so it has to be cleared before each part that is checked.
std::vector<std::string> gTrace;

class PhaseRecorder : public EngineSystem {
 public:
  PhaseRecorder(std::string name, int order) : name_(std::move(name)), order_(order) {}
  std::string_view systemName() const override { return name_; }
  int order() const override { return order_; }
  void SampleInput() override { Record(Phase::Input); }
  void InterfaceEvents() override { Record(Phase::InterfaceEvents); }
  void StepPhysics(float) override { Record(Phase::PhysicsStep); }
  void Animate() override { Record(Phase::Animate); }
  void Layout() override { Record(Phase::Layout); }
  void Render() override { Record(Phase::Render); }
  void EndOfFrame() override { Record(Phase::EndOfFrame); }
  void OnLevelUnloaded() override { Record(Phase::LevelUnloaded); }
  void OnLevelLoaded() override { Record(Phase::LevelLoaded); }
  // Indexed by the value of Phase, one flag for each of the nine recorded phases; a larger enum
  // value would need a larger array.
  bool throwIn[9] = {};

 private:
  void Record(Phase p) {
    // Written before the throw, so even a failing call leaves its entry.
    gTrace.push_back(name_ + "." + std::string(PhaseName(p)));
    if (throwIn[static_cast<int>(p)]) throw std::runtime_error("broken");
  }
  std::string name_;
  int order_;
};

class EngineSystemTest : public testing_support::CoreFixture {
 protected:
  EngineSystemTest() { gTrace.clear(); }
};

TEST_F(EngineSystemTest, PhasesRunInFrameOrderAndSystemsByOrderWithinEach) {
  // Assets of one empty level: the game's own levels need the game's types.
  const testing_support::ScratchDir assets("engine_system");
  std::filesystem::create_directories(assets.path() / "scenes");
  std::ofstream(assets.path() / "scenes" / "build.json") << R"(["scenes/empty.json"])";
  std::ofstream(assets.path() / "scenes" / "empty.json") << R"({"objects": []})";
  engine.reset();
  engine = std::make_unique<Engine>(assets.path());
  // The system with the highest order is added first, so running them simply as added would fail
  // the comparison.
  engine->AddSystem(std::make_unique<PhaseRecorder>("late", 500));
  engine->AddSystem(std::make_unique<PhaseRecorder>("early", 100));
  engine->AddSystem(std::make_unique<PhaseRecorder>("early2", 100));  // same order: as added
  engine->Frame(0.021f);                                              // one physics step
  std::vector<std::string> expected;
  // Phases form the outer loop: the three systems finish one phase before any starts the next,
  // giving early.Input, early2.Input, late.Input, early.InterfaceEvents and so on, 21 entries in
  // all.
  for (const char* phase :
       {"Input", "InterfaceEvents", "PhysicsStep", "Animate", "Layout", "Render", "EndOfFrame"}) {
    for (const char* s : {"early", "early2", "late"})
      expected.push_back(std::string(s) + "." + phase);
  }
  EXPECT_EQ(gTrace, expected);

  gTrace.clear();
  engine->LoadSceneImmediate(0);  // the one scene of a core-only build list
  EXPECT_EQ(gTrace, (std::vector<std::string>{"early.LevelUnloaded", "early2.LevelUnloaded",
                                              "late.LevelUnloaded", "early.LevelLoaded",
                                              "early2.LevelLoaded", "late.LevelLoaded"}));
}

TEST_F(EngineSystemTest, AThrowingSystemIsLoggedAndEveryoneElseAndTheFrameEndGoOn) {
  // The two level phases are left out because a frame without a scene load does not reach them.
  for (Phase p : {Phase::Input, Phase::InterfaceEvents, Phase::PhysicsStep, Phase::Animate,
                  Phase::Layout, Phase::Render, Phase::EndOfFrame}) {
    auto broken = std::make_unique<PhaseRecorder>("broken", 100);
    // Set before the move below, after which the engine owns the recorder and this pointer is
    // null.
    broken->throwIn[static_cast<int>(p)] = true;
    Engine e(testing_support::AssetsDir());
    e.AddSystem(std::move(broken));
    e.AddSystem(std::make_unique<PhaseRecorder>("next", 200));
    // A Ref tests false once its object is gone, so it can still be asked after the frame, when a
    // plain reference would dangle.
    Ref<SceneObject> doomed = &e.scene().CreateObject("Doomed");
    e.scene().Destroy(*doomed);
    Log::ClearCaptured();
    gTrace.clear();
    e.Frame(0.021f);
    const std::string what = std::string(PhaseName(p));
    // Order 200 puts next behind broken in the same phase, so a count of 1 shows it was neither
    // skipped nor run again.
    EXPECT_EQ(std::count(gTrace.begin(), gTrace.end(), "next." + what), 1) << what;
    EXPECT_EQ(gTrace.back(), "next.EndOfFrame") << what;
    EXPECT_FALSE(doomed) << what << ": deferred destruction still ran";
    EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "broken threw in phase " + what)) << what;
  }
}

}  // namespace
