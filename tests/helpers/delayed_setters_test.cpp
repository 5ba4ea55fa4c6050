// The delayed setters wait in real time, so they fire while the game is paused; a target
// destroyed meanwhile is skipped, and the routine ends with its owner.
#include <gtest/gtest.h>

#include <functional>

#include "helpers/behaviour_extensions.h"
#include "helpers/scene_object_extensions.h"
#include "platform/core/engine.h"
#include "support/engine_fixture.h"
#ifdef PUNCHLINE_HAS_PHYSICS
#include "helpers/rigidbody_extensions.h"
#include "platform/core/type_registry.h"
#include "platform/physics/rigidbody.h"
#endif

using namespace platform;
using namespace Velka::Helpers;

namespace {

class Owner : public Component {};
class Tile : public Component {};

class DelayedSetterTest : public testing_support::EngineFixture {
 protected:
  Owner& owner = scene().CreateObject("Owner").AddComponent<Owner>();
};

// One delayed setter: how to start it on a fresh target, and how to read the target's state.
struct Setter {
  const char* name;
  std::function<Component&(Scene&)> makeTarget;
  std::function<void(Component& target, Owner& owner)> start;
  std::function<bool(Component& target)> applied;
};

std::vector<Setter> Setters() {
  std::vector<Setter> s = {
      {"SetEnabledDelayed",
       [](Scene& sc) -> Component& { return sc.CreateObject("t").AddComponent<Tile>(); },
       [](Component& t, Owner& o) { BehaviourExtensions::SetEnabledDelayed(t, false, o, 1); },
       [](Component& t) { return !t.enabled(); }},
      {"SetActive",
       [](Scene& sc) -> Component& { return sc.CreateObject("t").AddComponent<Tile>(); },
       [](Component& t, Owner& o) { SceneObjectExtensions::SetActive(t.object(), false, o, 1); },
       [](Component& t) { return !t.object().activeSelf(); }},
  };
#ifdef PUNCHLINE_HAS_PHYSICS
  s.push_back(
      {"SetKinematic",
       [](Scene& sc) -> Component& { return sc.CreateObject("t").AddComponent<Rigidbody>(); },
       [](Component& t, Owner& o) {
         RigidbodyExtensions::SetKinematic(static_cast<Rigidbody&>(t), true, o, 1);
       },
       [](Component& t) { return static_cast<Rigidbody&>(t).isKinematic(); }});
#endif
  return s;
}

TEST_F(DelayedSetterTest, FiresAfterOneRealSecondWhileThePauseHoldsGameTime) {
  engine->SetTimeScale(0);
  for (const Setter& s : Setters()) {
    Component& target = s.makeTarget(scene());
    s.start(target, owner);
    EXPECT_FALSE(s.applied(target)) << s.name << ": not at once";
    RunFrames(59);
    EXPECT_FALSE(s.applied(target)) << s.name << ": not before a real second";
    RunFrames(1);
    EXPECT_TRUE(s.applied(target)) << s.name << ": after one real second, game time still 0";
    EXPECT_EQ(engine->clock().time(), 0.0);
  }
}

TEST_F(DelayedSetterTest, ADestroyedTargetIsSkipped) {
  for (const Setter& s : Setters()) {
    Component& target = s.makeTarget(scene());
    s.start(target, owner);
    scene().DestroyImmediate(target.object());
    RunFrames(61);  // would crash or write freed memory if the target were not checked
    EXPECT_EQ(engine->routines().runningCount(), 0u) << s.name;
  }
}

TEST_F(DelayedSetterTest, TheWaitEndsWithItsOwner) {
  for (const Setter& s : Setters()) {
    Owner& shortLived = scene().CreateObject("o").AddComponent<Owner>();
    Component& target = s.makeTarget(scene());
    s.start(target, shortLived);
    scene().DestroyImmediate(shortLived.object());
    RunFrames(61);
    EXPECT_FALSE(s.applied(target)) << s.name;
  }
}

}  // namespace

namespace {
// Test-only components, registered like every game type before any is made.
[[maybe_unused]] const bool kLocalTypesRegistered = [] {
  platform::TypeRegistry& r = platform::TypeRegistry::Get();
  r.RegisterComponent<Owner>("DelayedSettersTestOwner");
  r.RegisterComponent<Tile>("DelayedSettersTestTile");
  return true;
}();
}  // namespace
