/*
 * Each setting is one local storage entry whose text is a type letter followed by the value, so
 * the integer 42 under "volume" is stored as "i42" at "punchline/volume". The typed setters format
 * their value and go through Write, while the getters and HasKey go through Read, which checks the
 * entry before handing it out. Below these, small JavaScript functions move bytes between the wasm
 * heap and the browser and turn its exceptions into return codes where the caller needs to know.
 * The constructor must succeed first, as it tests the storage.
 */
#include "platform/browser/browser_store.h"

#include <emscripten.h>
#include <fmt/format.h>

#include <stdexcept>

#include "platform/services/float_text.h"

// Strings cross as bytes: each byte becomes one character code (0..255) and back.
// clang-format off
EM_JS(int, punchline_storage_usable, (), {
  try {
    // Merely reading localStorage can throw, and a store that exists can still refuse writes, so
    // the test writes and removes a real entry inside the try.
    const s = globalThis.localStorage;
    if (!s) return 0;
    s.setItem("punchline/.probe", "1");
    s.removeItem("punchline/.probe");
    return 1;
  } catch (e) {
    return 0;
  }
});

// Returns the length in characters, which equals the byte count, or a negative code: -1 for absent
// or unreadable, -2 when a character is above 255 and so cannot fit in one byte.
EM_JS(int, punchline_storage_length, (const char* key, int keyLength), {
  const k = String.fromCharCode.apply(null, HEAPU8.subarray(key, key + keyLength));
  let v = null;
  try { v = globalThis.localStorage.getItem(k); } catch (e) { return -1; }
  if (v === null) return -1;
  for (let i = 0; i < v.length; ++i) if (v.charCodeAt(i) > 255) return -2;
  return v.length;
});

// Fills at most `length` bytes and adds no terminator; the caller sizes `out` from
// punchline_storage_length first.
EM_JS(void, punchline_storage_read, (const char* key, int keyLength, char* out, int length), {
  const k = String.fromCharCode.apply(null, HEAPU8.subarray(key, key + keyLength));
  const v = globalThis.localStorage.getItem(k) || "";
  for (let i = 0; i < length && i < v.length; ++i) HEAPU8[out + i] = v.charCodeAt(i);
});

EM_JS(int, punchline_storage_write, (const char* key, int keyLength, const char* value,
                                     int valueLength), {
  const k = String.fromCharCode.apply(null, HEAPU8.subarray(key, key + keyLength));
  let v = "";
  for (let i = 0; i < valueLength; ++i) v += String.fromCharCode(HEAPU8[value + i]);
  try {
    globalThis.localStorage.setItem(k, v);
    // Reading the value back catches a store that drops or alters it without throwing.
    return globalThis.localStorage.getItem(k) === v ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, punchline_storage_remove, (const char* key, int keyLength), {
  const k = String.fromCharCode.apply(null, HEAPU8.subarray(key, key + keyLength));
  try { globalThis.localStorage.removeItem(k); } catch (e) {}
});

EM_JS(void, punchline_storage_remove_prefixed, (const char* prefix, int prefixLength), {
  const p = String.fromCharCode.apply(null, HEAPU8.subarray(prefix, prefix + prefixLength));
  try {
    const s = globalThis.localStorage;
    const doomed = [];
    for (let i = 0; i < s.length; ++i) {
      const k = s.key(i);
      if (k !== null && k.startsWith(p)) doomed.push(k);
    }
    // Keys are gathered first because removing an entry during the index loop would shift the rest
    // and skip some.
    for (const k of doomed) s.removeItem(k);
  } catch (e) {}
});
// clang-format on

namespace platform {
namespace {

std::string StorageKey(std::string_view key) {
  return std::string(BrowserStore::kPrefix) + std::string(key);
}

int Length(std::string_view text) { return static_cast<int>(text.size()); }

}  // namespace

BrowserStore::BrowserStore() {
  if (!punchline_storage_usable()) {
    throw std::runtime_error("the browser offers no local storage for the settings");
  }
}

std::optional<BrowserStore::Entry> BrowserStore::Read(std::string_view key) {
  const std::string k = StorageKey(key);
  const int length = punchline_storage_length(k.data(), Length(k));
  // Covers both negative codes and an empty entry, which has no type letter; a lone "s" passes and
  // is a stored empty string.
  if (length < 1) return std::nullopt;
  std::string raw(static_cast<size_t>(length), '\0');
  punchline_storage_read(k.data(), Length(k), raw.data(), length);
  Entry e{raw[0], raw.substr(1)};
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

void BrowserStore::Write(std::string_view key, char type, std::string_view value) {
  const std::string k = StorageKey(key);
  std::string raw(1, type);
  raw.append(value);
  if (!punchline_storage_write(k.data(), Length(k), raw.data(), Length(raw))) {
    throw std::runtime_error(fmt::format("the browser did not keep the setting '{}'", key));
  }
}

// True for an entry of any type, so a getter of another type can still return its default for this
// key.
bool BrowserStore::HasKey(std::string_view key) const { return Read(key).has_value(); }

int32_t BrowserStore::GetInt(std::string_view key, int32_t defaultValue) const {
  const std::optional<Entry> e = Read(key);
  if (!e || e->type != 'i') return defaultValue;
  // Read has already parsed this same text for type 'i', so the optional holds a value here.
  return *FloatText::ParseInt32(e->value);
}

float BrowserStore::GetFloat(std::string_view key, float defaultValue) const {
  const std::optional<Entry> e = Read(key);
  // Types are not converted: an entry "i3" gives the default here, not 3.
  if (!e || e->type != 'f') return defaultValue;
  return *FloatText::ParseFloat(e->value);
}

std::string BrowserStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::optional<Entry> e = Read(key);
  if (!e || e->type != 's') return std::string(defaultValue);
  return e->value;
}

void BrowserStore::SetInt(std::string_view key, int32_t value) {
  Write(key, 'i', fmt::format("{}", value));
}

void BrowserStore::SetFloat(std::string_view key, float value) {
  Write(key, 'f', FloatText::Format(value));
}

void BrowserStore::SetString(std::string_view key, std::string_view value) {
  Write(key, 's', value);
}

// Works on the raw key without Read, so a damaged entry is removed too.
void BrowserStore::DeleteKey(std::string_view key) {
  const std::string k = StorageKey(key);
  punchline_storage_remove(k.data(), Length(k));
}

void BrowserStore::DeleteAll() { punchline_storage_remove_prefixed(kPrefix, Length(kPrefix)); }

}  // namespace platform
