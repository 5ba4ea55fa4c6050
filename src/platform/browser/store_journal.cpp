#include "platform/browser/store_journal.h"

#include <fmt/format.h>

#include <cstdint>

// The text: "punchline journal 1\n", then "c" (empties first) or "-", the number of entries and
// "\n"; then per entry "w<key length>:<key><text length>:<text>" or "d<key length>:<key>".

namespace platform {
namespace {

constexpr std::string_view kMagic = "punchline journal 1\n";
// Lengths are byte counts of one local-storage entry; ten digits cover any of them.
constexpr size_t kMostDigits = 10;

void AppendPiece(std::string& out, std::string_view piece) {
  out += fmt::format("{}:", piece.size());
  out.append(piece);
}

// Reads the journal from the front, refusing anything but the exact format.
class Reader {
 public:
  explicit Reader(std::string_view text) : rest_(text) {}

  bool Literal(std::string_view expected) {
    if (rest_.substr(0, expected.size()) != expected) return false;
    rest_.remove_prefix(expected.size());
    return true;
  }
  std::optional<char> Char() {
    if (rest_.empty()) return std::nullopt;
    const char c = rest_.front();
    rest_.remove_prefix(1);
    return c;
  }
  std::optional<uint64_t> Number() {
    size_t digits = 0;
    uint64_t n = 0;
    while (digits < rest_.size() && rest_[digits] >= '0' && rest_[digits] <= '9') {
      if (digits == kMostDigits) return std::nullopt;
      n = n * 10 + static_cast<uint64_t>(rest_[digits] - '0');
      ++digits;
    }
    if (digits == 0) return std::nullopt;
    rest_.remove_prefix(digits);
    return n;
  }
  std::optional<std::string> Piece() {
    const std::optional<uint64_t> length = Number();
    if (!length || !Literal(":") || *length > rest_.size()) return std::nullopt;
    std::string piece(rest_.substr(0, static_cast<size_t>(*length)));
    rest_.remove_prefix(static_cast<size_t>(*length));
    return piece;
  }
  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

}  // namespace

bool StoreJournal::Decides(std::string_view key, std::optional<std::string>& text) const {
  auto it = entries.find(key);
  if (it != entries.end()) {
    text = it->second;
    return true;
  }
  if (!clearsAll) return false;
  text.reset();
  return true;
}

std::string StoreJournal::Encode() const {
  std::string out(kMagic);
  out += fmt::format("{}{}\n", clearsAll ? 'c' : '-', entries.size());
  for (const auto& [key, text] : entries) {
    out += text ? 'w' : 'd';
    AppendPiece(out, key);
    if (text) AppendPiece(out, *text);
  }
  return out;
}

std::optional<StoreJournal> StoreJournal::Decode(std::string_view text) {
  Reader in(text);
  StoreJournal journal;
  if (!in.Literal(kMagic)) return std::nullopt;
  const std::optional<char> clears = in.Char();
  if (clears != 'c' && clears != '-') return std::nullopt;
  journal.clearsAll = clears == 'c';
  const std::optional<uint64_t> count = in.Number();
  if (!count || !in.Literal("\n")) return std::nullopt;
  for (uint64_t i = 0; i < *count; ++i) {
    const std::optional<char> kind = in.Char();
    if (kind != 'w' && kind != 'd') return std::nullopt;
    std::optional<std::string> key = in.Piece();
    if (!key) return std::nullopt;
    std::optional<std::string> value;
    if (kind == 'w') {
      value = in.Piece();
      if (!value) return std::nullopt;
    }
    // Each key once: a second one means the text is not what Encode wrote.
    if (!journal.entries.emplace(std::move(*key), std::move(value)).second) return std::nullopt;
  }
  if (!in.AtEnd()) return std::nullopt;
  return journal;
}

}  // namespace platform
