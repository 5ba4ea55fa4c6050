// The rules every settings store keeps, as value-parameterised tests over a store factory.
// Include in exactly one file per test program and instantiate SettingsStoreContract there.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include "platform/store/settings_store.h"

namespace store_contract {

/// Makes an empty store for one test; `cleanup` (may be empty) runs after the store is gone.
struct StoreMaker {
  std::string name;
  // SetUp calls this once per test, so a maker backed by a file or other lasting storage must hand
  // back an empty store on the second call as well as the first.
  std::function<std::unique_ptr<platform::SettingsStore>()> make;
  std::function<void()> cleanup;
};

// GoogleTest finds this by argument-dependent lookup, so a failure shows the maker's name instead
// of the raw bytes of the struct.
inline void PrintTo(const StoreMaker& maker, std::ostream* out) { *out << maker.name; }
// Meant as the name generator argument of INSTANTIATE_TEST_SUITE_P. GoogleTest accepts ASCII
// letters, digits and underscores there and refuses duplicates, so every maker needs a distinct
// name of that form.
inline std::string MakerName(const ::testing::TestParamInfo<StoreMaker>& info) {
  return info.param.name;
}

class SettingsStoreContract : public ::testing::TestWithParam<StoreMaker> {
 protected:
  void SetUp() override { store = GetParam().make(); }
  void TearDown() override {
    // The store goes first, so that whatever it holds open is released before cleanup removes what
    // lies beneath it. The test for an empty function matters because calling one throws
    // std::bad_function_call.
    store.reset();
    if (GetParam().cleanup) GetParam().cleanup();
  }
  std::unique_ptr<platform::SettingsStore> store;
};

TEST_P(SettingsStoreContract, AbsentKeyGivesEachDefault) {
  EXPECT_FALSE(store->HasKey("missing"));
  EXPECT_EQ(store->GetInt("missing", -4), -4);
  EXPECT_EQ(store->GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
  EXPECT_EQ(store->GetInt("missing"), 0);
  EXPECT_EQ(store->GetString("missing"), "");
}

TEST_P(SettingsStoreContract, ReadAsAnotherTypeGivesTheDefault) {
  store->SetInt("i", 7);
  store->SetFloat("f", 0.25f);
  store->SetString("s", "12");
  for (const char* key : {"i", "f", "s"}) EXPECT_TRUE(store->HasKey(key)) << key;

  EXPECT_EQ(store->GetInt("i", -1), 7);
  // The kinds are not converted into each other: the stored 7 read as a float gives -1.0, not 7.0.
  EXPECT_EQ(store->GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(store->GetString("i", "d"), "d");

  EXPECT_EQ(store->GetInt("f", -1), -1);
  EXPECT_EQ(store->GetFloat("f", -1.0f), 0.25f);
  EXPECT_EQ(store->GetString("f", "d"), "d");

  EXPECT_EQ(store->GetInt("s", -1), -1);  // text that looks like a number is still text
  EXPECT_EQ(store->GetFloat("s", -1.0f), -1.0f);
  EXPECT_EQ(store->GetString("s", "d"), "12");

  // A new write of another type replaces the kind as well as the value.
  store->SetString("i", "now text");
  EXPECT_EQ(store->GetInt("i", -1), -1);
  EXPECT_EQ(store->GetString("i"), "now text");
}

TEST_P(SettingsStoreContract, ExtremeValuesAndAwkwardKeysRoundTrip) {
  const float inf = std::numeric_limits<float>::infinity();
  // The explicit length keeps all three characters; built from the literal alone, the string would
  // end at the NUL and hold just "a".
  const std::string withNul("a\0b", 3);
  const std::string hostile = "x'); DROP TABLE settings; --";

  store->SetInt("min", std::numeric_limits<int32_t>::min());
  // A store that passed integers through a float would return 2147483648 here instead of
  // 2147483647.
  store->SetInt("max", std::numeric_limits<int32_t>::max());
  store->SetFloat("inf", -inf);
  store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  store->SetFloat("negzero", -0.0f);
  store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
  // One third has no short decimal form, so a store that keeps text needs nine significant digits
  // to give back the same float.
  store->SetFloat("third", 1.0f / 3.0f);
  store->SetString("empty", "");
  store->SetString("nul", withNul);
  store->SetString("关卡", "年份 5 等级 3");
  store->SetString("", "empty key");
  store->SetString(hostile, hostile);
  store->SetInt("Case", 1);
  store->SetInt("case", 2);

  EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(store->GetFloat("inf"), -inf);
  // NaN is unequal even to itself, so EXPECT_EQ could not check it. The default of 1 makes a lost
  // key fail too.
  EXPECT_TRUE(std::isnan(store->GetFloat("nan", 1.0f)));
  // -0.0f compares equal to 0.0f, so the sign bit is what shows whether the value survived.
  EXPECT_TRUE(std::signbit(store->GetFloat("negzero", 1.0f)));
  EXPECT_EQ(store->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(store->GetFloat("third"), 1.0f / 3.0f);
  EXPECT_TRUE(store->HasKey("empty"));
  EXPECT_EQ(store->GetString("empty", "default"), "");  // stored empty text is not absent
  EXPECT_EQ(store->GetString("nul"), withNul);
  EXPECT_EQ(store->GetString("关卡"), "年份 5 等级 3");
  EXPECT_EQ(store->GetString(""), "empty key");
  EXPECT_EQ(store->GetString(hostile), hostile);
  EXPECT_EQ(store->GetInt("Case"), 1);
  EXPECT_EQ(store->GetInt("case"), 2);
}

TEST_P(SettingsStoreContract, DeleteKeyAndDeleteAll) {
  store->SetInt("a", 1);
  store->SetString("b", "two");
  store->DeleteKey("a");
  // Deleting an absent key has to be harmless; the read of "b" below would show damage to other
  // entries.
  store->DeleteKey("never stored");
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("a", 9), 9);
  EXPECT_EQ(store->GetString("b"), "two");

  store->SetInt("a", 3);
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("b"));
  store->SetFloat("after", 1.5f);  // still usable after being emptied
  EXPECT_EQ(store->GetFloat("after"), 1.5f);
}

}  // namespace store_contract
