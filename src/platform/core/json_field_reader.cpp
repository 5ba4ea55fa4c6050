// Reading field values from authored JSON, one visitor call per field kind. Every value is
// checked for its kind before it is used; a wrong one is a LoadError naming file, JSON pointer
// and what was expected there. Missing fields keep the type's default.
#include "platform/core/json_field_reader.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "platform/core/asset_catalogue.h"
#include "platform/core/data_assets.h"
#include "platform/core/load_error.h"
#include "platform/core/transform.h"

namespace platform {
namespace {

using nlohmann::json;

// Fills described fields from JSON by acting as a Fields visitor. A reader works in one of two
// modes: over a list of source objects, where fields are looked up by name and later sources win,
// or over a single array element, which answers whatever name is asked. Record and Array create
// child readers of these kinds, so nesting follows the JSON, and a JsonPlace travels along to give
// errors their position. What needs the surroundings (references, events, assets, data assets,
// layer names) is passed to the Sink. CheckUnknown must come after Describe, because the visits
// themselves collect the known names.
std::string EscapeToken(std::string_view key) {
  std::string out;
  // Going character by character keeps an inserted '~' from being escaped again: \"a/b~c\" becomes
  // \"a~1b~0c\".
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

// Never returns, which lets the converters below end on it without a return value.
[[noreturn]] void Fail(const JsonPlace& place, const std::string& expected, const json& value) {
  throw LoadError(place.file, place.pointer, expected + ", not " + JsonFieldReader::Shown(value));
}

double Number(const json& v, const JsonPlace& place, const std::string& expected) {
  if (!v.is_number()) Fail(place, expected, v);
  return v.get<double>();
}

float FloatOf(const json& v, const JsonPlace& place) {
  const char* expected = "a number";
  double d = Number(v, place, expected);
  // Checked while still a double, since narrowing an out-of-range value to float is undefined:
  // 1e39 is refused here.
  if (!std::isfinite(d) || std::fabs(d) > double{std::numeric_limits<float>::max()}) {
    Fail(place, "a number within the range of a float", v);
  }
  return static_cast<float>(d);
}

// Accepts each of the three ways the JSON library stores a number and refuses fractions and values
// out of range. The callers pass the limits of a signed type, and the checks lean on that: lo is
// negative and hi is -lo - 1.
int64_t WholeOf(const json& v, const JsonPlace& place, int64_t lo, int64_t hi) {
  const std::string expected =
      "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
  // Must come before the integer test, which is true for unsigned numbers too; reading one above
  // the int64_t maximum as signed would wrap to a negative. lo needs no check because it is
  // negative.
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(hi)) Fail(place, expected, v);
    return static_cast<int64_t>(u);
  }
  if (v.is_number_integer()) {
    int64_t i = v.get<int64_t>();
    if (i < lo || i > hi) Fail(place, expected, v);
    return i;
  }
  if (v.is_number_float()) {
    // 3.0 is a whole number too; 2.5 is not.
    double d = v.get<double>();
    // The upper bound is -lo, not hi, because the int64_t maximum has no exact double and would
    // round up to 2^63, letting 2^63 itself through to an overflowing cast. For int32_t, -lo is
    // 2147483648.0, so 2147483647.0 passes and 2147483648.0 fails. NaN fails the floor comparison.
    if (std::floor(d) != d || d < static_cast<double>(lo) || d >= -static_cast<double>(lo)) {
      Fail(place, expected, v);
    }
    auto i = static_cast<int64_t>(d);
    if (i > hi) Fail(place, expected, v);
    return i;
  }
  Fail(place, expected, v);
}

template <int N>
glm::vec<N, float> VectorOf(const json& v, const JsonPlace& place) {
  static const char* const kShapes[] = {"", "", "an array of 2 numbers [x, y]",
                                        "an array of 3 numbers [x, y, z]",
                                        "an array of 4 numbers [x, y, z, w]"};
  // The length must match exactly, so a Vec2 given three numbers is an error rather than being cut
  // short. N also indexes the message table, whose first two entries are fillers.
  if (!v.is_array() || v.size() != N) Fail(place, kShapes[N], v);
  glm::vec<N, float> out;
  for (int i = 0; i < N; ++i)
    out[i] = FloatOf(v[static_cast<size_t>(i)], place.Child(static_cast<size_t>(i)));
  return out;
}

// Hand-written values such as 0.7071 are close to unit length. Transforms normalise what they
// are given, and normalising a float quaternion may move it again the next time (or swing
// between two values): settle on a unit value that normalising keeps, so dump -> load -> dump
// gives the same text.
glm::quat Settled(glm::quat q) {
  // Usually a few rounds reach a value that normalising leaves alone, and exact equality is the
  // test for that.
  for (int i = 0; i < 4; ++i) {
    const glm::quat next = glm::normalize(q);
    if (next == q) return q;
    q = next;
  }
  // For values that keep swinging, tries the nearest floats: each component, up and then down, up
  // to four steps, at most 32 candidates. The first one that normalises to itself wins. Components
  // of a unit quaternion lie within -1 to 1, so aiming at 2 or -2 only sets the direction.
  for (int c = 3; c >= 0; --c) {
    for (float toward : {2.0f, -2.0f}) {
      glm::quat p = q;
      for (int step = 0; step < 4; ++step) {
        p[c] = std::nextafter(p[c], toward);
        if (glm::normalize(p) == p) return p;
      }
    }
  }
  // No stable neighbour was found; the last normalised value is still close to unit length.
  return q;
}

glm::quat QuatOf(const json& v, const JsonPlace& place) {
  const char* expected = "a rotation [x, y, z, w] or {\"euler\": [x, y, z]}";
  glm::quat q;
  if (v.is_object()) {
    // The size check refuses extra keys beside \"euler\", which would otherwise be dropped
    // silently.
    if (v.size() != 1 || !v.contains("euler")) Fail(place, expected, v);
    q = EulerToQuat(VectorOf<3>(v["euler"], place.Child("euler")));
  } else if (v.is_array() && v.size() == 4) {
    glm::vec4 xyzw = VectorOf<4>(v, place);
    // The file stores w last, but the constructor takes it first: [0, 0, 0.7071, 0.7071] becomes w
    // = 0.7071, z = 0.7071, a quarter turn about z.
    q = glm::quat(xyzw.w, xyzw.x, xyzw.y, xyzw.z);
  } else {
    Fail(place, expected, v);
  }
  float len = glm::length(q);
  // A near-zero rotation has no direction to normalise, so it is refused before Settled divides by
  // its length.
  if (!(len > 1e-6f)) Fail(place, "a rotation of non-zero length", v);
  return Settled(q);
}

// Returns -1 for anything that is not a hex digit, which the caller turns into a LoadError.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Color ColourOf(const json& v, const JsonPlace& place) {
  const char* expected = "a colour [r, g, b], [r, g, b, a] or \"#RRGGBB\" / \"#RRGGBBAA\"";
  // Array channels are taken as they are, with no clamping to 0..1. With three numbers, alpha
  // keeps Color's default.
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    Color c;
    c.r = FloatOf(v[0], place.Child(size_t{0}));
    c.g = FloatOf(v[1], place.Child(size_t{1}));
    c.b = FloatOf(v[2], place.Child(size_t{2}));
    if (v.size() == 4) c.a = FloatOf(v[3], place.Child(size_t{3}));
    return c;
  }
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    // Length 7 or 9 guarantees whole digit pairs after the '#', so reading s[i + 1] below stays
    // inside the string.
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float channels[4] = {0, 0, 0, 1};
      for (size_t i = 1; i < s.size(); i += 2) {
        int hi = HexDigit(s[i]);
        int lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) Fail(place, expected, v);
        // Positions 1, 3, 5 and 7 map to channels 0 to 3. In \"#FF8000\" the pair \"80\" at
        // position 3 gives 8 * 16 + 0 = 128, so green is 128 / 255, about 0.502; alpha stays 1.
        channels[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      return Color(channels[0], channels[1], channels[2], channels[3]);
    }
  }
  Fail(place, expected, v);
}

EasingCurve CurveOf(const json& v, const JsonPlace& place) {
  const char* expected =
      "a curve: an array of keys {\"time\", \"value\", \"inSlope\", \"outSlope\"}";
  if (!v.is_array()) Fail(place, expected, v);
  std::vector<CurveKey> keys;
  for (size_t i = 0; i < v.size(); ++i) {
    const json& k = v[i];
    JsonPlace at = place.Child(i);
    if (!k.is_object()) Fail(at, "a curve key {\"time\", \"value\", \"inSlope\", \"outSlope\"}", k);
    if (!k.contains("time") || !k.contains("value")) {
      Fail(at, "a curve key with at least \"time\" and \"value\"", k);
    }
    // Slopes left out of the JSON keep CurveKey's defaults, while an unknown key name is an error.
    CurveKey key;
    for (const auto& [name, value] : k.items()) {
      JsonPlace field = at.Child(name);
      if (name == "time")
        key.time = FloatOf(value, field);
      else if (name == "value")
        key.value = FloatOf(value, field);
      else if (name == "inSlope")
        key.inSlope = FloatOf(value, field);
      else if (name == "outSlope")
        key.outSlope = FloatOf(value, field);
      else
        throw LoadError(
            field.file, field.pointer,
            "a curve key field (time, value, inSlope or outSlope), not \"" + name + "\"");
    }
    keys.push_back(key);
  }
  return EasingCurve(std::move(keys));
}

}  // namespace

// Extends the JSON pointer by one escaped step and carries file and scope along: \"/items\" with
// key \"a/b\" gives \"/items/a~1b\".
JsonPlace JsonPlace::Child(std::string_view key) const {
  return {file, pointer + "/" + EscapeToken(key), scope};
}

JsonPlace JsonPlace::Child(size_t index) const {
  return {file, pointer + "/" + std::to_string(index), scope};
}

// --- the plain sink ---

void JsonFieldReader::PlainSink::OnReference(RefBase& ref, const RefTarget&, const json& value,
                                             const JsonPlace& place) {
  // This sink has no scene to look in, so null is the one value it can honour, and it clears the
  // reference.
  if (!value.is_null()) Fail(place, "null (scene objects cannot be referenced here)", value);
  ref.SetObject(nullptr);
}

void JsonFieldReader::PlainSink::OnEvent(AuthoredEvent& event, const json& value,
                                         const JsonPlace& place) {
  // Null and an empty array both mean no calls; either one replaces whatever calls the event held
  // before.
  if (!value.is_null() && !value.empty()) {
    Fail(place, "no event calls (scene objects cannot be referenced here)", value);
  }
  event.calls().clear();
}

// Without a DataAssets store a named data asset is an error, unlike OnAsset, which then just
// returns -1.
DataAsset* JsonFieldReader::PlainSink::OnData(const std::string& name, const DataTarget& target,
                                              const JsonPlace& place) {
  if (!data_)
    throw LoadError(place.file, place.pointer, "no data asset here, not \"" + name + "\"");
  try {
    return &data_->Get(name, target);
  } catch (const LoadError& e) {
    // Raised again at the place that names the asset, with the inner message kept, so the reader
    // sees both where it was asked for and what went wrong inside.
    throw LoadError(place.file, place.pointer,
                    "a usable data asset \"" + name + "\" (" + std::string(e.what()) + ")");
  }
}

int JsonFieldReader::PlainSink::OnAsset(AssetKind kind, const std::string& name,
                                        const JsonPlace& place) {
  // With no catalogue the name goes unchecked and the handle is -1, the same handle Asset gives an
  // empty name.
  return assets_ ? assets_->Resolve(kind, name, place.file, place.pointer) : -1;
}

// Returns a reference, so the fallback names are a static that outlives the call.
const LayerNames& JsonFieldReader::PlainSink::Layers() {
  static const LayerNames kDefault;
  return assets_ ? assets_->layers() : kDefault;
}

// --- the reader ---

JsonFieldReader::JsonFieldReader(std::vector<JsonSource> sources, Sink& sink, std::string typeName)
    : sources_(std::move(sources)), sink_(sink), typeName_(std::move(typeName)) {}

// Element mode: keeps a pointer to `element`, which must outlive the reader.
JsonFieldReader::JsonFieldReader(const json& element, JsonPlace place, Sink& sink)
    : element_(&element), elementPlace_(std::move(place)), sink_(sink) {}

// Demangles a typeid name for messages. If that fails, the input is used unchanged.
std::string JsonFieldReader::ReadableTypeName(std::string_view mangled) {
  std::string name(mangled);
  int status = 0;
  // The demangler allocates its result with malloc, so it must be released with free, not delete.
  std::unique_ptr<char, void (*)(void*)> readable(
      abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), &std::free);
  if (status == 0 && readable) name = readable.get();
  if (name.rfind("platform::", 0) == 0) name = name.substr(10);
  return name;
}

// Shortens a value for error messages to at most 60 bytes: 57 plus the three dots. Invalid UTF-8
// is replaced, because by default dump would throw and hide the real error.
std::string JsonFieldReader::Shown(const json& value) {
  std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return text;
}

// Finds the value for a field, or returns false so that the caller leaves the member untouched.
// `out` points into the JSON, so the document must outlive its use. An explicit null counts as
// found.
bool JsonFieldReader::Take(std::string_view name, Found& out) {
  if (element_) {
    out = {element_, elementPlace_};
    return true;
  }
  // Noted even when no source has the field, since CheckUnknown needs the full list of legal
  // names.
  known_.emplace_back(name);
  const std::string key(name);
  // Searched from the back, so the last source that has the key wins: with {\"speed\": 1} then
  // {\"speed\": 2}, the result is 2.
  for (auto it = sources_.rbegin(); it != sources_.rend(); ++it) {
    auto f = it->object->find(key);
    if (f != it->object->end()) {
      out = {&*f, it->place.Child(name)};
      return true;
    }
  }
  return false;
}

// Reports the first key that no visit asked for, which catches misspelt fields that would
// otherwise silently keep their defaults. Call it only after Describe has visited all fields;
// before that, legal keys look unknown.
void JsonFieldReader::CheckUnknown() const {
  for (const JsonSource& s : sources_) {
    for (const auto& [key, value] : s.object->items()) {
      bool known = false;
      for (const auto& k : known_) known = known || k == key;
      if (known) continue;
      std::string list;
      for (const auto& k : known_) list += (list.empty() ? "" : ", ") + k;
      JsonPlace at = s.place.Child(key);
      throw LoadError(at.file, at.pointer,
                      "a field of " + typeName_ +
                          (list.empty() ? " (it has none)" : " (one of: " + list + ")") +
                          ", not \"" + key + "\"");
    }
  }
}

void JsonFieldReader::Bool(std::string_view name, bool& v) {
  Found f;
  if (!Take(name, f)) return;
  if (!f.value->is_boolean()) Fail(f.place, "true or false", *f.value);
  v = f.value->get<bool>();
}

void JsonFieldReader::Int(std::string_view name, int32_t& v) {
  Found f;
  if (!Take(name, f)) return;
  v = static_cast<int32_t>(WholeOf(*f.value, f.place, std::numeric_limits<int32_t>::min(),
                                   std::numeric_limits<int32_t>::max()));
}

void JsonFieldReader::Int64(std::string_view name, int64_t& v) {
  Found f;
  if (!Take(name, f)) return;
  v = WholeOf(*f.value, f.place, std::numeric_limits<int64_t>::min(),
              std::numeric_limits<int64_t>::max());
}

void JsonFieldReader::Float(std::string_view name, float& v) {
  Found f;
  if (Take(name, f)) v = FloatOf(*f.value, f.place);
}

void JsonFieldReader::String(std::string_view name, std::string& v) {
  Found f;
  if (!Take(name, f)) return;
  if (!f.value->is_string()) Fail(f.place, "a text string", *f.value);
  v = f.value->get<std::string>();
}

// Takes either a listed name or the number of a listed value; other input fails with a message
// that lists the choices. Numbers written as 2.0 are not accepted.
void JsonFieldReader::Enum(std::string_view name, int& v, const EnumInfo& info) {
  Found f;
  if (!Take(name, f)) return;
  const json& value = *f.value;
  if (value.is_string()) {
    if (auto* e = info.FindByName(value.get_ref<const std::string&>())) {
      v = e->second;
      return;
    }
  } else if (value.is_number_integer()) {
    if (auto* e = info.FindByValue(static_cast<int>(WholeOf(
            value, f.place, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())))) {
      v = e->second;
      return;
    }
  }
  std::string names;
  for (const auto& [n, i] : info.values) {
    names += (names.empty() ? "" : ", ") + std::string(n) + " (" + std::to_string(i) + ")";
  }
  Fail(f.place, "a value of " + std::string(info.typeName) + ": one of " + names, value);
}

void JsonFieldReader::Vec2(std::string_view name, glm::vec2& v) {
  Found f;
  if (Take(name, f)) v = VectorOf<2>(*f.value, f.place);
}

void JsonFieldReader::Vec3(std::string_view name, glm::vec3& v) {
  Found f;
  if (Take(name, f)) v = VectorOf<3>(*f.value, f.place);
}

void JsonFieldReader::Vec4(std::string_view name, glm::vec4& v) {
  Found f;
  if (Take(name, f)) v = VectorOf<4>(*f.value, f.place);
}

void JsonFieldReader::Quat(std::string_view name, glm::quat& v) {
  Found f;
  if (Take(name, f)) v = QuatOf(*f.value, f.place);
}

void JsonFieldReader::Colour(std::string_view name, Color& v) {
  Found f;
  if (Take(name, f)) v = ColourOf(*f.value, f.place);
}

void JsonFieldReader::Curve(std::string_view name, EasingCurve& v) {
  Found f;
  if (Take(name, f)) v = CurveOf(*f.value, f.place);
}

// Checks only the JSON kind; what the text refers to is left to the sink.
void JsonFieldReader::Reference(std::string_view name, RefBase& v, const RefTarget& target) {
  Found f;
  if (!Take(name, f)) return;
  if (!f.value->is_string() && !f.value->is_null()) {
    Fail(f.place, "a reference \"#id\", \"#id/Child/Path\" or \"#id@Type\", or null", *f.value);
  }
  sink_.OnReference(v, target, *f.value, f.place);
}

void JsonFieldReader::Asset(std::string_view name, AssetKind kind, AssetRefBase& asset) {
  Found f;
  if (!Take(name, f)) return;
  if (f.value->is_null()) {
    asset = AssetRefBase{};
    return;
  }
  if (!f.value->is_string()) {
    Fail(f.place, std::string("a ") + AssetCatalogue::KindName(kind) + " name or null", *f.value);
  }
  std::string assetName = f.value->get<std::string>();
  // Must run before the name is moved away on the next line. An empty name skips the lookup and
  // gets handle -1.
  asset.handle = assetName.empty() ? -1 : sink_.OnAsset(kind, assetName, f.place);
  asset.name = std::move(assetName);
}

void JsonFieldReader::Mask(std::string_view name, LayerMask& mask) {
  Found f;
  if (Take(name, f)) mask = sink_.Layers().ReadMask(*f.value, f.place);
}

void JsonFieldReader::Data(std::string_view name, DataRefBase& ref, const DataTarget& target) {
  Found f;
  if (!Take(name, f)) return;
  if (f.value->is_null()) {
    ref.assetName.clear();
    ref.asset = nullptr;
    return;
  }
  if (!f.value->is_string()) Fail(f.place, "a data asset name or null", *f.value);
  std::string assetName = f.value->get<std::string>();
  // May throw, so the lookup comes before either member is changed, and a failed load leaves the
  // old name and pointer together.
  ref.asset = sink_.OnData(assetName, target, f.place);
  ref.assetName = std::move(assetName);
}

void JsonFieldReader::Event(std::string_view name, AuthoredEvent& v) {
  Found f;
  if (!Take(name, f)) return;
  if (!f.value->is_array() && !f.value->is_null()) {
    Fail(f.place, "an event: an array of calls {\"target\", \"method\", \"args\"}", *f.value);
  }
  sink_.OnEvent(v, *f.value, f.place);
}

// Unlike other fields, a record is merged: all sources that hold it feed one child reader, in
// order. With {\"size\": {\"x\": 1, \"y\": 2}} and a later {\"size\": {\"y\": 5}}, x is 1 and y is
// 5.
void JsonFieldReader::Record(std::string_view name, RecordAccess& record) {
  const std::string typeName = ReadableTypeName(record.typeName());
  const std::string expected = "an object with the fields of " + typeName;
  std::vector<JsonSource> sources;
  if (element_) {
    if (!element_->is_object()) Fail(elementPlace_, expected, *element_);
    sources.push_back({element_, elementPlace_});
  } else {
    // Take is not used here because it stops at one source, so the name has to be noted by hand.
    known_.emplace_back(name);
    const std::string key(name);
    for (const JsonSource& s : sources_) {
      auto f = s.object->find(key);
      if (f == s.object->end()) continue;
      JsonPlace at = s.place.Child(name);
      if (!f->is_object()) Fail(at, expected, *f);
      sources.push_back({&*f, at});  // later sources override field by field
    }
    // In no source: the record keeps its current values and Describe is not run.
    if (sources.empty()) return;
  }
  JsonFieldReader child(std::move(sources), sink_, typeName);
  record.Describe(child);
  // Each nested record checks its own keys, because the parent only knows the record's name.
  child.CheckUnknown();
}

// An array is not merged: the last source that has it supplies the whole list.
void JsonFieldReader::Array(std::string_view name, ArrayAccess& array) {
  Found f;
  if (!Take(name, f)) return;
  if (!f.value->is_array()) Fail(f.place, "an array", *f.value);
  // Elements that already existed are kept, not reset, so a record element's missing fields hold
  // what was there before; added ones start from their defaults.
  array.resize(f.value->size());
  for (size_t i = 0; i < f.value->size(); ++i) {
    // A fresh reader per element, so errors point at the index, as in \"/points/2\". It ignores
    // the field name and hands out the element itself, which also makes arrays inside arrays work.
    JsonFieldReader element((*f.value)[i], f.place.Child(i), sink_);
    array.VisitElement(element, i, name);
  }
}

}  // namespace platform
