// Runs the calls of an authored event: each finds its method on the target's registered type (or
// among SceneObject's methods) and calls it. A call that throws is logged, and the next one runs.
#include "platform/core/authored_event.h"

#include <exception>
#include <typeindex>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/services/log.h"

namespace platform {
namespace {

const MethodInfo* FindObjectMethod(std::string_view name) {
  for (const auto& m : TypeRegistry::Get().objectMethods()) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

}  // namespace

void AuthoredEvent::Invoke() const {
  // A call may destroy things, add calls to this event or replace it: run from a copy.
  const std::vector<AuthoredCall> calls = calls_;
  for (const AuthoredCall& call : calls) {
    Object* target = call.target.object();
    if (!target) continue;  // destroyed since the event was set up

    const MethodInfo* method = nullptr;
    std::string who;
    if (auto* object = dynamic_cast<SceneObject*>(target)) {
      method = FindObjectMethod(call.method);
      who = "'" + object->name() + "'";
    } else if (auto* component = dynamic_cast<Component*>(target)) {
      if (const ComponentType* type =
              TypeRegistry::Get().Find(std::type_index(typeid(*component)))) {
        method = type->FindMethod(call.method);
      }
      who = std::string(component->typeName()) + " on '" + component->name() + "'";
    } else {
      who = "a transform";
    }
    if (!method) {
      Log::Error("Authored event: " + who + " has no method '" + call.method + "'");
      continue;
    }
    try {
      method->invoke(*target, call.args);
    } catch (const std::exception& e) {
      Log::Error("Authored event: " + call.method + " of " + who + " threw: " + e.what());
    } catch (...) {
      Log::Error("Authored event: " + call.method + " of " + who + " threw an unknown exception");
    }
  }
}

}  // namespace platform
