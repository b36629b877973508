#include "menus/menu_components.h"
#include "scenes/component_registry.h"

namespace tr {

void RegisterCabinetAndStatsComponents(ComponentRegistry& /*registry*/) {}

}  // namespace tr
