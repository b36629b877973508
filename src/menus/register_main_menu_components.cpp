#include "menus/menu_components.h"
#include "scenes/component_registry.h"

namespace tr {

void RegisterMainMenuComponents(ComponentRegistry& /*registry*/) {}

}  // namespace tr
