// LayoutSystem: places interface elements' Transforms from their RectTransforms in the layout
// phase (after animation, before rendering), and sizes screen canvases from the screen and their
// scalers. Only changed elements are placed: a RectTransform setter, a canvas scaler change, a new
// or moved element (found through the transform feed) or a new screen size queues it, and an
// element whose rectangle changed queues its child elements. A frame with no change places
// nothing. Grid layouts arrange their children first, in the same pass (they only write values
// that differ, so a still grid queues nothing). Canvas::ForceLayout() runs the pass on demand.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/component_index.h"
#include "platform/core/engine_system.h"
#include "platform/core/ref.h"

namespace platform {

class GridLayout;
class RectTransform;
class Scene;
class Transform;

class LayoutSystem final : public EngineSystem, private ComponentListener {
 public:
  std::string_view systemName() const override { return "LayoutSystem"; }
  int order() const override { return SystemOrder::kLayout; }

  void OnAttach(Engine& engine) override;
  void OnDetach() override;
  void Layout() override { LayOutNow(); }

  /// Places every queued element now (and whatever a new screen size or a move queues).
  void LayOutNow();
  /// Elements placed since the system was added (for tests that check no work is repeated).
  long long placedCount() const { return placedCount_; }

  // Used by RectTransform.
  void Queue(RectTransform& rt);

 private:
  void OnComponentEvent(Component& component, ComponentEvent event) override;
  void Adopt(RectTransform& rt);
  void QueueScreenCanvases();
  void Place(RectTransform& rt);

  Engine* engine_ = nullptr;
  Scene* scene_ = nullptr;
  int feedReader_ = -1;
  glm::ivec2 screen_{-1, -1};
  std::vector<Ref<RectTransform>> queue_;
  std::vector<Transform*> moved_;   // kept to reuse its storage
  std::vector<GridLayout*> grids_;  // likewise
  bool laying_ = false;
  long long placedCount_ = 0;
};

}  // namespace platform
