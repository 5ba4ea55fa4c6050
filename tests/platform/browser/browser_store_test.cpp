// BrowserStore keeps the settings-store contract on local storage; entries that are damaged or
// not its own read as absent and survive its DeleteAll; bytes round-trip; a refused write
// throws and keeps the old value; writes made together survive a kill at any moment whole or
// not at all.
#include "platform/browser/browser_store.h"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/null/settings_store_contract.h"
#include "platform/services/log.h"
#include "platform/store/retrying_store.h"
#include "platform/store/store_write_error.h"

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
// -1 turns the switch off.
EM_JS(void, RefuseStorageWritesAfter, (int writes), {
  localStorage.refuseAfterWrites = writes < 0 ? null : writes;
});
EM_JS(void, KillStorageAfter, (int changes), {
  localStorage.killAfterChanges = changes < 0 ? null : changes;
});
// clang-format on

void SetRaw(const std::string& key, const std::string& value) {
  SetRawEntry(key.c_str(), value.c_str());
}
bool RawPresent(const std::string& key) { return RawEntryPresent(key.c_str()) != 0; }
void RefuseWrites(bool refuse) { RefuseStorageWrites(refuse ? 1 : 0); }
void DropWrites(bool drop) { DropStorageWrites(drop ? 1 : 0); }
bool JournalPresent() { return RawPresent(platform::BrowserStore::kJournalKey); }

// DeleteAll removes what earlier tests left under the store's prefix, so the caller starts with no
// keys. Entries of the page outside the prefix stay where they are.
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
  // The defaults -3, -3.5 and "d" match none of the raw texts, so getting one back shows that the
  // entry was not read. A lenient parse would give 12 for "i12x", and 99999999999 is above the int
  // limit of 2147483647. The last text decodes to a single character with a code above 255, which
  // cannot stand for a byte.
  for (const Case& c :
       {Case{"", "empty"}, Case{"i", "int without digits"}, Case{"i12x", "int with trailing text"},
        Case{"i99999999999", "int overflow"}, Case{"f", "float without digits"},
        Case{"fhalf", "float not a number"}, Case{"x5", "unknown type"},
        Case{"42", "no type letter"},
        Case{"s\xe4\xb8\xad", "a character beyond one byte (written by a page)"}}) {
    // The entry is written past the store but under its prefix, so the store looks it up as its
    // own key "k". Each case overwrites the one before.
    SetRaw(p + "k", c.raw);
    EXPECT_FALSE(store->HasKey("k")) << c.why;
    EXPECT_EQ(store->GetInt("k", -3), -3) << c.why;
    EXPECT_EQ(store->GetFloat("k", -3.5f), -3.5f) << c.why;
    EXPECT_EQ(store->GetString("k", "d"), "d") << c.why;
  }
}

TEST(BrowserStoreTest, OtherEntriesOfThePageAreNeitherSeenNorDeleted) {
  const std::unique_ptr<platform::SettingsStore> store = EmptyStore();
  // "i5" would be a valid int under the prefix, so only the missing prefix can make the store
  // ignore it.
  SetRaw("coins", "i5");
  store->SetInt("mine", 1);
  EXPECT_FALSE(store->HasKey("coins"));
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("mine"));
  EXPECT_TRUE(RawPresent("coins"));
}

TEST(BrowserStoreTest, TextRoundTripsByteForByteAndAnotherStoreSeesIt) {
  std::string bytes;
  // The text holds a zero byte at the very start and bytes that are not valid UTF-8. Code that
  // treats it as a C string would cut it to nothing. It serves as key and as value, so both must
  // keep all bytes.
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
  // 0.1f has no exact short decimal form; the exact comparison demands that the stored form loses
  // no precision.
  EXPECT_EQ(reloaded.GetFloat("f"), 0.1f);
}

TEST(BrowserStoreTest, RefusedWriteThrowsAndKeepsTheOldValue) {
  const std::unique_ptr<platform::SettingsStore> store = EmptyStore();
  store->SetInt("level", 3);
  RefuseWrites(true);
  EXPECT_THROW(store->SetInt("level", 4), std::runtime_error);
  EXPECT_THROW(store->SetString("name", "x"), std::runtime_error);
  // Writes are allowed again before the checks, which also keeps the refusal from reaching the
  // tests that follow.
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
    // The constructor itself has to throw: the failure on the next line is reached as soon as it
    // returns.
    platform::BrowserStore store;
    ADD_FAILURE() << "a store opened on storage that refuses writes";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("local storage"), std::string::npos) << e.what();
  }
  RefuseWrites(false);
}

// The level's end as the game stores it: coins, level, a card counter and a key it drops.
void StoreOldProgress(platform::SettingsStore& store) {
  store.SetInt("coins", 10);
  store.SetInt("level", 2);
  store.SetString("note", "old");
}
void StoreNewProgress(platform::SettingsStore& store) {
  store.WriteTogether([&] {
    store.SetInt("coins", 25);
    store.SetInt("level", 3);
    store.SetInt("cards", 1);
    store.DeleteKey("note");
  });
}
void ExpectProgress(const platform::SettingsStore& store, bool isNew, const std::string& why) {
  EXPECT_EQ(store.GetInt("coins"), isNew ? 25 : 10) << why;
  EXPECT_EQ(store.GetInt("level"), isNew ? 3 : 2) << why;
  EXPECT_EQ(store.HasKey("cards"), isNew) << why;
  EXPECT_EQ(store.GetString("note", "gone"), isNew ? "gone" : "old") << why;
}

// The commit is a journal write, four entries and the journal's removal: a kill after each
// storage change, and after none, leaves the old progress or (on the next open) the new.
TEST(BrowserStoreTest, WritesTogetherSurviveAKillAtAnyMomentWholeOrNotAtAll) {
  for (int changes = 0; changes <= 7; ++changes) {
    const std::string why = "killed after " + std::to_string(changes) + " storage changes";
    {
      const std::unique_ptr<platform::SettingsStore> store = EmptyStore();
      StoreOldProgress(*store);
      KillStorageAfter(changes);
      try {
        StoreNewProgress(*store);
      } catch (const platform::StoreWriteError&) {
        // The killed page's last moments; only what reached the storage counts.
      }
      KillStorageAfter(-1);
    }
    const platform::BrowserStore reopened;
    ExpectProgress(reopened, changes > 0, why);
    EXPECT_FALSE(JournalPresent()) << why;
  }
}

// Journals written by hand in the stored format: whole ones are applied on opening, damaged
// ones are removed with a warning and apply nothing.
TEST(BrowserStoreTest, OpeningAppliesAWholeJournalAndDropsADamagedOne) {
  const std::string head = "punchline journal 1\n";
  struct Case {
    std::string journal;
    bool whole;
    const char* why;
  };
  const Case cases[] = {
      {head + "-3\nw5:cards2:i1w5:coins3:i25w5:level2:i3", true, "three writes"},
      {head + "c3\nw5:cards2:i1w5:coins3:i25w5:level2:i3", true, "emptied first"},
      {head + "-4\nw5:cards2:i1w5:coins3:i25w5:level2:i3d4:note", true, "with a deletion"},
      {head + "-3\nw5:cards2:i1w5:coins3:i25w5:level2:i", false, "cut short"},
      {head + "-3\nw5:cards2:i1w5:coins3:i25w5:level2:i3x", false, "trailing bytes"},
      {head + "-4\nw5:cards2:i1w5:coins3:i25w5:level2:i3", false, "an entry missing"},
      {head + "-3\nw5:cards2:i1w5:coins3:i25w5:level9:i3", false, "a length past the end"},
      {head + "-3\nw5:cards2:i1x5:coins3:i25w5:level2:i3", false, "an unknown kind"},
      {head + "-2\nw5:coins3:i25w5:coins2:i3", false, "a key twice"},
      {head + "?3\nw5:cards2:i1w5:coins3:i25w5:level2:i3", false, "an unknown flag"},
      {head + "-1\nw5:coins3:s\xe4\xb8\xad", false, "a character beyond a byte"},
      {"punchline journal 2\n-1\nw5:coins3:i25", false, "another format"},
      {"", false, "empty"},
  };
  for (const Case& c : cases) {
    {
      const std::unique_ptr<platform::SettingsStore> store = EmptyStore();
      StoreOldProgress(*store);
    }
    SetRaw(platform::BrowserStore::kJournalKey, c.journal);
    platform::Log::StartCapture();
    const platform::BrowserStore reopened;
    const bool warned = platform::Log::CapturedContains(platform::Log::Level::Warning, "damaged");
    platform::Log::StopCapture();
    platform::Log::ClearCaptured();
    EXPECT_FALSE(JournalPresent()) << c.why;
    EXPECT_EQ(warned, !c.whole) << c.why;
    EXPECT_EQ(reopened.GetInt("coins"), c.whole ? 25 : 10) << c.why;
    EXPECT_EQ(reopened.GetInt("level"), c.whole ? 3 : 2) << c.why;
    EXPECT_EQ(reopened.HasKey("cards"), c.whole) << c.why;
  }
}

TEST(BrowserStoreTest, NestedWritesJoinTheOutermostAndAThrowAppliesNothing) {
  const std::unique_ptr<platform::SettingsStore> store = EmptyStore();
  StoreOldProgress(*store);
  store->WriteTogether([&] {
    store->SetInt("coins", 25);
    store->WriteTogether([&] {
      store->SetInt("level", 3);
      store->DeleteKey("note");
    });
    // This store reads its own writes; the storage has none of them yet.
    EXPECT_EQ(store->GetInt("level"), 3);
    EXPECT_FALSE(store->HasKey("note"));
    ExpectProgress(platform::BrowserStore(), false, "inside the outermost call");
    store->SetInt("cards", 1);
  });
  ExpectProgress(platform::BrowserStore(), true, "after the outermost call");

  EXPECT_THROW(store->WriteTogether([&] {
    store->SetInt("coins", 99);
    store->WriteTogether([&] { store->DeleteAll(); });
    EXPECT_FALSE(store->HasKey("level"));
    throw std::runtime_error("the level end failed");
  }),
               std::runtime_error);
  ExpectProgress(*store, true, "after a throw");
  ExpectProgress(platform::BrowserStore(), true, "after a throw, in the storage");
  EXPECT_FALSE(JournalPresent());
}

TEST(BrowserStoreTest, ARefusedJournalThrowsAndStoresNothing) {
  struct Case {
    void (*storageFails)(bool);
    bool full;
    const char* why;
  };
  for (const Case& c : {Case{RefuseWrites, true, "storage full"},
                        Case{DropWrites, false, "a write that does not read back"}}) {
    const std::unique_ptr<platform::SettingsStore> store = EmptyStore();
    StoreOldProgress(*store);
    c.storageFails(true);
    try {
      StoreNewProgress(*store);
      ADD_FAILURE() << c.why << ": no throw";
    } catch (const platform::StoreWriteError& e) {
      EXPECT_EQ(e.diskFull(), c.full) << c.why;
    }
    c.storageFails(false);
    EXPECT_FALSE(JournalPresent()) << c.why;
    ExpectProgress(*store, false, c.why);
    ExpectProgress(platform::BrowserStore(), false, c.why);
  }
}

// The journal fitted but an entry did not: this store shows the whole commit and finishes it
// before its next write, so the later write is not undone by it.
TEST(BrowserStoreTest, ACommitRefusedWhileApplyingIsFinishedBeforeTheNextWrite) {
  const std::unique_ptr<platform::SettingsStore> store = EmptyStore();
  StoreOldProgress(*store);
  RefuseStorageWritesAfter(2);  // the journal and the first entry
  EXPECT_THROW(StoreNewProgress(*store), platform::StoreWriteError);
  RefuseStorageWritesAfter(-1);
  ExpectProgress(*store, true, "the refusing store");
  store->SetInt("level", 4);
  EXPECT_FALSE(JournalPresent());
  const platform::BrowserStore reopened;
  EXPECT_EQ(reopened.GetInt("coins"), 25);
  EXPECT_EQ(reopened.GetInt("level"), 4);
  EXPECT_FALSE(reopened.HasKey("note"));
}

// As the page wires it: a full storage does not stop play, and the kept writes land later.
TEST(BrowserStoreTest, AFullStorageUnderTheRetryingStoreKeepsPlayGoing) {
  const std::unique_ptr<platform::SettingsStore> storage = EmptyStore();
  platform::RetryingStore store(*storage);
  StoreOldProgress(store);
  platform::Log::StartCapture();
  RefuseWrites(true);
  EXPECT_NO_THROW(StoreNewProgress(store));
  RefuseWrites(false);
  EXPECT_TRUE(platform::Log::CapturedContains(platform::Log::Level::Warning,
                                              platform::RetryingStore::kDiskFullMessage));
  platform::Log::StopCapture();
  platform::Log::ClearCaptured();
  ExpectProgress(store, true, "kept in memory");
  ExpectProgress(*storage, false, "the refused storage");
  EXPECT_TRUE(store.Retry());
  ExpectProgress(platform::BrowserStore(), true, "written later");
}

}  // namespace
