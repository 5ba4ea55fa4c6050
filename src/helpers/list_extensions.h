// ListExtensions: a random element of a list, with the same exclusive upper bound as the array
// form (by default the last element is never picked).
#pragma once

#include <vector>

#include "helpers/array_extensions.h"

namespace Velka::Helpers {

class ListExtensions {
 public:
  /// An element at a random index in [from, upper), upper = `to`, or count − 1 when `to` is −1;
  /// a null or empty list gives T{}.
  template <class T>
  static T GetRandomElement(const std::vector<T>* list, int from = 0, int to = -1) {
    return list ? ArrayExtensions::GetRandomElement(*list, from, to) : T{};
  }
  template <class T>
  static T GetRandomElement(const std::vector<T>& list, int from = 0, int to = -1) {
    return ArrayExtensions::GetRandomElement(list, from, to);
  }
};

}  // namespace Velka::Helpers
