// Authored events at run time: calls run in order, a call whose target is gone is skipped, and a
// call that throws or names no method is logged with its object and component while the next
// call still runs.
#include "platform/core/authored_event.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/services/log.h"
#include "reflection_test_types.h"
#include "support/core_fixture.h"

using namespace platform;
using namespace reflection_test;

namespace {

class AuthoredEventTest : public testing_support::CoreFixture {
 protected:
  AuthoredEventTest() { RegisterReflectionTestTypes(); }
};

TEST_F(AuthoredEventTest, RunsInOrderSkipsGoneTargetsAndSurvivesThrowingCalls) {
  SceneObject& a = scene().CreateObject("A");
  Target& t = a.AddComponent<Target>();
  SceneObject& b = scene().CreateObject("B");
  Target& gone = b.AddComponent<Target>();
  SceneObject& lamp = scene().CreateObject("Lamp");

  AuthoredEvent e;
  e.AddCall({Ref<Object>(&t), "Hit", {}});
  e.AddCall({Ref<Object>(&gone), "Hit", {}});
  e.AddCall({Ref<Object>(&t), "Boom", {}});
  e.AddCall({Ref<Object>(&t), "Nope", {}});
  e.AddCall({Ref<Object>(&t), "Add", {2}});  // too few arguments for Add
  e.AddCall({Ref<Object>(&lamp), "SetActive", {false}});
  e.AddCall({Ref<Object>(&t), "Add", {7, 1.5f, false, std::string("z"), Ref<Object>()}});
  scene().DestroyImmediate(b);

  e.Invoke();
  EXPECT_EQ(t.log, (std::vector<std::string>{"Hit", "Add 7 1.500000 false z null"}));
  EXPECT_TRUE(gone.log.empty());
  EXPECT_FALSE(lamp.activeSelf());
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "Boom of Target on 'A' threw: boom"));
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "Target on 'A' has no method 'Nope'"));
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "Add of Target on 'A' threw"));

  e.Invoke();
  EXPECT_EQ(t.log.size(), 4u) << "the event runs again after a throwing call";
}

// A call that destroys the event's owner and adds calls to it must not disturb the running list.
class SelfChanging : public Component {
 public:
  AuthoredEvent event;
  int runs = 0;
  void Change() {
    ++runs;
    event.AddCall({Ref<Object>(this), "Change", {}});
    object().scene().DestroyImmediate(*this);
  }
  void Describe(Fields& f) override { f.Method("Change", &SelfChanging::Change); }
};

TEST_F(AuthoredEventTest, ACallMayChangeOrDestroyItsOwnEvent) {
  TypeRegistry::Get().RegisterComponent<SelfChanging>("SelfChanging");
  SceneObject& o = scene().CreateObject("O");
  auto& s = o.AddComponent<SelfChanging>();
  s.event.AddCall({Ref<Object>(&s), "Change", {}});
  s.event.AddCall({Ref<Object>(&s), "Change", {}});
  s.event.Invoke();
  EXPECT_EQ(s.runs, 1) << "the second call's target was destroyed by the first";
  EXPECT_EQ(s.event.calls().size(), 3u);
}

}  // namespace
