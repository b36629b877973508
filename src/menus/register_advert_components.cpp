/*
 * Adds the advert screen's component type to the registry the caller passes in.
 */
#include "menus/ad_screen.h"
#include "menus/menu_components.h"
#include "scenes/component_registry.h"

namespace tr {

void RegisterAdvertComponents(ComponentRegistry& registry) { registry.Add<AdScreen>(); }

}  // namespace tr
