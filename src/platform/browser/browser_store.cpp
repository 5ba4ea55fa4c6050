/*
 * Turns each setting into one short text and moves it in and out of the page's local storage
 * through small JavaScript functions that report failure as return codes, which the C++ helpers
 * turn into StoreWriteError. Setters and deletes meet in Put, getters in Read. Three fields steer
 * both paths: depth_ says a batch is open, open_ gathers its writes, and unfinished_ holds a
 * commit whose journal is stored but not fully applied. A direct write or new commit runs Finish
 * first, so an older commit cannot overwrite newer values.
 */
#include "platform/browser/browser_store.h"

#include <emscripten.h>
#include <fmt/format.h>

#include <stdexcept>
#include <utility>

#include "platform/services/float_text.h"
#include "platform/services/log.h"
#include "platform/store/store_write_error.h"

// Strings cross as bytes: each byte becomes one character code (0..255) and back.
// clang-format off
EM_JS(int, punchline_storage_usable, (), {
  try {
    const s = globalThis.localStorage;
    if (!s) return 0;
    // A trial write, because storage can be present and still refuse to keep anything.
    s.setItem("punchline/.probe", "1");
    s.removeItem("punchline/.probe");
    return 1;
  } catch (e) {
    return 0;
  }
});

// Returns the value's length in bytes, -1 when the entry is absent or storage throws, and -2 when
// a character is above 255 and so cannot become one byte.
EM_JS(int, punchline_storage_length, (const char* key, int keyLength), {
  const k = String.fromCharCode.apply(null, HEAPU8.subarray(key, key + keyLength));
  let v = null;
  try { v = globalThis.localStorage.getItem(k); } catch (e) { return -1; }
  if (v === null) return -1;
  for (let i = 0; i < v.length; ++i) if (v.charCodeAt(i) > 255) return -2;
  return v.length;
});

// Copies at most `length` bytes and adds no terminator; the caller sizes `out` from
// punchline_storage_length first.
EM_JS(void, punchline_storage_read, (const char* key, int keyLength, char* out, int length), {
  const k = String.fromCharCode.apply(null, HEAPU8.subarray(key, key + keyLength));
  const v = globalThis.localStorage.getItem(k) || "";
  for (let i = 0; i < length && i < v.length; ++i) HEAPU8[out + i] = v.charCodeAt(i);
});

// 1 when kept, 0 when the value does not read back, -1 when the storage refused it (full).
EM_JS(int, punchline_storage_write, (const char* key, int keyLength, const char* value,
                                     int valueLength), {
  const k = String.fromCharCode.apply(null, HEAPU8.subarray(key, key + keyLength));
  let v = "";
  for (let i = 0; i < valueLength; ++i) v += String.fromCharCode(HEAPU8[value + i]);
  try {
    globalThis.localStorage.setItem(k, v);
  } catch (e) {
    return -1;
  }
  try {
    return globalThis.localStorage.getItem(k) === v ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

// 1 when the entry is gone afterwards.
EM_JS(int, punchline_storage_remove, (const char* key, int keyLength), {
  const k = String.fromCharCode.apply(null, HEAPU8.subarray(key, key + keyLength));
  try {
    globalThis.localStorage.removeItem(k);
    // Removing an absent key is no error, so repeating a deletion also returns 1.
    return globalThis.localStorage.getItem(k) === null ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

// Removes every entry under the prefix but `keep`; 1 when none of them is left.
EM_JS(int, punchline_storage_remove_prefixed, (const char* prefix, int prefixLength,
                                               const char* keep, int keepLength), {
  const p = String.fromCharCode.apply(null, HEAPU8.subarray(prefix, prefix + prefixLength));
  const kept = String.fromCharCode.apply(null, HEAPU8.subarray(keep, keep + keepLength));
  const doomed = () => {
    const s = globalThis.localStorage;
    const found = [];
    for (let i = 0; i < s.length; ++i) {
      // Keys are gathered before any is removed, since each removal would shift the indexes and
      // make this loop skip entries.
      const k = s.key(i);
      if (k !== null && k.startsWith(p) && k !== kept) found.push(k);
    }
    return found;
  };
  try {
    for (const k of doomed()) globalThis.localStorage.removeItem(k);
    return doomed().length === 0 ? 1 : 0;
  } catch (e) {
    return 0;
  }
});
// clang-format on

namespace platform {
namespace {

std::string StorageKey(std::string_view key) {
  return std::string(BrowserStore::kPrefix) + std::string(key);
}

int Length(std::string_view text) { return static_cast<int>(text.size()); }

// The text of a storage entry; `unreadable` says a present entry holds characters beyond a byte
// (written by something else than this store).
std::optional<std::string> RawText(std::string_view k, bool* unreadable = nullptr) {
  const int length = punchline_storage_length(k.data(), Length(k));
  if (unreadable) *unreadable = length == -2;
  if (length < 0) return std::nullopt;
  std::string raw(static_cast<size_t>(length), '\0');
  punchline_storage_read(k.data(), Length(k), raw.data(), length);
  return raw;
}

void WriteRaw(std::string_view k, std::string_view text, std::string_view what) {
  const int kept = punchline_storage_write(k.data(), Length(k), text.data(), Length(text));
  if (kept != 1) {
    // The flag is true just for -1, when storage refused the write; a value that did not read back
    // gives 0 and false.
    throw StoreWriteError(fmt::format("the browser did not keep {}", what), kept < 0);
  }
}

void RemoveRaw(std::string_view k, std::string_view what) {
  if (!punchline_storage_remove(k.data(), Length(k))) {
    throw StoreWriteError(fmt::format("the browser did not delete {}", what), false);
  }
}

void RemoveAllBut(std::string_view keep) {
  const std::string_view prefix = BrowserStore::kPrefix;
  if (!punchline_storage_remove_prefixed(prefix.data(), Length(prefix), keep.data(),
                                         Length(keep))) {
    throw StoreWriteError("the browser did not delete all the settings", false);
  }
}

// An entry's text into the storage, or its deletion for nullopt.
void StoreText(std::string_view key, const std::optional<std::string>& text) {
  const std::string what = fmt::format("the setting '{}'", key);
  if (text) {
    WriteRaw(StorageKey(key), *text, what);
  } else {
    RemoveRaw(StorageKey(key), what);
  }
}

// Puts the type letter in front of the value: 'i' with "42" gives "i42", which Read splits again.
std::string Typed(char type, std::string_view value) {
  std::string text(1, type);
  text.append(value);
  return text;
}

constexpr const char* kJournalWhat = "the settings saved together";

}  // namespace

BrowserStore::BrowserStore() {
  if (!punchline_storage_usable()) {
    throw std::runtime_error("the browser offers no local storage for the settings");
  }
  Recover();
}

void BrowserStore::Recover() {
  bool unreadable = false;
  const std::optional<std::string> text = RawText(kJournalKey, &unreadable);
  // Text with characters beyond a byte gives no text but sets `unreadable`, so it goes on to be
  // removed as damaged instead of passing for no journal.
  if (!text && !unreadable) return;
  std::optional<StoreJournal> journal = text ? StoreJournal::Decode(*text) : std::nullopt;
  if (!journal) {
    Log::Warning(
        "the settings saved together when the page last closed are damaged; none of them is "
        "applied");
    punchline_storage_remove(kJournalKey, Length(kJournalKey));
    return;
  }
  // Set before Finish so that, if applying fails, reads still see the committed values and the
  // next write tries again. The failure is only logged, so the store still opens.
  unfinished_ = std::move(journal);
  try {
    Finish();
    Log::Info("the settings saved together when the page last closed are applied");
  } catch (const std::exception& e) {
    Log::Warning(fmt::format(
        "the settings saved together when the page last closed are not applied yet ({}); they "
        "are applied before the next write",
        e.what()));
  }
}

std::optional<BrowserStore::Entry> BrowserStore::Read(std::string_view key) const {
  std::optional<std::string> text;
  // Decided with no text means deleted: after a batched DeleteAll, a key not set since reads as
  // absent even though storage still holds its old value.
  const bool decided = open_.Decides(key, text) || (unfinished_ && unfinished_->Decides(key, text));
  if (!decided) text = RawText(StorageKey(key));
  // A stored empty string is the lone letter "s", so a wholly empty text is not a valid entry.
  if (!text || text->empty()) return std::nullopt;
  Entry e{(*text)[0], text->substr(1)};
  switch (e.type) {
    case 'i':
      if (!FloatText::ParseInt32(e.value)) return std::nullopt;
      return e;
    case 'f':
      if (!FloatText::ParseFloat(e.value)) return std::nullopt;
      return e;
    case 's':
      return e;
    default:
      return std::nullopt;
  }
}

void BrowserStore::Put(std::string_view key, std::optional<std::string> text) {
  if (depth_ > 0) {
    // A later write to the same key replaces the earlier one, so the batch keeps one final value
    // or deletion per key.
    open_.entries.insert_or_assign(std::string(key), std::move(text));
    return;
  }
  // A commit not yet wholly applied goes first, or applying it later would undo this write.
  Finish();
  StoreText(key, text);
}

void BrowserStore::Commit(StoreJournal journal) {
  // There is one journal key, so writing a new journal over an unfinished one would lose the rest
  // of that commit.
  Finish();
  try {
    WriteRaw(kJournalKey, journal.Encode(), kJournalWhat);
  } catch (...) {
    // Whatever a refused write left under the key is no commit.
    punchline_storage_remove(kJournalKey, Length(kJournalKey));
    throw;
  }
  unfinished_ = std::move(journal);
  Finish();
}

void BrowserStore::Finish() {
  if (!unfinished_) return;
  // The journal survives the clearing and goes last. If the page dies midway, the next start
  // repeats all the steps, which give the same result when run twice.
  if (unfinished_->clearsAll) RemoveAllBut(kJournalKey);
  for (const auto& [key, text] : unfinished_->entries) StoreText(key, text);
  RemoveRaw(kJournalKey, kJournalWhat);
  unfinished_.reset();
}

void BrowserStore::WriteTogether(const std::function<void()>& writes) {
  // A nested call joins the outer batch, and its writes are committed when the outermost call
  // ends.
  if (depth_ > 0) {
    writes();
    return;
  }
  depth_ = 1;
  try {
    writes();
  } catch (...) {
    depth_ = 0;
    open_ = StoreJournal();
    throw;
  }
  // Must be zero before the Put below, which would otherwise put the entry back into open_ and
  // never store it.
  depth_ = 0;
  StoreJournal journal = std::exchange(open_, StoreJournal());
  if (journal.empty()) return;
  // A batch that clears everything needs the journal even with one entry, as it touches several
  // storage entries.
  if (!journal.clearsAll && journal.entries.size() == 1) {
    // One entry is one local-storage write, whole or not at all by itself.
    auto& [key, text] = *journal.entries.begin();
    Put(key, std::move(text));
    return;
  }
  Commit(std::move(journal));
}

bool BrowserStore::HasKey(std::string_view key) const { return Read(key).has_value(); }

int32_t BrowserStore::GetInt(std::string_view key, int32_t defaultValue) const {
  const std::optional<Entry> e = Read(key);
  if (!e || e->type != 'i') return defaultValue;
  // Read returns an 'i' entry only if its value parses, so this result can be dereferenced. A key
  // stored with another type gives the default.
  return *FloatText::ParseInt32(e->value);
}

float BrowserStore::GetFloat(std::string_view key, float defaultValue) const {
  const std::optional<Entry> e = Read(key);
  if (!e || e->type != 'f') return defaultValue;
  return *FloatText::ParseFloat(e->value);
}

std::string BrowserStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::optional<Entry> e = Read(key);
  if (!e || e->type != 's') return std::string(defaultValue);
  return e->value;
}

void BrowserStore::SetInt(std::string_view key, int32_t value) {
  Put(key, Typed('i', fmt::format("{}", value)));
}

void BrowserStore::SetFloat(std::string_view key, float value) {
  Put(key, Typed('f', FloatText::Format(value)));
}

void BrowserStore::SetString(std::string_view key, std::string_view value) {
  Put(key, Typed('s', value));
}

void BrowserStore::DeleteKey(std::string_view key) { Put(key, std::nullopt); }

void BrowserStore::DeleteAll() {
  if (depth_ > 0) {
    // Drops the batch's earlier writes, while later ones are added after the clearing: set a,
    // delete all, set b leaves only b.
    open_ = StoreJournal();
    open_.clearsAll = true;
    return;
  }
  // A commit left unfinished is emptied with the rest.
  unfinished_.reset();
  // With nothing to keep, the journal entry is removed too, so a later start has no old commit to
  // apply.
  RemoveAllBut({});
}

}  // namespace platform
