/*
 * Adds the options popup's component type to the registry the caller passes in.
 */
#include "menus/menu_components.h"
#include "menus/options_screen.h"
#include "scenes/component_registry.h"

namespace tr {

void RegisterOptionsComponents(ComponentRegistry& registry) { registry.Add<OptionsScreen>(); }

}  // namespace tr
