// Layer names and the authored forms of layers and masks. Every refusal names the file, the JSON
// pointer and the layers there are, so a typo in a level shows what it could have been.
#include "platform/core/layer_names.h"

#include <cstdint>
#include <stdexcept>

#include "platform/core/json_field_reader.h"
#include "platform/core/load_error.h"

namespace platform {
namespace {

using nlohmann::json;

// Being noreturn lets ReadLayer end on a call to this without a return value.
[[noreturn]] void Fail(const JsonPlace& place, const std::string& expected, const json& value) {
  throw LoadError(place.file, place.pointer, expected + ", not " + JsonFieldReader::Shown(value));
}

}  // namespace

// An empty string in names_ marks a number without a name; FromJson, NameToLayer and Known all
// rely on that.
LayerNames::LayerNames() { names_[0] = "Default"; }

LayerNames LayerNames::FromJson(const json& document, const std::string& label) {
  const JsonPlace top{label, "", 0};
  if (!document.is_object() || document.size() != 1 || !document.contains("layers") ||
      !document["layers"].is_object()) {
    Fail(top, "{\"layers\": {\"name\": number, ...}}", document);
  }
  LayerNames out;
  // The constructor has already named layer 0, so without this a file giving 0 any name would be
  // refused as a repeat. A file that leaves 0 out leaves it unnamed.
  out.names_[0].clear();
  const JsonPlace list = top.Child("layers");
  for (const auto& [name, value] : document["layers"].items()) {
    const JsonPlace at = list.Child(name);
    if (name.empty()) Fail(at, "a layer name that is not empty", value);
    const bool whole = value.is_number_integer() || value.is_number_unsigned();
    // Anything but a whole number becomes -1 and meets the same refusal as a bad number. Unsigned
    // values too big for int64_t turn negative here, so they are refused too. Unlike in ReadLayer,
    // 3.0 does not pass.
    const int64_t n = whole ? value.get<int64_t>() : -1;
    if (n < 0 || n >= kLayerCount) Fail(at, "a layer number from 0 to 31", value);
    std::string& slot = out.names_[static_cast<size_t>(n)];
    if (!slot.empty()) Fail(at, "a layer number not named before (\"" + slot + "\" has it)", value);
    slot = name;
  }
  return out;
}

int LayerNames::NameToLayer(std::string_view name) const {
  // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i) {
    if (names_[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

const std::string& LayerNames::LayerToName(int layer) const {
  // Static because the caller gets a reference, which must outlive the call.
  static const std::string kNone;
  if (layer < 0 || layer >= kLayerCount) return kNone;
  return names_[static_cast<size_t>(layer)];
}

LayerMask LayerNames::GetMask(std::initializer_list<std::string_view> names) const {
  LayerMask mask;
  for (std::string_view name : names) {
    int layer = NameToLayer(name);
    if (layer < 0) {
      throw std::invalid_argument("LayerNames::GetMask: no layer is called \"" + std::string(name) +
                                  "\" (layers: " + Known() + ")");
    }
    // The shift is done unsigned because layer 31 lands on the sign bit. Layers 0 and 8 give 1 |
    // 256 = 257.
    mask.bits = static_cast<int32_t>(static_cast<uint32_t>(mask.bits) | (1u << layer));
  }
  return mask;
}

int LayerNames::ReadLayer(const json& value, const JsonPlace& place) const {
  if (value.is_string()) {
    int layer = NameToLayer(value.get_ref<const std::string&>());
    if (layer < 0) Fail(place, "a layer name (" + Known() + ") or a number from 0 to 31", value);
    return layer;
  }
  if (value.is_number()) {
    const double d = value.get<double>();
    // The range is tested before the cast, since converting a double that int cannot hold is
    // undefined. 3.0 passes as 3; 2.5 truncates to 2, differs and is refused.
    if (d >= 0 && d < kLayerCount && static_cast<double>(static_cast<int>(d)) == d) {
      return static_cast<int>(d);
    }
  }
  Fail(place, "a layer from 0 to 31, or a layer name (" + Known() + ")", value);
}

LayerMask LayerNames::ReadMask(const json& value, const JsonPlace& place) const {
  // Bits as an int; 4294967295 (every layer) is the unsigned spelling of -1.
  const char* expected = "a layer mask: a list of layer names, or an int of 32 bits";
  // Must come before the is_number_integer test, which is also true for unsigned values.
  if (value.is_number_unsigned()) {
    const uint64_t u = value.get<uint64_t>();
    if (u > UINT32_MAX) Fail(place, expected, value);
    return LayerMask{static_cast<int32_t>(static_cast<uint32_t>(u))};
  }
  if (value.is_number_integer()) {
    const int64_t n = value.get<int64_t>();
    if (n < INT32_MIN) Fail(place, expected, value);
    return LayerMask{static_cast<int32_t>(n)};
  }
  if (!value.is_array()) Fail(place, "a layer mask: a list of layer names, or an int", value);
  LayerMask mask;
  for (size_t i = 0; i < value.size(); ++i) {
    // A number inside a list is a layer, not bits: [3] gives the mask 8, while a bare 3 means
    // layers 0 and 1. Repeated layers change nothing, and an empty list gives an empty mask.
    const int layer = ReadLayer(value[i], place.Child(i));
    mask.bits = static_cast<int32_t>(static_cast<uint32_t>(mask.bits) | (1u << layer));
  }
  return mask;
}

std::string LayerNames::Known() const {
  std::string out;
  for (int i = 0; i < kLayerCount; ++i) {
    const std::string& n = names_[static_cast<size_t>(i)];
    // Gives text such as "Default 0, player 8", in order of number.
    if (!n.empty()) out += (out.empty() ? "" : ", ") + n + " " + std::to_string(i);
  }
  return out.empty() ? "none are named" : out;
}

}  // namespace platform
