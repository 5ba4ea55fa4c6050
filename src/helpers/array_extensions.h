// ArrayExtensions: grow, shrink, swap and pick from arrays (std::vector here; an empty vector
// plays the part of an empty array reference). Indexes the rules do not name are the caller's
// error and throw std::out_of_range rather than touch memory outside the array.
#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/services/random.h"

namespace Velka::Helpers {

class ArrayExtensions {
 public:
  /// Grows by one slot at the end. index −1: `value` goes last; index ≥ 0: the elements from
  /// index on move up and `value` goes to index; other negatives leave the new slot empty.
  template <class T>
  static void Add(std::vector<T>& array, T value, int index = -1);
  /// Removes the element at `index`; an index at or past the last drops the last. A one-element
  /// array becomes empty whatever the index.
  template <class T>
  static void Remove(std::vector<T>& array, int index);
  /// Exchanges two elements; nothing when either index is outside the array.
  template <class T>
  static void Swap(std::vector<T>& array, int from, int to);
  /// An element at a random index in [from, upper), upper = `to`, or size − 1 when `to` is −1
  /// (so by default the last element is never picked). An empty array gives T{}.
  template <class T>
  static T GetRandomElement(const std::vector<T>& array, int from = 0, int to = -1);
  template <class T>
  static bool IsNullOrEmpty(const std::vector<T>* array) {
    return !array || array->empty();
  }
  template <class T>
  static bool IsNullOrEmpty(const std::vector<T>& array) {
    return array.empty();
  }

 private:
  static size_t CheckedIndex(int index, size_t size, const char* what) {
    if (index < 0 || static_cast<size_t>(index) >= size) throw std::out_of_range(what);
    return static_cast<size_t>(index);
  }
};

template <class T>
void ArrayExtensions::Add(std::vector<T>& array, T value, int index) {
  if (index >= 0 && static_cast<size_t>(index) > array.size()) {
    throw std::out_of_range("ArrayExtensions::Add: index past the end of the array");
  }
  array.emplace_back();
  if (index == -1) {
    array.back() = std::move(value);
  } else if (index >= 0) {
    for (size_t i = array.size() - 1; i > static_cast<size_t>(index); --i) {
      array[i] = std::move(array[i - 1]);
    }
    array[static_cast<size_t>(index)] = std::move(value);
  }
}

template <class T>
void ArrayExtensions::Remove(std::vector<T>& array, int index) {
  if (array.empty()) return;
  if (array.size() == 1) {
    array.clear();
    return;
  }
  if (index < 0) throw std::out_of_range("ArrayExtensions::Remove: negative index");
  size_t i = std::min(static_cast<size_t>(index), array.size() - 1);
  array.erase(array.begin() + static_cast<std::ptrdiff_t>(i));
}

template <class T>
void ArrayExtensions::Swap(std::vector<T>& array, int from, int to) {
  if (from < 0 || to < 0 || static_cast<size_t>(from) >= array.size() ||
      static_cast<size_t>(to) >= array.size()) {
    return;
  }
  std::swap(array[static_cast<size_t>(from)], array[static_cast<size_t>(to)]);
}

template <class T>
T ArrayExtensions::GetRandomElement(const std::vector<T>& array, int from, int to) {
  if (array.empty()) return T{};
  int upper = to == -1 ? static_cast<int>(array.size()) - 1 : to;
  int index = platform::Random::Range(from, upper);
  return array[CheckedIndex(index, array.size(), "ArrayExtensions::GetRandomElement: index")];
}

}  // namespace Velka::Helpers
