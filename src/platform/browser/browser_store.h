// The settings store kept in the browser's local storage, one entry per key under a prefix of
// ours. Local storage writes synchronously, so a write that returned is kept when the page is
// closed. Values carry their type ("i", "f" or "s" before the value); an entry that is damaged
// or not ours reads as absent. Keys and values travel byte for byte (one character per byte),
// so any text round-trips. WriteTogether commits through a journal entry (see StoreJournal):
// the whole batch is one local-storage write before any of it is applied.
#pragma once

#include <optional>
#include <string>

#include "platform/browser/store_journal.h"
#include "platform/store/settings_store.h"

namespace platform {

class BrowserStore final : public SettingsStore {
 public:
  /// Prefix of this game's entries, so other pages of the same site keep theirs.
  static constexpr const char* kPrefix = "punchline/";
  /// The local-storage key of a commit being applied; the settings key ".journal" is the
  /// store's own.
  static constexpr const char* kJournalKey = "punchline/.journal";

  /// Throws std::runtime_error when the page has no usable local storage (a private window
  /// that refuses it, or node without one). Completes a commit a killed page left unapplied;
  /// a damaged one is removed with a warning and applies nothing.
  BrowserStore();

  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  /// Writes throw StoreWriteError when the browser refused the value (storage full).
  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  /// Deletes this game's entries only.
  void DeleteAll() override;
  /// Inside the outermost call writes are kept (reads see them); at its end they are written
  /// as one journal entry, then applied. A refused journal write throws with nothing applied;
  /// a refusal while applying throws too, and the journal is finished before any later write
  /// (reads see its values meanwhile). A throw from `writes` applies nothing.
  void WriteTogether(const std::function<void()>& writes) override;

 private:
  // A stored entry read back: its type letter and the value text after it.
  struct Entry {
    char type = 0;
    std::string value;
  };
  /// The entry when it is there and well formed: a known type letter whose value parses.
  /// The open commit decides first, then one left unfinished, then the storage.
  std::optional<Entry> Read(std::string_view key) const;
  /// Stores (or, for nullopt, deletes) an entry's text, kept in the open commit if there is one.
  void Put(std::string_view key, std::optional<std::string> text);
  void Commit(StoreJournal journal);
  /// Applies the unfinished commit and removes its journal; throws when storage refuses.
  void Finish();
  /// What opening does with a journal left in the storage.
  void Recover();

  int depth_ = 0;
  StoreJournal open_;
  // Written as a journal, not yet wholly applied.
  std::optional<StoreJournal> unfinished_;
};

}  // namespace platform
