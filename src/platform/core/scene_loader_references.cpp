// References ("#id", "#id/Child/Path", "#id@Type") and authored events resolved against the
// plan: in the check they only have to name something that fits; in the build they are set to
// what was made.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/scene_loader_load.h"
#include "platform/core/scene_object.h"

namespace platform {
using nlohmann::json;
using scene_plan::CheckKeys;
using scene_plan::Fail;
using scene_plan::Instance;
using scene_plan::Joined;
using scene_plan::ObjectPlan;
using scene_plan::ParsedRef;
using scene_plan::PendingEvent;
using scene_plan::PendingRef;
using scene_plan::PlanTarget;
using scene_plan::Scope;

namespace {

const std::vector<std::string> kCallKeys = {"target", "method", "args"};

std::string ComponentNames(const ObjectPlan& o) {
  std::vector<std::string> names;
  for (const auto& c : o.components) names.emplace_back(c.type->name);
  return names.empty() ? "none" : Joined(names);
}

// Splits at the first '@', then at the first '/' before it, so "#door/Hinge/Pin@Motor" gives id
// "door", path "Hinge/Pin" and type "Motor". A separator with nothing after it fails, as do "#"
// and "#@Motor", so an empty path or type in the result means that part was not written.
ParsedRef Parse(const json& value, const JsonPlace& place) {
  const std::string expected = "a reference \"#id\", \"#id/Child/Path\" or \"#id@Type\"";
  if (!value.is_string()) Fail(place, expected, value);
  const std::string& s = value.get_ref<const std::string&>();
  if (s.size() < 2 || s[0] != '#') Fail(place, expected, value);
  ParsedRef r;
  std::string rest = s.substr(1);
  if (size_t at = rest.find('@'); at != std::string::npos) {
    r.type = rest.substr(at + 1);
    rest = rest.substr(0, at);
    if (r.type.empty()) Fail(place, expected, value);
  }
  size_t slash = rest.find('/');
  r.id = rest.substr(0, slash);
  if (slash != std::string::npos) r.path = rest.substr(slash + 1);
  if (r.id.empty() || (slash != std::string::npos && r.path.empty())) Fail(place, expected, value);
  return r;
}

/// The object or component a target stands for; null while only checking.
Object* Made(const PlanTarget& t) {
  // During the check the plan has no made object, so callers store null and still get every
  // failure that Parse, FindObject and Fit raise.
  SceneObject* o = t.object->made;
  if (!o) return nullptr;
  switch (t.kind) {
    case PlanTarget::Kind::Object:
      return o;
    case PlanTarget::Kind::Transform:
      return &o->transform();
    case PlanTarget::Kind::Component:
      return t.object->components[t.component].made;
  }
  return nullptr;
}

PlanTarget ComponentAt(ObjectPlan& o, size_t index) {
  return {PlanTarget::Kind::Component, &o, index};
}

// An unregistered type fails before the object's components are looked at, so a misspelt type and
// a component the object lacks give different messages.
PlanTarget FindTyped(ObjectPlan& o, const std::string& type, const json& value,
                     const JsonPlace& place) {
  const ComponentType* t = TypeRegistry::Get().Find(type);
  if (!t) Fail(place, "a registered component type after '@'", value);
  // The exact type first, so "@Base" does not pick a derived component listed before it.
  for (size_t i = 0; i < o.components.size(); ++i) {
    if (o.components[i].type->name == type) return ComponentAt(o, i);
  }
  // No exact match, so take the first component that is a kind of the type: with only a Derived
  // component, "@Base" picks that one. The test needs a live component, so Instance makes a
  // scratch one when nothing is built yet.
  for (size_t i = 0; i < o.components.size(); ++i) {
    if (t->isInstance(Instance(o.components[i]))) return ComponentAt(o, i);
  }
  Fail(place,
       "an object with a " + type + " component (\"" + o.settings.name +
           "\" has: " + ComponentNames(o) + ")",
       value);
}

/// What `r` names on `o` for a slot of `target`'s type (any object when null).
PlanTarget Fit(const ParsedRef& r, ObjectPlan& o, const RefTarget* target, const json& value,
               const JsonPlace& place) {
  if (!target) {
    if (r.type.empty()) return {PlanTarget::Kind::Object, &o, 0};
    return FindTyped(o, r.type, value, place);
  }
  const std::string wanted = JsonFieldReader::ReadableTypeName(target->typeName);
  if (!r.type.empty()) {
    // Object and Transform slots are settled by the object alone, so "@Type" is an error there
    // rather than ignored.
    if (target->kind != RefTarget::Kind::Component) {
      Fail(place, "a reference to a " + wanted + " (\"#id\" or \"#id/Child/Path\", no \"@Type\")",
           value);
    }
    PlanTarget c = FindTyped(o, r.type, value, place);
    // Only the component FindTyped picked is tested against the slot; a later one of the same type
    // is not tried.
    if (!target->accepts(&Instance(o.components[c.component])))
      Fail(place, "a reference to a " + wanted + "; " + r.type + " is not one", value);
    return c;
  }
  switch (target->kind) {
    case RefTarget::Kind::Object:
      return {PlanTarget::Kind::Object, &o, 0};
    case RefTarget::Kind::Transform:
      return {PlanTarget::Kind::Transform, &o, 0};
    case RefTarget::Kind::Component:
      break;
  }
  // A bare "#id" in a component slot takes the first component in list order that the slot
  // accepts.
  for (size_t i = 0; i < o.components.size(); ++i) {
    if (target->accepts(&Instance(o.components[i]))) return ComponentAt(o, i);
  }
  Fail(place,
       "a reference to an object with a " + wanted + " component (\"" + o.settings.name +
           "\" has: " + ComponentNames(o) + ")",
       value);
}

}  // namespace

// Ids belong to the file that wrote them, and place.scope, which must be a valid index into
// scopes_, picks that file's table. BuildPrefab opens a new scope for each instance, so two
// instances of one prefab can hold the same id.
ObjectPlan& SceneLoader::Load::FindObject(const ParsedRef& r, const json& value,
                                          const JsonPlace& place) const {
  const Scope& scope = *scopes_[static_cast<size_t>(place.scope)];
  auto it = scope.ids.find(r.id);
  if (it == scope.ids.end()) {
    std::vector<std::string> ids;
    for (const auto& [id, plan] : scope.ids) ids.push_back(id);
    // The map has no fixed order; sorting keeps the message the same from run to run.
    std::sort(ids.begin(), ids.end());
    Fail(place,
         "a reference to an id of this file (" +
             (ids.empty() ? "it has none" : "ids: " + Joined(ids)) + ")",
         value);
  }
  ObjectPlan* plan = it->second;
  // The path is matched by the names the writing file used, so it still leads to a child that a
  // prefab instance renamed.
  if (!r.path.empty()) {
    plan = FindPlan(*plan, r.path, place.scope);
    if (!plan) Fail(place, "a path to an object below \"#" + r.id + "\"", value);
  }
  return *plan;
}

// JSON null is a valid value and empties the reference. Anything else is parsed, found and fitted
// in check and build alike; only what Made returns differs.
void SceneLoader::Load::ResolveRef(const PendingRef& p) const {
  if (p.value->is_null()) {
    p.ref->SetObject(nullptr);
    return;
  }
  ParsedRef r = Parse(*p.value, p.place);
  p.ref->SetObject(Made(Fit(r, FindObject(r, *p.value, p.place), p.target, *p.value, p.place)));
}

// Null and an empty array both leave the event without calls.
void SceneLoader::Load::ResolveEvent(const PendingEvent& p) {
  if (p.value->is_null()) {
    p.event->calls().clear();
    return;
  }
  // Calls are collected apart and moved in at the end, so a failure halfway leaves the event's old
  // list whole.
  std::vector<AuthoredCall> calls;
  for (size_t i = 0; i < p.value->size(); ++i) {
    const json& c = (*p.value)[i];
    JsonPlace at = p.place.Child(i);
    if (!c.is_object())
      Fail(at, "a call {\"target\": \"#id\", \"method\": ..., \"args\": [...]}", c);
    CheckKeys(c, at, kCallKeys, "a call");
    if (!c.contains("target")) Fail(at, "a call with a \"target\"");
    auto method = c.find("method");
    if (method == c.end()) Fail(at, "a call with a \"method\"");
    if (!method->is_string()) Fail(at.Child("method"), "a method name", *method);
    calls.push_back(MakeCall(c["target"], at.Child("target"), method->get<std::string>(),
                             at.Child("method"), c, at));
  }
  p.event->calls() = std::move(calls);
}

AuthoredCall SceneLoader::Load::MakeCall(const json& targetValue, const JsonPlace& targetPlace,
                                         const std::string& name, const JsonPlace& methodPlace,
                                         const json& call, const JsonPlace& callPlace) {
  ParsedRef r = Parse(targetValue, targetPlace);
  ObjectPlan& o = FindObject(r, targetValue, targetPlace);
  PlanTarget target;
  const MethodInfo* method = nullptr;
  std::vector<std::string> known;
  // With "@Type" only that component's methods count; SceneObject's own are not tried.
  if (!r.type.empty()) {
    target = FindTyped(o, r.type, targetValue, targetPlace);
    const ComponentType* t = o.components[target.component].type;
    method = t->FindMethod(name);
    for (const auto& m : t->methods) known.emplace_back(m.name);
  } else {
    // "#id" alone: SceneObject's own methods, then the first component that has the method.
    for (const auto& m : TypeRegistry::Get().objectMethods()) {
      known.emplace_back(m.name);
      // The first match is kept, but the loops run on so that `known` is complete for the failure
      // message.
      if (!method && m.name == name) {
        method = &m;
        target = {PlanTarget::Kind::Object, &o, 0};
      }
    }
    // When SceneObject already offers the name, `method` is set by now, and a component's method
    // of that name is reached only through "@Type". If two components both offer Open, the earlier
    // one in the list gets the call.
    for (size_t i = 0; i < o.components.size(); ++i) {
      const ComponentType* t = o.components[i].type;
      for (const auto& m : t->methods) {
        known.push_back(t->name + "." + std::string(m.name));
        if (!method && m.name == name) {
          method = &m;
          target = ComponentAt(o, i);
        }
      }
    }
  }
  // Past this check `target` is set as well, which Made relies on: it reads the target's object
  // without testing it.
  if (!method) {
    Fail(methodPlace, "a method that \"" + o.settings.name + "\" offers (" +
                          (known.empty() ? "it has none" : Joined(known)) + "), not \"" + name +
                          "\"");
  }
  AuthoredCall out;
  out.target.SetObject(Made(target));
  out.method = name;
  out.args = Args(*method, call, callPlace);
  return out;
}

std::vector<EventArg> SceneLoader::Load::Args(const MethodInfo& method, const json& call,
                                              const JsonPlace& callPlace) {
  // A call without "args" is read as one with an empty list, which fits only a method without
  // parameters. The array is static so that `args` can refer to it without a copy.
  static const json kNone = json::array();
  auto it = call.find("args");
  const json& args = it == call.end() ? kNone : *it;
  JsonPlace place = callPlace.Child("args");
  // Indexed by the value of ArgKind, so the order must follow that enum.
  static const char* const kKinds[] = {"bool", "int", "float", "string", "object reference"};
  std::string kinds;
  for (ArgKind k : method.params)
    kinds += (kinds.empty() ? "" : ", ") + std::string(kKinds[static_cast<int>(k)]);
  // The counts must match exactly: nothing fills in a left-out argument, and the loop below uses
  // one index for both lists.
  if (!args.is_array() || args.size() != method.params.size()) {
    Fail(place,
         std::to_string(method.params.size()) + " argument(s) for " + std::string(method.name) +
             " (" + (kinds.empty() ? "none" : kinds) + ")",
         args);
  }
  std::vector<EventArg> out;
  JsonFieldReader::PlainSink none(nullptr);
  for (size_t i = 0; i < args.size(); ++i) {
    const json& a = args[i];
    JsonPlace at = place.Child(i);
    switch (method.params[i]) {
      case ArgKind::Bool: {
        bool b = false;
        JsonFieldReader::ReadValue(a, at, none, b);
        out.emplace_back(b);
        break;
      }
      case ArgKind::Int: {
        int32_t n = 0;
        JsonFieldReader::ReadValue(a, at, none, n);
        out.emplace_back(static_cast<int>(n));
        break;
      }
      case ArgKind::Float: {
        float f = 0;
        JsonFieldReader::ReadValue(a, at, none, f);
        out.emplace_back(f);
        break;
      }
      case ArgKind::String: {
        std::string s;
        JsonFieldReader::ReadValue(a, at, none, s);
        out.emplace_back(std::move(s));
        break;
      }
      case ArgKind::ObjectRef: {
        Ref<Object> ref;
        if (!a.is_null()) {
          ParsedRef r = Parse(a, at);
          // refTargets may be shorter than params. A parameter past its end gets a null target,
          // for which Fit accepts any object, or any component named with "@Type".
          const RefTarget* target = i < method.refTargets.size() ? method.refTargets[i] : nullptr;
          ref.SetObject(Made(Fit(r, FindObject(r, a, at), target, a, at)));
        }
        out.emplace_back(ref);
        break;
      }
    }
  }
  return out;
}

}  // namespace platform
