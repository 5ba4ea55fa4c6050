/*
 * Setters funnel through Keep, which records the newest value or deletion per key in waiting_ and,
 * outside a WriteTogether group, calls Retry at once. Retry replays the whole map into inner_ as
 * one group and empties it only after that succeeds. The getters consult the map through Kept
 * before asking inner_, so a read inside an unfinished group already sees that group's writes.
 */
#include "platform/store/retrying_store.h"

#include <exception>

#include "platform/services/log.h"
#include "platform/store/store_write_error.h"

namespace platform {

const RetryingStore::Value* RetryingStore::Kept(std::string_view key) const {
  auto it = waiting_.find(key);
  return it == waiting_.end() ? nullptr : &it->second;
}

bool RetryingStore::HasKey(std::string_view key) const {
  // A waiting deletion answers false even while inner_ still holds the key.
  if (const Value* v = Kept(key)) return !std::holds_alternative<Deleted>(*v);
  return inner_.HasKey(key);
}

int32_t RetryingStore::GetInt(std::string_view key, int32_t defaultValue) const {
  if (const Value* v = Kept(key)) {
    const auto* i = std::get_if<int32_t>(v);
    // A waiting value of another type gives the default rather than asking inner_, whose value is
    // out of date: with 5 stored and 2.5f waiting, GetInt returns defaultValue.
    return i ? *i : defaultValue;
  }
  return inner_.GetInt(key, defaultValue);
}

float RetryingStore::GetFloat(std::string_view key, float defaultValue) const {
  if (const Value* v = Kept(key)) {
    const auto* f = std::get_if<float>(v);
    return f ? *f : defaultValue;
  }
  return inner_.GetFloat(key, defaultValue);
}

std::string RetryingStore::GetString(std::string_view key, std::string_view defaultValue) const {
  if (const Value* v = Kept(key)) {
    const auto* s = std::get_if<std::string>(v);
    return s ? *s : std::string(defaultValue);
  }
  return inner_.GetString(key, defaultValue);
}

void RetryingStore::Keep(std::string_view key, Value value) {
  auto it = waiting_.find(key);
  if (it == waiting_.end()) {
    waiting_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  if (depth_ == 0) Retry();
}

void RetryingStore::SetInt(std::string_view key, int32_t value) { Keep(key, value); }
void RetryingStore::SetFloat(std::string_view key, float value) { Keep(key, value); }
void RetryingStore::SetString(std::string_view key, std::string_view value) {
  Keep(key, std::string(value));
}
void RetryingStore::DeleteKey(std::string_view key) { Keep(key, Deleted{}); }

void RetryingStore::DeleteAll() {
  waiting_.clear();
  inner_.DeleteAll();
}

void RetryingStore::WriteTogether(const std::function<void()>& writes) {
  ++depth_;
  try {
    writes();
  } catch (...) {
    // The count must drop on a throw too, or depth_ would never return to 0 and Keep would stop
    // calling Retry.
    --depth_;
    throw;
  }
  // The end of a nested group only lowers the count, say from 2 to 1; the outermost brings it to 0
  // and commits.
  if (--depth_ == 0) Retry();
}

bool RetryingStore::Retry() {
  if (waiting_.empty()) return true;
  try {
    inner_.WriteTogether([this] {
      for (const auto& [key, value] : waiting_) {
        if (const auto* i = std::get_if<int32_t>(&value)) inner_.SetInt(key, *i);
        if (const auto* f = std::get_if<float>(&value)) inner_.SetFloat(key, *f);
        if (const auto* s = std::get_if<std::string>(&value)) inner_.SetString(key, *s);
        if (std::holds_alternative<Deleted>(value)) inner_.DeleteKey(key);
      }
    });
  } catch (const std::exception& e) {
    if (!refusing_) {
      refusing_ = true;
      // Null for other exception types, which are logged with their what() text.
      const auto* write = dynamic_cast<const StoreWriteError*>(&e);
      Log::Warning(write && write->diskFull()
                       ? std::string(kDiskFullMessage)
                       : std::string("progress cannot be saved: ") + e.what());
    }
    return false;
  }
  waiting_.clear();
  if (refusing_) {
    refusing_ = false;
    Log::Info("progress is saved again");
  }
  return true;
}

}  // namespace platform
