// The interface data components, by the names level files use.
#include "platform/ui/ui_types.h"

#include "platform/core/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"

namespace platform {

void RegisterUiTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  r.RegisterBase<Graphic>();
  r.RegisterComponent<Canvas>("Canvas");
  r.RegisterComponent<RectTransform>("RectTransform");
  r.RegisterComponent<RectMask>("RectMask");
  r.RegisterComponent<Image>("Image");
  r.RegisterComponent<TextLabel>("TextLabel");
  r.RegisterComponent<Slider>("Slider");
}

}  // namespace platform
