// The registry of component types by name and the methods authored events may call, including
// SceneObject's own (SetActive). Filled once at start-up by each library's Register…Types().
#include "platform/core/type_registry.h"

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/services/log.h"

namespace platform {
namespace {

// Sees only the methods of a Describe; fields are of no interest here.
class MethodCollector final : public SkippingFields {
 public:
  std::vector<MethodInfo> methods;

  void Methods(const MethodInfo& method) override {
    // A derived Describe that lists a base method again replaces it rather than shadowing it.
    for (auto& m : methods) {
      if (m.name == method.name) {
        m = method;
        return;
      }
    }
    methods.push_back(method);
  }
};

}  // namespace

const MethodInfo* ComponentType::FindMethod(std::string_view method) const {
  for (const auto& m : methods) {
    if (m.name == method) return &m;
  }
  return nullptr;
}

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

TypeRegistry::TypeRegistry() {
  MethodInfo setActive;
  setActive.name = "SetActive";
  setActive.params = {ArgKind::Bool};
  setActive.invoke = [](Object& target, const std::vector<EventArg>& args) {
    static_cast<SceneObject&>(target).SetActive(std::get<bool>(args.at(0)));
  };
  objectMethods_.push_back(std::move(setActive));
}

const ComponentType* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

void TypeRegistry::Add(ComponentType type) {
  if (Find(type.name)) {
    // Two classes under one name would make data files ambiguous: keep the first.
    Log::Error("TypeRegistry: the name '" + type.name + "' is already registered for another type");
    return;
  }
  types_.push_back(std::make_unique<ComponentType>(std::move(type)));
  ComponentType* t = types_.back().get();
  byName_.emplace(t->name, t);
  byType_.emplace(t->type, t);
}

void TypeRegistry::AddBaseKeys(ComponentType& t, const Component& probe) const {
  for (const BaseType& b : bases_) {
    if (b.type != t.type && b.isInstance(probe)) t.indexKeys.push_back(b.type);
  }
}

void TypeRegistry::AddBase(const BaseType& base) {
  for (const BaseType& b : bases_) {
    if (b.type == base.type) return;
  }
  bases_.push_back(base);
  // Types registered before their base learn of it too.
  for (auto& t : types_) {
    auto probe = t->make();
    if (t->type != base.type && base.isInstance(*probe)) t->indexKeys.push_back(base.type);
  }
}

std::vector<MethodInfo> CollectMethods(const std::function<void(Fields&)>& describe) {
  MethodCollector collector;
  describe(collector);
  return std::move(collector.methods);
}

}  // namespace platform
