// The stored form of one card, as the card model declares it: the record the stored-list tests
// write and read.
#pragma once

#include <cstdint>

#include "platform/core/fields.h"

namespace stored_state_test {

struct SaveUnit {
  int32_t id = 0;
  int32_t count = 0;
  int32_t level = 0;
  void Describe(platform::Fields& f) {
    f.Field("id", id);
    f.Field("count", count);
    f.Field("level", level);
  }
  bool operator==(const SaveUnit&) const = default;
};

}  // namespace stored_state_test
