// BrowserStore keeps the settings-store contract on local storage; entries that are damaged or
// not its own read as absent and survive its DeleteAll; bytes round-trip; a refused write
// throws and keeps the old value.
#include "platform/browser/browser_store.h"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/null/settings_store_contract.h"

namespace {

// clang-format off
EM_JS(void, SetRawEntry, (const char* key, const char* value), {
  localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
});
EM_JS(int, RawEntryPresent, (const char* key), {
  return localStorage.getItem(UTF8ToString(key)) !== null ? 1 : 0;
});
EM_JS(void, RefuseStorageWrites, (int refuse), { localStorage.refuseWrites = refuse !== 0; });
EM_JS(void, DropStorageWrites, (int drop), { localStorage.dropWrites = drop !== 0; });
// clang-format on

void SetRaw(const std::string& key, const std::string& value) {
  SetRawEntry(key.c_str(), value.c_str());
}
bool RawPresent(const std::string& key) { return RawEntryPresent(key.c_str()) != 0; }
void RefuseWrites(bool refuse) { RefuseStorageWrites(refuse ? 1 : 0); }
void DropWrites(bool drop) { DropStorageWrites(drop ? 1 : 0); }

std::unique_ptr<platform::SettingsStore> EmptyStore() {
  auto store = std::make_unique<platform::BrowserStore>();
  store->DeleteAll();
  return store;
}

}  // namespace

namespace store_contract {

INSTANTIATE_TEST_SUITE_P(Browser, SettingsStoreContract,
                         ::testing::Values(StoreMaker{"BrowserStore", EmptyStore, {}}), MakerName);

}  // namespace store_contract

namespace {

TEST(BrowserStoreTest, DamagedOrForeignEntriesReadAsAbsent) {
  const std::unique_ptr<platform::SettingsStore> store = EmptyStore();
  const std::string p = platform::BrowserStore::kPrefix;
  struct Case {
    const char* raw;
    const char* why;
  };
  for (const Case& c :
       {Case{"", "empty"}, Case{"i", "int without digits"}, Case{"i12x", "int with trailing text"},
        Case{"i99999999999", "int overflow"}, Case{"f", "float without digits"},
        Case{"fhalf", "float not a number"}, Case{"x5", "unknown type"},
        Case{"42", "no type letter"},
        Case{"s\xe4\xb8\xad", "a character beyond one byte (written by a page)"}}) {
    SetRaw(p + "k", c.raw);
    EXPECT_FALSE(store->HasKey("k")) << c.why;
    EXPECT_EQ(store->GetInt("k", -3), -3) << c.why;
    EXPECT_EQ(store->GetFloat("k", -3.5f), -3.5f) << c.why;
    EXPECT_EQ(store->GetString("k", "d"), "d") << c.why;
  }
}

TEST(BrowserStoreTest, OtherEntriesOfThePageAreNeitherSeenNorDeleted) {
  const std::unique_ptr<platform::SettingsStore> store = EmptyStore();
  SetRaw("coins", "i5");
  store->SetInt("mine", 1);
  EXPECT_FALSE(store->HasKey("coins"));
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("mine"));
  EXPECT_TRUE(RawPresent("coins"));
}

TEST(BrowserStoreTest, TextRoundTripsByteForByteAndAnotherStoreSeesIt) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  bytes += "关卡 12";
  {
    const std::unique_ptr<platform::SettingsStore> store = EmptyStore();
    store->SetString(bytes, bytes);
    store->SetFloat("f", 0.1f);
  }
  // A second store on the same storage is the page after a reload.
  platform::BrowserStore reloaded;
  EXPECT_EQ(reloaded.GetString(bytes), bytes);
  EXPECT_EQ(reloaded.GetFloat("f"), 0.1f);
}

TEST(BrowserStoreTest, RefusedWriteThrowsAndKeepsTheOldValue) {
  const std::unique_ptr<platform::SettingsStore> store = EmptyStore();
  store->SetInt("level", 3);
  RefuseWrites(true);
  EXPECT_THROW(store->SetInt("level", 4), std::runtime_error);
  EXPECT_THROW(store->SetString("name", "x"), std::runtime_error);
  RefuseWrites(false);
  EXPECT_EQ(store->GetInt("level"), 3);
  EXPECT_FALSE(store->HasKey("name"));
}

// A storage that returns without keeping the value: the read-back tells.
TEST(BrowserStoreTest, AWriteThatDoesNotReadBackThrowsAndKeepsTheOldValue) {
  const std::unique_ptr<platform::SettingsStore> store = EmptyStore();
  store->SetInt("level", 3);
  DropWrites(true);
  EXPECT_THROW(store->SetInt("level", 4), std::runtime_error);
  EXPECT_THROW(store->SetFloat("volume", 0.5f), std::runtime_error);
  DropWrites(false);
  EXPECT_EQ(store->GetInt("level"), 3);
  EXPECT_FALSE(store->HasKey("volume"));
}

TEST(BrowserStoreTest, NoUsableStorageIsAClearError) {
  RefuseWrites(true);
  try {
    platform::BrowserStore store;
    ADD_FAILURE() << "a store opened on storage that refuses writes";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("local storage"), std::string::npos) << e.what();
  }
  RefuseWrites(false);
}

}  // namespace
