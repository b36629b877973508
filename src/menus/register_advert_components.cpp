#include "menus/menu_components.h"
#include "scenes/component_registry.h"

namespace tr {

void RegisterAdvertComponents(ComponentRegistry& /*registry*/) {}

}  // namespace tr
