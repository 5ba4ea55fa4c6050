// One commit of the browser store: what it sets and deletes, written whole into a single
// local-storage entry before any of it is applied, so a page killed part way through applying
// it is completed when it opens next. The text gives every length, so keys and values of any
// bytes round-trip; a text that does not parse to its last byte is refused as a whole.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class StoreJournal {
 public:
  /// Entry texts by key (type letter and value, as the entry stores them); nullopt deletes it.
  using Entries = std::map<std::string, std::optional<std::string>, std::less<>>;

  /// The commit first empties every entry of the game (a DeleteAll inside it).
  bool clearsAll = false;
  Entries entries;

  bool empty() const { return !clearsAll && entries.empty(); }
  /// True when this commit decides `key` (sets, deletes or empties it); `text` is then what the
  /// key holds after it, nullopt for absent.
  bool Decides(std::string_view key, std::optional<std::string>& text) const;

  std::string Encode() const;
  /// nullopt when `text` is not one whole journal (damaged, cut short, another format).
  static std::optional<StoreJournal> Decode(std::string_view text);
};

}  // namespace platform
