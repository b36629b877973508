/*
 * Adds the games service's script component and the component that draws its screens to the
 * caller's registry.
 */
#include "menus/game_services_script.h"
#include "menus/menu_components.h"
#include "menus/services_screen.h"
#include "scenes/component_registry.h"

namespace tr {

void RegisterGameServicesComponents(ComponentRegistry& registry) {
  registry.Add<GameServicesScript>();
  registry.Add<ServicesScreen>();
}

}  // namespace tr
