// The deep copy behind Scene::Instantiate: copies an object tree field by field through
// Describe, then points references into the copied tree at the copies.
#pragma once

namespace platform {

class Scene;
class SceneObject;
class Transform;

class ObjectCopier {
 public:
  /// Copies `original` and its children into `scene` under `parent`; OnCreate is left to the
  /// caller (the copy is built inside a batch).
  static SceneObject& Copy(Scene& scene, const SceneObject& original, Transform* parent);
};

}  // namespace platform
