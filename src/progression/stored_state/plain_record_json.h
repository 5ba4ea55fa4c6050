// JSON text of plain records (types with a Describe): one object whose members are named and
// ordered as Describe lists them, written compactly. Reading leaves a missing member as it was
// and ignores members the record does not have. Used by SerializedList for stored lists.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/fields.h"

class PlainRecordJson {
 public:
  using Describer = std::function<void(platform::Fields&)>;

  /// Compact JSON of the fields `describe` lists. Plain kinds only (bool, numbers, string, enum,
  /// nested record, array); any other kind is a programming error (std::logic_error). JSON holds
  /// only Unicode text: bytes of a string that are not UTF-8 are written as U+FFFD, and
  /// `replaced` (when given) tells whether that happened.
  static std::string Write(const Describer& describe, bool* replaced = nullptr);
  /// Reads `text` into the fields `describe` lists. False, with `error` naming the JSON pointer
  /// and what was expected, when the text is not JSON or a value is of the wrong kind; the fields
  /// may then be half-read, so read into a fresh record.
  static bool Read(std::string_view text, const Describer& describe, std::string& error);

  template <class T>
  static std::string Write(T& record, bool* replaced = nullptr) {
    return Write([&](platform::Fields& f) { record.Describe(f); }, replaced);
  }
  template <class T>
  static bool Read(std::string_view text, T& record, std::string& error) {
    return Read(
        text, [&](platform::Fields& f) { record.Describe(f); }, error);
  }
};
