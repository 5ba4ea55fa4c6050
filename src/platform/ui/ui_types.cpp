// The interface data components, by the names level files use.
#include "platform/ui/ui_types.h"

#include "platform/core/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_down_trigger.h"
#include "platform/ui/pointer_up_trigger.h"
#include "platform/ui/pop_in.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"

namespace platform {

// Fills the registry that TypeRegistry::Get() returns, pairing interface component classes with
// fixed strings, and has to run before a level that uses those strings is loaded.
void RegisterUiTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  // Graphic is registered as a base and gets no string, so this call gives level files no name for
  // it; TextLabel is one of the classes built on it.
  r.RegisterBase<Graphic>();
  // The string is separate from the class name: renaming a class must leave it alone, or existing
  // level files stop matching.
  r.RegisterComponent<Canvas>("Canvas");
  r.RegisterComponent<RectTransform>("RectTransform");
  // RectMask adds no fields of its own, so its presence on an object is the whole setting.
  r.RegisterComponent<RectMask>("RectMask");
  r.RegisterComponent<Image>("Image");
  r.RegisterComponent<TextLabel>("TextLabel");
  r.RegisterComponent<Slider>("Slider");
  r.RegisterComponent<Button>("Button");
  r.RegisterComponent<ScrollView>("ScrollView");
  r.RegisterComponent<PointerDownTrigger>("PointerDownTrigger");
  r.RegisterComponent<PointerUpTrigger>("PointerUpTrigger");
  r.RegisterComponent<GridLayout>("GridLayout");
  r.RegisterComponent<PopIn>("PopIn");
}

}  // namespace platform
