// Enum name lookups and the reference helpers of fields_impl.h that need the full SceneObject
// and Transform. Used by every Fields visitor.
#include "platform/core/fields.h"

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace platform {

const std::pair<std::string_view, int>* EnumInfo::FindByName(std::string_view name) const {
  for (const auto& v : values) {
    if (v.first == name) return &v;
  }
  return nullptr;
}

const std::pair<std::string_view, int>* EnumInfo::FindByValue(int value) const {
  for (const auto& v : values) {
    if (v.second == value) return &v;
  }
  return nullptr;
}

namespace fields_detail {

Object* TransformOf(SceneObject& o) { return &o.transform(); }
Object* ObjectOf(SceneObject& o) { return &o; }
bool IsTransform(Object* o) { return dynamic_cast<Transform*>(o) != nullptr; }
bool IsSceneObject(Object* o) { return dynamic_cast<SceneObject*>(o) != nullptr; }

Object* FindComponent(SceneObject& o, bool (*accepts)(Object*)) {
  for (const auto& c : o.components()) {
    if (c->alive() && accepts(c.get())) return c.get();
  }
  return nullptr;
}

}  // namespace fields_detail
}  // namespace platform
