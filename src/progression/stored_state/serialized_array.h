// A fixed-length array wrapper for authored tables ({"array":[...]} in data files), such as
// the card collection's per-rarity rows of needed copies. It is never written to the store.
#pragma once

#include <stdexcept>
#include <vector>

#include "platform/core/fields.h"

namespace Velka::Helpers {

template <class T>
class SerializedArray {
 public:
  SerializedArray() = default;
  /// `length` default elements; a negative length throws std::invalid_argument.
  explicit SerializedArray(int length) : array(CheckedLength(length)) {}

  int Length() const { return static_cast<int>(array.size()); }
  /// Checked: an index outside [0, Length) throws std::out_of_range.
  T& operator[](int index) { return array.at(static_cast<size_t>(index)); }
  const T& operator[](int index) const { return array.at(static_cast<size_t>(index)); }

  operator std::vector<T>&() { return array; }
  operator const std::vector<T>&() const { return array; }

  void Describe(platform::Fields& f) { f.Field("array", array); }

  std::vector<T> array;

 private:
  static size_t CheckedLength(int length) {
    if (length < 0) throw std::invalid_argument("SerializedArray: negative length");
    return static_cast<size_t>(length);
  }
};

}  // namespace Velka::Helpers
