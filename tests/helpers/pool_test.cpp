// Pool<T>: copies only when nothing held is free; frees by hand-back or, time-based, after the
// busy time; drops destroyed objects; disposes what is still in use.
#include "helpers/pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "support/engine_fixture.h"

using namespace platform;
using Velka::Helpers::IPooledObject;
using Velka::Helpers::Pool;

namespace {

// Drives pools of scene objects and of components through requests, hand-backs and destruction,
// while the engine's clock is stepped by hand. The fixture registers the component types, then
// builds one inactive template that every non-empty pool copies. Tests compare the returned
// pointers to see whether an object was reused or newly copied, and read items() to see how many
// slots the pool holds. Where an object may be destroyed, a Ref is used to ask whether it is still
// alive.
class Coin : public Component {};

// Hands itself back once told it is done.
class Piece : public Component, public IPooledObject<Piece> {
 public:
  bool done = false;
  int checks = 0;
  // Called by the pool on the objects it holds before it searches for a free one. Clearing done
  // first makes the hand-back happen once; otherwise the next search would free the object again
  // while its new user still had it.
  void CheckAvailable(Pool<Piece>& pool) override {
    ++checks;
    if (done) {
      done = false;
      pool.SetObjectAvailable(this);
    }
  }
};

class PoolTest : public testing_support::EngineFixture {
 protected:
  // Before the members below make their templates.
  static bool Registered() {
    TypeRegistry::Get().RegisterComponent<Coin>("PoolTestCoin");
    TypeRegistry::Get().RegisterComponent<Piece>("PoolTestPiece");
    return true;
  }
  // Members are initialised in declaration order, so this must stay above coinTemplate: its
  // initialiser registers the types that MakeTemplate then adds.
  bool registered_ = Registered();
  SceneObject& coinTemplate = MakeTemplate("Coin");
  // The template carries both components, so the same object can serve pools of SceneObject, Coin
  // and Piece.
  SceneObject& MakeTemplate(const char* name) {
    SceneObject& t = scene().CreateObject(name);
    t.AddComponent<Coin>();
    t.AddComponent<Piece>();
    t.SetActive(false);
    return t;
  }
};

TEST_F(PoolTest, TimeBasedPoolReusesAnObjectOnceItsBusyTimeHasPassed) {
  Pool<SceneObject> pool(&coinTemplate, true, 1.5f);
  std::vector<SceneObject*> firstFive;
  for (int i = 0; i < 5; ++i) firstFive.push_back(pool.GetAvailableObject());
  EXPECT_EQ(std::set<SceneObject*>(firstFive.begin(), firstFive.end()).size(), 5u)
      << "five requests in one frame make five copies";
  for (SceneObject* o : firstFive) EXPECT_NE(o, &coinTemplate);

  RunFrames(89);  // just under 1.5 s: everything is still busy
  SceneObject* sixth = pool.GetAvailableObject();
  EXPECT_EQ(std::count(firstFive.begin(), firstFive.end(), sixth), 0);
  EXPECT_EQ(pool.items().size(), 6u);

  // 89 + 7 frames at 60 a second make 1.6 s, past the 1.5 s busy time of the first five. The sixth
  // was taken only 7 frames ago and is still busy.
  RunFrames(7);  // 1.6 s after the first request
  EXPECT_EQ(pool.GetAvailableObject(), firstFive[0]) << "the first copy comes round again";
  EXPECT_EQ(pool.items().size(), 6u);
}

TEST_F(PoolTest, TimeBasedPoolCountsAnObjectBusyUntilStrictlyPastItsBusyTime) {
  Pool<SceneObject> pool(&coinTemplate, true, 0.5f);
  SceneObject* first = pool.GetAvailableObject();  // at 0 s
  // Binary floats hold 0.25 exactly, so the clock reaches 0.5 with no rounding error and the
  // boundary itself can be tested.
  engine->Frame(0.25f);                            // quarters add up exactly
  engine->Frame(0.25f);
  ASSERT_EQ(engine->clock().time(), 0.5);
  SceneObject* atBusyTime = pool.GetAvailableObject();
  EXPECT_NE(atBusyTime, first) << "at exactly its busy time it is still busy";
  // At 0.75 s the first object was last taken 0.75 s ago and is free; the second was taken 0.25 s
  // ago and is not.
  engine->Frame(0.25f);
  EXPECT_EQ(pool.GetAvailableObject(), first) << "just after it, it is free";
  EXPECT_EQ(pool.items().size(), 2u);
}

TEST_F(PoolTest, HandBackPoolReusesOnlyWhatWasHandedBack) {
  Pool<SceneObject> pool(&coinTemplate, false, 0);
  SceneObject* a = pool.GetAvailableObject();
  // 600 frames are far longer than the busy time of 0, which shows that time frees nothing when
  // the pool is not time-based.
  RunFrames(600);
  SceneObject* b = pool.GetAvailableObject();
  EXPECT_NE(a, b) << "never handed back: a new copy every time, however long";

  pool.SetObjectAvailable(a);
  EXPECT_EQ(pool.GetAvailableObject(), a);
  EXPECT_EQ(pool.items().size(), 2u);
  EXPECT_TRUE(pool.items()[0].isInUse);
  // The time of use is recorded in this mode too, and is renewed when an object is reused.
  EXPECT_FLOAT_EQ(pool.items()[0].lastUseTime, static_cast<float>(engine->clock().time()));
}

TEST_F(PoolTest, ComponentPoolsHandOutTheCopysComponent) {
  auto* tmpl = coinTemplate.GetComponent<Coin>();
  Pool<Coin> pool(tmpl, false, 0);
  Coin* c = pool.GetAvailableObject();
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c, tmpl);
  EXPECT_EQ(c->object().name(), "Coin");
}

TEST_F(PoolTest, PooledObjectsCanHandThemselvesBack) {
  Pool<Piece> pool(coinTemplate.GetComponent<Piece>(), false, 0);
  Piece* p = pool.GetAvailableObject();
  Piece* q = pool.GetAvailableObject();
  EXPECT_NE(p, q);
  p->done = true;
  EXPECT_EQ(pool.GetAvailableObject(), p) << "asked before the search, it handed itself back";
  // The first request finds no held objects to ask. The second asks p, and the third asks p and q,
  // giving 2 and 1.
  EXPECT_EQ(p->checks, 2) << "every held object is asked before each search";
  EXPECT_EQ(q->checks, 1);
}

TEST_F(PoolTest, DestroyedObjectsLeaveThePool) {
  Pool<SceneObject> pool(&coinTemplate, false, 0);
  SceneObject* a = pool.GetAvailableObject();
  SceneObject* b = pool.GetAvailableObject();
  // Handing a back first makes it the natural candidate for the next request, so only its
  // destruction can keep it from being returned.
  pool.SetObjectAvailable(a);
  scene().DestroyImmediate(*a);
  SceneObject* c = pool.GetAvailableObject();
  EXPECT_NE(c, a) << "a destroyed object is never handed out";
  EXPECT_NE(c, b);
  ASSERT_EQ(pool.items().size(), 2u) << "its slot is gone";
  // The slot of a came first; with it removed, b moves to the front and the new copy follows.
  EXPECT_EQ(pool.items()[0].value.get(), b);
}

TEST_F(PoolTest, DisposeDestroysWhatIsInUseAndForgetsEverything) {
  Pool<SceneObject> pool(&coinTemplate, false, 0);
  Ref<SceneObject> inUse(pool.GetAvailableObject());
  Ref<SceneObject> free(pool.GetAvailableObject());
  pool.SetObjectAvailable(free.get());
  pool.Dispose();
  EXPECT_TRUE(pool.items().empty());
  RunFrames(1);  // destruction takes effect at the end of the frame
  EXPECT_FALSE(inUse);
  EXPECT_TRUE(free) << "free objects are left to the scene";

  // The freed object is still alive, but the pool no longer has a slot for it and so cannot find
  // it.
  SceneObject* next = pool.GetAvailableObject();
  EXPECT_NE(next, free.get()) << "after Dispose the next request copies again";
  EXPECT_EQ(pool.items().size(), 1u);
}

TEST_F(PoolTest, DestroyingThePoolDisposesIt) {
  // Declared outside the block so that it outlives the pool and can be checked after the pool's
  // destructor has run.
  Ref<SceneObject> held;
  {
    Pool<SceneObject> pool(&coinTemplate, false, 0);
    held = pool.GetAvailableObject();
  }
  RunFrames(1);
  EXPECT_FALSE(held);
}

TEST_F(PoolTest, WithoutTemplateOrFreeObjectThereIsNothing) {
  Pool<SceneObject> empty;
  EXPECT_EQ(empty.GetAvailableObject(), nullptr);

  Pool<SceneObject> pool(&coinTemplate, false, 0);
  pool.GetAvailableObject();
  // The one copy is still in use, so the next request would need the template. It returns null and
  // adds no slot.
  scene().DestroyImmediate(coinTemplate);
  EXPECT_EQ(pool.GetAvailableObject(), nullptr) << "a destroyed template copies nothing";
  EXPECT_EQ(pool.items().size(), 1u);
}

TEST_F(PoolTest, HandingBackAStrangerIsAnError) {
  Pool<SceneObject> pool(&coinTemplate, false, 0);
  pool.GetAvailableObject();
  // The pool knows the template as its source but holds no slot for it, so it cannot be handed
  // back.
  EXPECT_THROW(pool.SetObjectAvailable(&coinTemplate), std::invalid_argument);
}

}  // namespace
