// Canvas: the root of an interface tree, with the scaler that fits it to the screen. On screen it
// spans the whole screen in canvas units (screen pixels ÷ scale factor); in the world its
// RectTransform's size is authored. The LayoutSystem writes a screen canvas's size into its
// RectTransform when the screen or the scaler changes; size() is always the live value.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace platform {

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
 public:
  CanvasRenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(CanvasRenderMode m);
  bool isScreenSpace() const { return renderMode_ != CanvasRenderMode::WorldSpace; }

  /// The camera a ScreenSpaceCamera canvas is shown through (may be empty).
  Camera* worldCamera() const { return worldCamera_.get(); }
  void SetWorldCamera(Camera* c) { worldCamera_ = c; }

  // The scaler: scale with the screen size against a reference resolution.
  glm::vec2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(glm::vec2 r);
  /// 0 matches the width, 1 the height, between blends them (on a log scale).
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float m);

  /// Screen pixels per canvas unit; 1 for a world canvas or a reference resolution with a zero.
  float scaleFactor() const;
  /// The canvas's size in canvas units: the screen ÷ scaleFactor on screen, its RectTransform's
  /// size delta in the world ((0, 0) without one).
  glm::vec2 size() const;
  RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
  /// Lays out every changed interface element of the current engine now, instead of in the
  /// layout phase (after changing the screen size mid-frame, before reading Transforms).
  static void ForceLayout();

  /// Drawing order among canvases; higher draws on top.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int o) { sortingOrder_ = o; }

  void Describe(Fields& fields) override;

 private:
  void ScalerChanged();

  CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera_;
  glm::vec2 referenceResolution_{800.0f, 600.0f};
  float matchWidthOrHeight_ = 0;
  int sortingOrder_ = 0;
};

}  // namespace platform

PL_ENUM(platform::CanvasRenderMode,
        {"ScreenSpaceOverlay", platform::CanvasRenderMode::ScreenSpaceOverlay},
        {"ScreenSpaceCamera", platform::CanvasRenderMode::ScreenSpaceCamera},
        {"WorldSpace", platform::CanvasRenderMode::WorldSpace})
