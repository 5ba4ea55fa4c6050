// ScriptedInput's builders and its JSON form. Floats are written through a float-typed JSON
// document, so each is its shortest round-trip text ("0.1", not the double's "0.100000001...").
#include "platform/input/scripted_input.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/asset_files.h"
#include "platform/core/load_error.h"

namespace platform {
namespace {

using FloatJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                       std::int64_t, std::uint64_t, float>;

// Serves both directions of the name lookup. A type without a row here would be written as "?",
// which ReadEvent refuses.
constexpr std::array<std::pair<std::string_view, InputEventType>, 10> kTypeNames{{
    {"PointerDown", InputEventType::PointerDown},
    {"PointerUp", InputEventType::PointerUp},
    {"PointerMove", InputEventType::PointerMove},
    {"KeyDown", InputEventType::KeyDown},
    {"KeyUp", InputEventType::KeyUp},
    {"PointerAxes", InputEventType::PointerAxes},
    {"FocusLost", InputEventType::FocusLost},
    {"FocusGained", InputEventType::FocusGained},
    {"ScreenResized", InputEventType::ScreenResized},
    {"Quit", InputEventType::Quit},
}};

// Builds the list of accepted names for error messages from the table, so the two agree.
std::string TypeList() {
  std::string s;
  for (const auto& [name, type] : kTypeNames) {
    if (!s.empty()) s += ", ";
    s += name;
  }
  return s;
}

glm::vec2 ReadVec2(const nlohmann::json& j, const std::string& source, const std::string& at) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
    throw LoadError(source, at, "an array of two numbers");
  }
  const double x = j[0].get<double>();
  const double y = j[1].get<double>();
  // The limit sits a little below the largest float, about 3.4e38, so the narrowing below cannot
  // overflow. A value such as 1e39 is finite as a double but is refused here.
  if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 3.0e38 || std::fabs(y) > 3.0e38) {
    throw LoadError(source, at, "two finite numbers within the float range");
  }
  return {static_cast<float>(x), static_cast<float>(y)};
}

// Members may come in any order. Unknown ones are errors, so a misspelt name is reported instead
// of silently leaving a default in place.
InputEvent ReadEvent(const nlohmann::json& j, const std::string& source, const std::string& at) {
  if (!j.is_object()) throw LoadError(source, at, "an event object");
  InputEvent e;
  bool typed = false;
  for (const auto& [member, value] : j.items()) {
    // Extends the JSON pointer for messages: "/events/2" and "frame" give "/events/2/frame".
    const std::string where = at + "/" + member;
    if (member == "frame") {
      // The number must be written as an integer: 3 is accepted, 3.0 is not.
      if (!value.is_number_integer() || value.get<long long>() < 0) {
        throw LoadError(source, where, "a whole frame number from 0");
      }
      e.frame = value.get<long long>();
    } else if (member == "type") {
      if (!value.is_string() ||
          !InputEventTypeFromName(value.get_ref<const std::string&>(), e.type)) {
        throw LoadError(source, where, "one of " + TypeList());
      }
      typed = true;
    } else if (member == "position") {
      e.position = ReadVec2(value, source, where);
    } else if (member == "axes") {
      e.axes = ReadVec2(value, source, where);
    } else if (member == "key") {
      if (!value.is_string()) throw LoadError(source, where, "a key name");
      e.key = value.get<std::string>();
    } else {
      throw LoadError(source, where, "no member of this name (frame, type, position, axes, key)");
    }
  }
  // A missing type has to be tracked by a flag, since e.type already holds PointerMove, a valid
  // value.
  if (!typed) throw LoadError(source, at + "/type", "an event type (" + TypeList() + ")");
  // Any frame that was read is 0 or more, so a negative one here is the default -1 and means the
  // member was absent.
  if (e.frame < 0) throw LoadError(source, at + "/frame", "a whole frame number from 0");
  return e;
}

// The axes stay zero, so a PointerAxes event has to be built by hand and given to Add.
InputEvent Make(InputEventType type, long long frame, glm::vec2 position, std::string key = {}) {
  InputEvent e;
  e.type = type;
  e.frame = frame;
  e.position = position;
  e.key = std::move(key);
  return e;
}

}  // namespace

std::string_view InputEventTypeName(InputEventType type) {
  for (const auto& [name, t] : kTypeNames) {
    if (t == type) return name;
  }
  return "?";
}

// `out` is left untouched when the name is unknown. The comparison is exact, case included, unlike
// that of key names.
bool InputEventTypeFromName(std::string_view name, InputEventType& out) {
  for (const auto& [n, t] : kTypeNames) {
    if (n == name) {
      out = t;
      return true;
    }
  }
  return false;
}

// Returning the script lets calls be chained, as in script.Down(0, p).Up(3, p). Nothing is sorted
// here; Play puts the events in frame order.
ScriptedInput& ScriptedInput::Add(InputEvent event) {
  events.push_back(std::move(event));
  return *this;
}

ScriptedInput& ScriptedInput::Move(long long frame, glm::vec2 position) {
  return Add(Make(InputEventType::PointerMove, frame, position));
}

ScriptedInput& ScriptedInput::Down(long long frame, glm::vec2 position) {
  return Add(Make(InputEventType::PointerDown, frame, position));
}

ScriptedInput& ScriptedInput::Up(long long frame, glm::vec2 position) {
  return Add(Make(InputEventType::PointerUp, frame, position));
}

ScriptedInput& ScriptedInput::Key(long long frame, std::string key, bool down) {
  // Key events carry a zero position, which ToJson leaves out; InputSystem does not move the
  // pointer for them.
  return Add(Make(down ? InputEventType::KeyDown : InputEventType::KeyUp, frame, glm::vec2(0.0f),
                  std::move(key)));
}

std::string ScriptedInput::ToJson() const {
  // FloatJson is built on ordered_map, so members are written in the order they are set below:
  // frame, type, then the optional ones.
  FloatJson list = FloatJson::array();
  for (const InputEvent& e : events) {
    FloatJson j = FloatJson::object();
    // Live events carry frame -1, which ReadEvent rejects, so they are written as frame 0. Such an
    // event reads back with frame 0 and no longer compares equal to the original.
    j["frame"] = e.frame < 0 ? 0 : e.frame;
    j["type"] = std::string(InputEventTypeName(e.type));
    // Leaving out a zero vector loses nothing, because a new InputEvent starts with zeros. The
    // test is on the whole vector: (0, 5) is written with both numbers.
    if (e.position != glm::vec2(0.0f)) j["position"] = {e.position.x, e.position.y};
    if (e.axes != glm::vec2(0.0f)) j["axes"] = {e.axes.x, e.axes.y};
    if (!e.key.empty()) j["key"] = e.key;
    list.push_back(std::move(j));
  }
  FloatJson doc = FloatJson::object();
  doc["events"] = std::move(list);
  // The argument is the indent: one space per level, with line breaks.
  return doc.dump(1);
}

ScriptedInput ScriptedInput::FromJson(std::string_view text, const std::string& source) {
  // Parsed with double numbers, not FloatJson, so ReadVec2 can check the range before narrowing to
  // float.
  const nlohmann::json doc = AssetFiles::ParseJson(std::string(text), source);
  if (!doc.is_object()) throw LoadError(source, "", "an object with an \"events\" array");
  // Checked before the lookup of "events", so a document with a misspelt member is told about that
  // name first.
  for (const auto& [member, value] : doc.items()) {
    if (member != "events") throw LoadError(source, "/" + member, "no member but \"events\"");
  }
  const auto list = doc.find("events");
  // A missing member and one of the wrong kind give the same error. An empty array is accepted and
  // gives an empty script.
  if (list == doc.end() || !list->is_array()) {
    throw LoadError(source, "/events", "an array of input events");
  }
  ScriptedInput script;
  script.events.reserve(list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    // The index in the path counts from 0, as JSON pointers do. The first bad event throws, so no
    // partly read script is returned.
    script.events.push_back(ReadEvent((*list)[i], source, "/events/" + std::to_string(i)));
  }
  return script;
}

}  // namespace platform
