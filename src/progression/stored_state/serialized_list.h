// A list that saves itself in the settings store as compact JSON, {"list":[...]}, under a key
// the caller gives, and loads itself back. Elements are ints or plain records (their Describe
// names and orders the members). Used by the card collection for card levels and equip slots.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/fields.h"
#include "platform/services/log.h"
#include "platform/store/settings_store.h"
#include "progression/stored_state/plain_record_json.h"

namespace Velka::Helpers {

template <class T>
class SerializedList {
 public:
  SerializedList() = default;
  /// Takes `items` over as the wrapped list (moved, not copied).
  explicit SerializedList(std::vector<T> items) : list(std::move(items)) {}

  int Count() const { return static_cast<int>(list.size()); }
  void Add(T item) { list.push_back(std::move(item)); }
  /// Checked: an index outside [0, Count) throws std::out_of_range.
  T& operator[](int index) { return list.at(static_cast<size_t>(index)); }
  const T& operator[](int index) const { return list.at(static_cast<size_t>(index)); }

  /// Writes {"list":[...]} as a string entry under `keyword`. A string element holding bytes that
  /// are not UTF-8 is stored with U+FFFD in their place, and an error naming the key is logged.
  void Save(std::string_view keyword) const;
  /// Adopts the list stored under `keyword`; an absent key, or a text that does not read as a
  /// list of T (logged as a warning), leaves an empty list.
  void Load(std::string_view keyword);
  static void SaveStatic(const SerializedList& list, std::string_view keyword) {
    list.Save(keyword);
  }
  static void LoadStatic(SerializedList& list, std::string_view keyword) {
    list = SerializedList();
    list.Load(keyword);
  }

  operator std::vector<T>&() { return list; }
  operator const std::vector<T>&() const { return list; }

  void Describe(platform::Fields& f) { f.Field("list", list); }

  std::vector<T> list;
};

template <class T>
void SerializedList<T>::Save(std::string_view keyword) const {
  // The writer only reads the fields; Describe just has no const form.
  auto& self = const_cast<SerializedList&>(*this);
  bool replaced = false;
  const std::string text = PlainRecordJson::Write(self, &replaced);
  if (replaced) {
    platform::Log::Error("Stored list \"" + std::string(keyword) +
                         "\" holds text that is not UTF-8; it was saved with U+FFFD in its place.");
  }
  platform::SettingsStore::Current().SetString(keyword, text);
}

template <class T>
void SerializedList<T>::Load(std::string_view keyword) {
  const auto& store = platform::SettingsStore::Current();
  if (!store.HasKey(keyword)) {
    list = std::vector<T>();
    return;
  }
  SerializedList parsed;
  std::string error;
  if (!PlainRecordJson::Read(store.GetString(keyword), parsed, error)) {
    platform::Log::Warning("Stored value \"" + std::string(keyword) +
                           "\" is not a readable list (" + error + "); it reads as absent.");
    list = std::vector<T>();
    return;
  }
  list = std::move(parsed.list);
}

}  // namespace Velka::Helpers
