// Authored event: a list of calls on scene objects set in level data and run in order when
// invoked ({"target": ref, "method": name, "args": [...]}). Methods are the ones a type lists in
// its Describe.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/core/ref.h"

namespace platform {

class Component;
class SceneObject;

/// One argument of an authored call.
using EventArg = std::variant<bool, int, float, std::string, Ref<Object>>;

struct AuthoredCall {
  /// The component (or, for SceneObject methods such as SetActive, the object) to call.
  Ref<Object> target;
  std::string method;
  std::vector<EventArg> args;
};

class AuthoredEvent {
 public:
  /// Runs every call in order; a call whose target is gone is skipped.
  void Invoke() const;
  /// Adds a call made by code (tests, spawned objects).
  void AddCall(AuthoredCall call) { calls_.push_back(std::move(call)); }
  const std::vector<AuthoredCall>& calls() const { return calls_; }
  std::vector<AuthoredCall>& calls() { return calls_; }
  bool empty() const { return calls_.empty(); }

 private:
  std::vector<AuthoredCall> calls_;
};

}  // namespace platform
