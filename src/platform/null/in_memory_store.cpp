// The in-memory settings store: a sorted map of typed values, lost when the store goes away.
// Reads follow the SQLite store's rule: a key stored as another type gives the default.
#include "platform/null/in_memory_store.h"

namespace platform {
namespace {

template <typename T, typename Map>
const T* Find(const Map& values, std::string_view key) {
  const auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

bool InMemoryStore::HasKey(std::string_view key) const { return values_.contains(key); }

int32_t InMemoryStore::GetInt(std::string_view key, int32_t defaultValue) const {
  const int32_t* value = Find<int32_t>(values_, key);
  return value ? *value : defaultValue;
}

float InMemoryStore::GetFloat(std::string_view key, float defaultValue) const {
  const float* value = Find<float>(values_, key);
  return value ? *value : defaultValue;
}

std::string InMemoryStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* value = Find<std::string>(values_, key);
  return value ? *value : std::string(defaultValue);
}

void InMemoryStore::SetInt(std::string_view key, int32_t value) {
  values_.insert_or_assign(std::string(key), Value(value));
}

void InMemoryStore::SetFloat(std::string_view key, float value) {
  values_.insert_or_assign(std::string(key), Value(value));
}

void InMemoryStore::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), Value(std::in_place_type<std::string>, value));
}

void InMemoryStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void InMemoryStore::DeleteAll() { values_.clear(); }

}  // namespace platform
