// SerializedList and SerializedArray: the exact compact JSON in the store, loading it back
// (missing members 0, extra ones ignored), absent and unreadable entries, and the array wrapper
// inside authored data.
#include "progression/stored_state/serialized_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/core/data_assets.h"
#include "platform/services/log.h"
#include "progression/stored_state/serialized_array.h"
#include "save_unit.h"
#include "support/engine_fixture.h"
#include "support/scratch_dir.h"

namespace {

using platform::Log;
using Velka::Helpers::SerializedArray;
using Velka::Helpers::SerializedList;

using stored_state_test::SaveUnit;

// The tests save lists through SerializedList and compare the stored text character by character,
// then load texts, both saved and handwritten, and compare the elements. A load replaces the
// list's content: a readable text gives its elements, while an absent or unreadable one gives an
// empty list. Element types with several members take part through their Describe function, which
// supplies the member names in the JSON. SerializedArray is tested on its own and as a row in a
// data file, where it appears as an object with an "array" member.
class SerializedListTest : public testing_support::EngineFixture {};

// Members come out in the order in which Describe lists them, id, count, level, and without
// spaces. Members of 0 are written too, so the text of a record has a fixed shape.
TEST_F(SerializedListTest, SavesTheExactCompactText) {
  SerializedList<int> slots(std::vector<int>{4, -1, -1});
  slots.Save("DeckEquippedCards");
  EXPECT_EQ(store.GetString("DeckEquippedCards"), R"({"list":[4,-1,-1]})");

  SerializedList<SaveUnit> levels;
  levels.Add({0, 3, 1});
  levels.Add({1, 0, 0});
  SerializedList<SaveUnit>::SaveStatic(levels, "DeckCardLevels");
  EXPECT_EQ(store.GetString("DeckCardLevels"),
            R"({"list":[{"id":0,"count":3,"level":1},{"id":1,"count":0,"level":0}]})");

  // An empty list still writes an entry, so it stays distinguishable in the store from a key that
  // was not saved.
  SerializedList<int>().Save("empty");
  EXPECT_EQ(store.GetString("empty"), R"({"list":[]})");
}

TEST_F(SerializedListTest, LoadsWhatWasSaved) {
  SerializedList<SaveUnit> levels(std::vector<SaveUnit>{{0, 3, 1}, {1, 0, 0}, {2, 120, 13}});
  levels.Save("DeckCardLevels");

  SerializedList<SaveUnit> back;
  back.Load("DeckCardLevels");
  EXPECT_EQ(back.list, levels.list);
  SerializedList<SaveUnit> viaStatic;
  SerializedList<SaveUnit>::LoadStatic(viaStatic, "DeckCardLevels");
  EXPECT_EQ(viaStatic.Count(), 3);
  EXPECT_EQ(viaStatic[2], (SaveUnit{2, 120, 13}));
  // Index 3 is one past the last of three elements. The access is checked and throws, unlike
  // operator[] of std::vector.
  EXPECT_THROW((void)viaStatic[3], std::out_of_range);
  const std::vector<SaveUnit>& plain = viaStatic;
  EXPECT_EQ(&plain, &viaStatic.list) << "the conversion gives the wrapped list itself";
}

TEST_F(SerializedListTest, MissingMembersReadAsZeroAndExtraOnesAreIgnored) {
  // Members are matched by name, not position: level stands before id here, count is missing, and
  // the result is {7, 0, 2}. Unknown members are skipped both in an element and beside the list.
  store.SetString("DeckCardLevels", R"({"list":[{"level":2,"extra":5,"id":7},{}],"version":3})");
  SerializedList<SaveUnit> back;
  back.Load("DeckCardLevels");
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back[0], (SaveUnit{7, 0, 2}));
  EXPECT_EQ(back[1], (SaveUnit{0, 0, 0}));
  EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(SerializedListTest, AnAbsentKeyEmptiesTheList) {
  // The list starts with elements, so a count of 0 proves that the load cleared it and did not
  // merely leave it alone.
  SerializedList<int> slots(std::vector<int>{1, 2, 3});
  slots.Load("DeckEquippedCards");
  EXPECT_EQ(slots.Count(), 0);
  SerializedList<int> other(std::vector<int>{9});
  SerializedList<int>::LoadStatic(other, "DeckEquippedCards");
  EXPECT_EQ(other.Count(), 0);
  EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(SerializedListTest, UnreadableTextReadsAsAnEmptyListWithAWarning) {
  struct Case {
    const char* text;
    const char* where;  // part of the warning
  };
  // One bad element rejects the whole list: in [1,"a"] the good 1 is dropped as well. The warning
  // gives a path with indexes from 0, so "a" is at /list/1. Numbers must fit the element type, and
  // 3000000000 is above the int limit of 2147483647.
  const Case cases[] = {
      {"not json", "not JSON"},
      {R"({"list":[1,2)", "not JSON"},
      {"[1,2]", "expected an object"},
      {R"({"list":5})", "/list: expected an array"},
      {R"({"list":[1,"a"]})", "/list/1: expected a whole number"},
      {R"({"list":[1.5]})", "/list/0: expected a whole number"},
      {R"({"list":[3000000000]})", "/list/0: expected a whole number in range"},
      {R"({"list":[-3000000000]})", "/list/0: expected a whole number in range"},
      {R"({"list":[null]})", "/list/0: expected a whole number"},
  };
  for (const auto& c : cases) {
    store.SetString("slots", c.text);
    Log::ClearCaptured();
    // Two old elements are present before the load, so an early return on bad text that kept them
    // would fail.
    SerializedList<int> slots(std::vector<int>{7, 7});
    slots.Load("slots");
    EXPECT_EQ(slots.Count(), 0) << c.text;
    EXPECT_TRUE(Log::CapturedContains(Log::Level::Warning, "\"slots\"")) << c.text;
    EXPECT_TRUE(Log::CapturedContains(Log::Level::Warning, c.where)) << c.text;
  }
  // A record element of the wrong kind, and an entry stored as another type.
  store.SetString("levels", R"({"list":[{"id":"x"}]})");
  SerializedList<SaveUnit> levels(std::vector<SaveUnit>{{1, 1, 1}});
  levels.Load("levels");
  EXPECT_EQ(levels.Count(), 0);
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Warning, "/list/0/id: expected a whole number"));
  store.SetInt("levels", 3);
  // The failed load above has emptied the list, so an element is added again to show that this
  // load clears it too.
  levels.Add({1, 1, 1});
  levels.Load("levels");
  EXPECT_EQ(levels.Count(), 0);
}

TEST_F(SerializedListTest, FloatElementsBeyondTheFloatRangeAreUnreadable) {
  // The lower value is close to the float limit of about 3.4028e38 and must still pass. The 7 has
  // no decimal point and is accepted as a float all the same.
  store.SetString("weights", R"({"list":[0.5,-3.4e38,7]})");
  SerializedList<float> weights;
  weights.Load("weights");
  EXPECT_EQ(weights.list, (std::vector<float>{0.5f, -3.4e38f, 7.0f}));

  // A double no float can hold (an edited store) must not be narrowed blindly.
  store.SetString("weights", R"({"list":[1,1e300]})");
  // The list still holds three values from the load before, and the good first element 1 is not
  // kept either.
  weights.Load("weights");
  EXPECT_EQ(weights.Count(), 0);
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Warning, "/list/1: expected a number in range"));
}

// A stored record with a text member, such as a name the player typed.
struct NamedUnit {
  std::string name;
  int32_t level = 0;
  void Describe(platform::Fields& f) {
    f.Field("name", name);
    f.Field("level", level);
  }
};

TEST_F(SerializedListTest, TextThatIsNotUtf8IsSavedReplacedWithAnError) {
  // Latin-1, a cut-off sequence, a lone continuation byte, and good text beside them.
  const std::vector<std::string> names = {"caf\xe9", "\xe4\xb8", "\x80x", "关卡"};
  SerializedList<NamedUnit> units;
  // Levels run from 1 to 4, so a record that was lost or moved shows up below even if its name was
  // altered.
  for (size_t i = 0; i < names.size(); ++i) units.Add({names[i], static_cast<int32_t>(i + 1)});
  // A single bad name must not cost the whole list, so the save goes through and reports the
  // problem as an error instead of throwing.
  ASSERT_NO_THROW(units.Save("units"));
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "\"units\""));
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "not UTF-8"));

  // Everything else in the list is kept and reads back.
  Log::ClearCaptured();
  SerializedList<NamedUnit> back;
  back.Load("units");
  ASSERT_EQ(back.Count(), 4);
  // The byte E9 opens a three-byte sequence in UTF-8, but the text ends there, so one replacement
  // character stands in its place.
  EXPECT_EQ(back[0].name, "caf\uFFFD");
  // For the cut-off sequence just the start is checked, which leaves open whether its two bytes
  // become one replacement character or two.
  EXPECT_EQ(back[1].name.find("\uFFFD"), 0u);
  EXPECT_EQ(back[3].name, "关卡");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(back[i].level, i + 1);
  EXPECT_TRUE(Log::Captured().empty());

  // Good text saves without a word.
  SerializedList<std::string> plain(std::vector<std::string>{"关卡 12", ""});
  plain.Save("plain");
  EXPECT_EQ(store.GetString("plain"), R"({"list":["关卡 12",""]})");
  EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(SerializedListTest, ArrayWrapper) {
  // The constructor takes a length and fills the array with zeros.
  SerializedArray<int> row(3);
  EXPECT_EQ(row.Length(), 3);
  EXPECT_EQ(row[2], 0);
  row[1] = 4;
  // The conversion gives a reference to the wrapped vector and not a copy, so changes made through
  // it reach the row.
  std::vector<int>& plain = row;
  EXPECT_EQ(plain, (std::vector<int>{0, 4, 0}));
  EXPECT_EQ(&plain, &row.array);
  EXPECT_THROW((void)row[3], std::out_of_range);
  // Indexes are signed, so a negative one must be refused as well as one past the end.
  EXPECT_THROW((void)row[-1], std::out_of_range);
  EXPECT_THROW(SerializedArray<int>(-1), std::invalid_argument);
  EXPECT_EQ(SerializedArray<float>().Length(), 0);
}

// A table of array rows in authored data, as the card collection holds its needed copies.
struct RowTable : platform::DataAsset {
  std::vector<SerializedArray<int>> rows;
  // Describe connects the "rows" member of the file with the vector; the elements are read through
  // SerializedArray's own description.
  void Describe(platform::Fields& f) override { f.Field("rows", rows); }
};

TEST_F(SerializedListTest, ArrayRowsLoadFromAuthoredData) {
  const testing_support::ScratchDir scratch("rows");
  // The path is a reference taken from scratch, so scratch has to live as long as dir is used.
  const std::filesystem::path& dir = scratch.path();
  // The stream is a temporary that closes at the end of the statement, so the text is in the file
  // before the assets read it.
  std::ofstream(dir / "rows.json") << R"({"rows": [{"array": [2, 4, 6]}, {"array": [0]}]})";
  platform::DataAssets assets(dir);
  const auto& table = assets.Get<RowTable>("rows");
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[0].array, (std::vector<int>{2, 4, 6}));
  EXPECT_EQ(table.rows[1].Length(), 1);
}

}  // namespace
