#include "levelflow/width_fitter.h"

#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"

float WidthFitter::FitScale(float contentWidth, float available) {
  if (contentWidth <= 0 || available <= 0 || available >= contentWidth) return 1.0f;
  return available / contentWidth;
}

void WidthFitter::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("contentWidth", contentWidth);
}

void WidthFitter::OnFrame() {
  platform::Transform* parent = transform().parent();
  auto* area = parent ? parent->object().GetComponent<platform::RectTransform>() : nullptr;
  if (!area) return;
  const float s = FitScale(contentWidth, area->rect().width);
  // Only a change is written, so the layout is not told of a move every frame.
  if (transform().localScale() != glm::vec3(s, s, 1.0f)) transform().SetLocalScale({s, s, 1.0f});
}
