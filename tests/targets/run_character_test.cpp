// Finding the level's character: a level without one is asked again whenever a target asks, so a
// character that comes later, or a new engine (even one made where the last one was), is found;
// a kept one is let go once destroyed.
#include "targets/run_character.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <new>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "support/engine_fixture.h"
#include "targets/register_targets_types.h"
#include "targets/targets_fixture.h"

namespace {

using target_tests::TestCharacter;

TEST(RunCharacterTest, ALevelWithoutOneIsAskedAgainAndANewEngineAfresh) {
  RegisterTargetsTypes();
  platform::TypeRegistry::Get().RegisterComponent<TestCharacter>("TestCharacter");
  // Both engines in the same storage: the second has the first one's address.
  alignas(platform::Engine) std::byte storage[sizeof(platform::Engine)];
  auto* first = new (storage) platform::Engine(testing_support::AssetsDir());
  platform::SceneObject& track = first->scene().CreateObject("Track");
  IRunCharacter::Cache cache;
  EXPECT_EQ(IRunCharacter::Find(cache), nullptr);
  TestCharacter& late = track.AddComponent<TestCharacter>();
  EXPECT_EQ(IRunCharacter::Find(cache), &late) << "added in the same frame, on an object there";
  // The kept one is let go once it is destroyed, and the next one found.
  TestCharacter& next = first->scene().CreateObject("Next").AddComponent<TestCharacter>();
  first->scene().DestroyImmediate(late);
  EXPECT_EQ(IRunCharacter::Find(cache), &next);
  first->scene().DestroyImmediate(next);
  EXPECT_EQ(IRunCharacter::Find(cache), nullptr);
  first->~Engine();

  auto* second = new (storage) platform::Engine(testing_support::AssetsDir());
  second->scene().CreateObject("Gallery");
  IRunCharacter::Cache fresh;
  EXPECT_EQ(IRunCharacter::Find(fresh), nullptr);
  second->~Engine();

  auto* third = new (storage) platform::Engine(testing_support::AssetsDir());
  TestCharacter& hero = third->scene().CreateObject("Hero").AddComponent<TestCharacter>();
  EXPECT_EQ(IRunCharacter::Find(fresh), &hero)
      << "same address, frame and object count as the engine before it, which had none";
  third->~Engine();
}

}  // namespace
