// ClearChildren: children are detached before they are destroyed, so callers can rebuild the
// list in the same frame.
#include "helpers/transform_extensions.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace Velka::Helpers {

void TransformExtensions::ClearChildren(platform::Transform& tr, int remainingChildCount,
                                        bool fromTop, bool clearImmidiate) {
  int keep = std::max(remainingChildCount, 0);
  while (tr.childCount() > keep) {
    platform::Transform* child = tr.GetChild(fromTop ? 0 : tr.childCount() - 1);
    platform::SceneObject& obj = child->object();
    child->SetParent(nullptr);
    if (clearImmidiate)
      obj.scene().DestroyImmediate(obj);
    else
      obj.scene().Destroy(obj);
  }
}

}  // namespace Velka::Helpers
