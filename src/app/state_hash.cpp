// Walks the dump's JSON tree instead of its text, so no large string is built; each value is
// tagged by kind so ["ab"] and ["a", "b"] hash apart.
#include "app/state_hash.h"

#include <fmt/format.h>

#include "platform/core/scene.h"
#include "platform/core/scene_dump.h"

namespace app {
namespace {

using ojson = nlohmann::ordered_json;

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// Xor comes before multiply for each byte, so the result depends on the order of the bytes as well
// as their values.
void Mix(uint64_t& h, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= bytes[i];
    h *= kFnvPrime;
  }
}

// Nine bytes go in, the tag and a 64-bit size. The size marks where a text or container ends, so
// neighbouring values cannot run together.
void MixTag(uint64_t& h, char tag, uint64_t size) {
  Mix(h, &tag, 1);
  Mix(h, &size, sizeof size);
}

void MixText(uint64_t& h, char tag, const std::string& s) {
  MixTag(h, tag, s.size());
  Mix(h, s.data(), s.size());
}

// Recurses depth first. An ordered_json object keeps insertion order, so the same members in
// another order give another hash.
void MixJson(uint64_t& h, const ojson& j) {
  switch (j.type()) {
    case ojson::value_t::object:
      MixTag(h, '{', j.size());
      for (const auto& [key, value] : j.items()) {
        MixText(h, 'k', key);
        MixJson(h, value);
      }
      break;
    case ojson::value_t::array:
      MixTag(h, '[', j.size());
      for (const auto& value : j) MixJson(h, value);
      break;
    case ojson::value_t::string:
      MixText(h, 's', j.get_ref<const std::string&>());
      break;
    case ojson::value_t::boolean:
      MixTag(h, j.get<bool>() ? 't' : 'f', 0);
      break;
    case ojson::value_t::number_integer:
    case ojson::value_t::number_unsigned:
      // The value takes the size's place. Signed and unsigned 5 hash alike, but the float 5.0
      // differs through its own tag.
      MixTag(h, 'i', static_cast<uint64_t>(j.get<int64_t>()));
      break;
    case ojson::value_t::number_float: {
      double d = j.get<double>();
      // The comparison holds for -0 too, and the assignment clears its sign bit, which would
      // otherwise change the bytes mixed below.
      if (d == 0.0) d = 0.0;  // -0 and 0 are the same state
      MixTag(h, 'd', 0);
      Mix(h, &d, sizeof d);
      break;
    }
    default:
      MixTag(h, 'n', 0);
      break;
  }
}

}  // namespace

uint64_t StateHash::Of(const platform::Scene& scene) {
  uint64_t h = kFnvOffset;
  MixJson(h, platform::SceneDump::Dump(scene));
  return h;
}

// Pads with zeros to at least 16 digits: 255 gives 00000000000000ff.
std::string StateHash::Hex(uint64_t hash) { return fmt::format("{:016x}", hash); }

}  // namespace app
