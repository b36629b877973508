#include "menus/game_services_script.h"
#include "menus/menu_components.h"
#include "scenes/component_registry.h"

namespace tr {

void RegisterGameServicesComponents(ComponentRegistry& registry) { registry.Add<GameServicesScript>(); }

}  // namespace tr
