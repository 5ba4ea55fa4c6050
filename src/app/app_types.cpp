/*
 * Puts DemoMover into the component registry under its scene name.
 */
#include "app/app_types.h"

#include "app/demo_mover.h"
#include "platform/core/type_registry.h"

namespace app {

void RegisterAppTypes() { platform::TypeRegistry::Get().RegisterComponent<DemoMover>("DemoMover"); }

}  // namespace app
