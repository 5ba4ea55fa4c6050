// Array and list extensions: growing and shrinking by the index rules, swaps, random picks with
// the exclusive upper bound; and ClearChildren.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "helpers/array_extensions.h"
#include "helpers/list_extensions.h"
#include "helpers/transform_extensions.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/services/random.h"
#include "support/engine_fixture.h"

using namespace platform;
using Velka::Helpers::ArrayExtensions;
using Velka::Helpers::ListExtensions;
using Velka::Helpers::TransformExtensions;
using Strings = std::vector<std::string>;

namespace {

// Runs the array and list helpers over small string lists, then removes children from a live scene
// object. The index rules are held in tables, and every row works on its own copy because the
// helpers change the list in place. Random picks are gathered into a set over 200 draws, so the
// set shows which elements can come out at all. The ClearChildren tests hold a Ref to each child
// beside the parent's child list, which lets them tell a detached child from a destroyed one.
TEST(ArrayExtensions, AddAndRemoveFollowTheIndexRules) {
  struct AddCase {
    Strings start;
    int index;
    Strings expected;
  };
  // With three elements, index 3 equals the size and appends, as -1 does. Index -2 also grows the
  // list by one, but "x" is not stored anywhere.
  const AddCase adds[] = {
      {{"a", "b", "c"}, 1, {"a", "x", "b", "c"}},
      {{"a", "b", "c"}, -1, {"a", "b", "c", "x"}},
      {{"a", "b", "c"}, -2, {"a", "b", "c", ""}},  // the new slot stays empty
      {{"a", "b", "c"}, 0, {"x", "a", "b", "c"}},
      {{"a", "b", "c"}, 3, {"a", "b", "c", "x"}},
      {{}, -1, {"x"}},
  };
  for (const AddCase& c : adds) {
    Strings a = c.start;
    ArrayExtensions::Add(a, std::string("x"), c.index);
    EXPECT_EQ(a, c.expected) << "Add at " << c.index;
  }
  struct RemoveCase {
    Strings start;
    int index;
    Strings expected;
  };
  // Index 9 on three elements removes "c", the same result as index 2. A negative index is
  // accepted here only because that list has one element; with two, -1 throws.
  const RemoveCase removes[] = {
      {{"a", "b", "c"}, 0, {"b", "c"}},
      {{"a", "b", "c"}, 1, {"a", "c"}},
      {{"a", "b", "c"}, 2, {"a", "b"}},
      {{"a", "b", "c"}, 9, {"a", "b"}},  // at or past the last: the last goes
      {{"a"}, 5, {}},
      {{"a"}, -3, {}},  // one element: empty whatever the index
      {{}, 0, {}},
  };
  for (const RemoveCase& c : removes) {
    Strings a = c.start;
    ArrayExtensions::Remove(a, c.index);
    EXPECT_EQ(a, c.expected) << "Remove at " << c.index;
  }
}

TEST(ArrayExtensions, IndexesOutsideTheRulesThrowInsteadOfCorrupting) {
  Strings a{"a", "b"};
  // Index 5 lies beyond position 2, the append position of a two-element list. The closing
  // comparison shows that the list was neither grown nor shrunk before the throw.
  EXPECT_THROW(ArrayExtensions::Add(a, std::string("x"), 5), std::out_of_range);
  EXPECT_THROW(ArrayExtensions::Remove(a, -1), std::out_of_range);
  EXPECT_EQ(a, (Strings{"a", "b"})) << "a refused call changes nothing";
}

TEST(ArrayExtensions, SwapIgnoresIndexesOutsideTheArray) {
  Strings a{"a", "b", "c"};
  ArrayExtensions::Swap(a, 0, 2);
  EXPECT_EQ(a, (Strings{"c", "b", "a"}));
  // Each call pairs one valid index with one just outside, -1 or the size 3. Neither may throw or
  // move an element.
  ArrayExtensions::Swap(a, -1, 2);
  ArrayExtensions::Swap(a, 0, 3);
  EXPECT_EQ(a, (Strings{"c", "b", "a"}));
  EXPECT_TRUE(ArrayExtensions::IsNullOrEmpty(static_cast<const Strings*>(nullptr)));
  EXPECT_TRUE(ArrayExtensions::IsNullOrEmpty(Strings{}));
  EXPECT_FALSE(ArrayExtensions::IsNullOrEmpty(a));
}

TEST(ArrayExtensions, RandomElementNeverPicksTheLastByDefault) {
  // A fixed seed makes the draws repeatable, so the set comparisons cannot vary between runs.
  Random::Seed(3);
  std::set<std::string> picked;
  // The default upper bound is the last index and is exclusive: with two elements it is 1, so only
  // index 0 can be drawn.
  for (int i = 0; i < 200; ++i) picked.insert(ArrayExtensions::GetRandomElement(Strings{"a", "b"}));
  EXPECT_EQ(picked, (std::set<std::string>{"a"}));

  picked.clear();
  for (int i = 0; i < 200; ++i)
    picked.insert(ListExtensions::GetRandomElement(Strings{"a", "b", "c", "d"}));
  EXPECT_EQ(picked, (std::set<std::string>{"a", "b", "c"}));

  picked.clear();
  for (int i = 0; i < 200; ++i) {
    picked.insert(ArrayExtensions::GetRandomElement(Strings{"a", "b", "c", "d"}, 1, 3));
  }
  EXPECT_EQ(picked, (std::set<std::string>{"b", "c"})) << "[from, to)";

  EXPECT_EQ(ArrayExtensions::GetRandomElement(Strings{"a"}), "a") << "from equal to upper";
  // With nothing to pick from, the result is the element type's default value: an empty string
  // here, 0 for the null int list below.
  EXPECT_EQ(ArrayExtensions::GetRandomElement(Strings{}), "");
  EXPECT_EQ(ListExtensions::GetRandomElement(static_cast<const std::vector<int>*>(nullptr)), 0);
}

class ClearChildrenTest : public testing_support::EngineFixture {
 protected:
  // The body runs after the member initialisers, so parent already exists although it is declared
  // further down.
  ClearChildrenTest() {
    for (const char* name : {"c0", "c1", "c2", "c3", "c4"}) {
      children.emplace_back(&scene().CreateObject(name, &parent.transform()));
    }
  }
  // Reads the parent's current child list in order, so a detached child is missing here even while
  // its object still exists.
  std::vector<std::string> Names() const {
    std::vector<std::string> n;
    for (int i = 0; i < parent.transform().childCount(); ++i) {
      n.push_back(parent.transform().GetChild(i)->object().name());
    }
    return n;
  }
  SceneObject& parent = scene().CreateObject("Holder");
  std::vector<Ref<SceneObject>> children;
};

TEST_F(ClearChildrenTest, KeepsTheCountFromTheChosenEnd) {
  // Keeps two counted from the front, so c2, c3 and c4 go; the last false selects deferred
  // destruction.
  TransformExtensions::ClearChildren(parent.transform(), 2, false, false);
  EXPECT_EQ(Names(), (std::vector<std::string>{"c0", "c1"})) << "the count drops at once";
  EXPECT_TRUE(children[4]) << "ordinary destruction waits for the end of the frame";
  EXPECT_EQ(children[4]->transform().parent(), nullptr) << "detached";
  RunFrames(1);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(static_cast<bool>(children[static_cast<size_t>(i)]), i < 2) << i;
}

TEST_F(ClearChildrenTest, FromTopAndAtOnce) {
  // The first true makes the removal start at the front: c0 and c1 go and the last three stay. The
  // second destroys at once, so the Refs are empty without running a frame.
  TransformExtensions::ClearChildren(parent.transform(), 3, true, true);
  EXPECT_EQ(Names(), (std::vector<std::string>{"c2", "c3", "c4"}));
  EXPECT_FALSE(children[0]) << "destroyed at once";
  EXPECT_FALSE(children[1]);

  TransformExtensions::ClearChildren(parent.transform(), 0, true, false);
  EXPECT_EQ(parent.transform().childCount(), 0);
  TransformExtensions::ClearChildren(parent.transform(), 0, true, false);  // nothing left: fine
}

}  // namespace
