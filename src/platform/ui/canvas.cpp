// Canvas scaling: the scale factor blends the width and height ratios on a log scale, so a
// canvas matched halfway keeps its proportions between the two fits.
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/ui/layout_system.h"

namespace platform {

// Gives 1 when the canvas is not in screen space, no engine is current, or a screen or reference
// side is not positive; those sides would break the ratios and logarithms below.
float Canvas::scaleFactor() const {
  if (!isScreenSpace() || !Engine::HasCurrent()) return 1;
  if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0) return 1;
  const Engine& e = Engine::Current();
  if (e.screenWidth() <= 0 || e.screenHeight() <= 0) return 1;
  float logW = std::log2(static_cast<float>(e.screenWidth()) / referenceResolution_.x);
  float logH = std::log2(static_cast<float>(e.screenHeight()) / referenceResolution_.y);
  float match = std::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
  // With a 1000x500 reference on a 2000x500 screen, logW is 1 and logH is 0: match 0 gives 2,
  // match 1 gives 1, and 0.5 gives about 1.41, where a plain average would give 1.5.
  return std::exp2(logW + (logH - logW) * match);
}

glm::vec2 Canvas::size() const {
  if (!isScreenSpace()) {
    const RectTransform* rt = rectTransform();
    return rt ? rt->sizeDelta() : glm::vec2(0.0f);
  }
  if (!Engine::HasCurrent()) return glm::vec2(0.0f);
  const Engine& e = Engine::Current();
  glm::vec2 screen(static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight()));
  // In that example match 0 gives 1000x250: the width stays at the reference and the height takes
  // up the difference.
  return screen / scaleFactor();
}

// The setters store their value first, then call this; without a RectTransform nothing is marked.
void Canvas::ScalerChanged() {
  if (RectTransform* rt = rectTransform()) rt->SetLayoutDirty();
}

void Canvas::SetRenderMode(CanvasRenderMode m) {
  renderMode_ = m;
  ScalerChanged();
}

void Canvas::SetReferenceResolution(glm::vec2 r) {
  referenceResolution_ = r;
  ScalerChanged();
}

void Canvas::SetMatchWidthOrHeight(float m) {
  matchWidthOrHeight_ = m;
  ScalerChanged();
}

// Does nothing without a current engine or a LayoutSystem.
void Canvas::ForceLayout() {
  if (!Engine::HasCurrent()) return;
  if (auto* layout = Engine::Current().GetSystem<LayoutSystem>()) layout->LayOutNow();
}

void Canvas::Describe(Fields& f) {
  Component::Describe(f);
  f.Field("renderMode", renderMode_);
  f.Field("worldCamera", worldCamera_);
  f.Field("referenceResolution", referenceResolution_);
  f.Field("matchWidthOrHeight", matchWidthOrHeight_);
  f.Field("sortingOrder", sortingOrder_);
}

}  // namespace platform
