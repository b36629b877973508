#pragma once
// Registration of the menus' and meta-game's components with the game's registry.

namespace tr {

class ComponentRegistry;

// GameServicesScript and the games-service glue.
void RegisterGameServicesComponents(ComponentRegistry& registry);

}  // namespace tr
