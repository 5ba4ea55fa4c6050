// InMemoryStore keeps the settings-store contract, and the current-store switch refuses use
// before a store is set.
#include "platform/null/in_memory_store.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/null/settings_store_contract.h"

namespace store_contract {

// Runs the shared contract tests against this store. The factory builds a new store on each call,
// so no values carry over between them.
INSTANTIATE_TEST_SUITE_P(InMemory, SettingsStoreContract,
                         ::testing::Values(StoreMaker{
                             "InMemoryStore",
                             [] {
                               return std::unique_ptr<platform::SettingsStore>(
                                   std::make_unique<platform::InMemoryStore>());
                             },
                             {}}),
                         MakerName);

TEST(CurrentStoreTest, NoneSetIsALogicErrorThenTheSetStoreIsUsed) {
  // The current store is shared by the whole process, so it is cleared first in case an earlier
  // test set one.
  platform::SettingsStore::SetCurrent(nullptr);
  EXPECT_THROW(platform::SettingsStore::Current(), std::logic_error);

  platform::InMemoryStore store;
  platform::SettingsStore::SetCurrent(&store);
  platform::SettingsStore::Current().SetInt("k", 5);
  EXPECT_EQ(store.GetInt("k"), 5);
  // `store` lives on this stack frame; the pointer must be cleared before it goes.
  platform::SettingsStore::SetCurrent(nullptr);
}

}  // namespace store_contract
