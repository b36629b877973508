#pragma once
// Registration of the menus' and meta-game's components with the game's registry.

namespace tr {

class ComponentRegistry;

// GameServicesScript and the games-service glue.
void RegisterGameServicesComponents(ComponentRegistry& registry);
// MenuGlowne with the shop.
void RegisterMainMenuComponents(ComponentRegistry& registry);
// Anything the advert flow puts in scenes (the house advert's screen, ...).
void RegisterAdvertComponents(ComponentRegistry& registry);
// The cabinet screens, the statistics panel, the music switch, the frame-time overlay.
void RegisterCabinetAndStatsComponents(ComponentRegistry& registry);

// The player's options screens (volumes, graphics, controls).
void RegisterOptionsComponents(ComponentRegistry& registry);

}  // namespace tr
