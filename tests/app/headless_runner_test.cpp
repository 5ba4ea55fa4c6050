// Headless runs of the demo scene: the same seed gives the same end state.
#include "app/headless_runner.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/app_types.h"
#include "platform/services/random.h"
#include "support/engine_fixture.h"

namespace {

// Seeds the generator before the engine exists, so any random draw made while the scene loads also
// follows the seed. Each call builds its own engine, leaving only process-wide state to carry over
// from the previous run.
std::string RunWithSeed(uint64_t seed) {
  platform::Random::Seed(seed);
  platform::Engine engine(testing_support::AssetsDir());
  engine.LoadSceneImmediate(testing_support::BuildIndexOf(engine, "scenes/demo.json"));
  return app::HeadlessRunner::Run(engine, 300).Line();
}

class HeadlessRunnerTest : public testing_support::EngineFixture {
 protected:
  HeadlessRunnerTest() { app::RegisterAppTypes(); }
};

TEST_F(HeadlessRunnerTest, SameSeedSameHash) {
  std::string a = RunWithSeed(7);
  std::string b = RunWithSeed(7);
  std::string c = RunWithSeed(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c) << "the demo swerves by random amounts, so another seed ends elsewhere";
  // 300 frames at 1/60 s each add up to 5.000 seconds.
  EXPECT_NE(a.find("frames=300 seconds=5.000"), std::string::npos) << a;
}

}  // namespace
