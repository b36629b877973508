/*
 * Adds the component types behind the cabinet's attract, start and service screens, its input test
 * and controls, the statistics, the music and the frame-rate display to the caller's registry in
 * one call, each named by its C++ type alone.
 */
#include "menus/cabinet_controls.h"
#include "menus/cabinet_input_test.h"
#include "menus/cabinet_service.h"
#include "menus/cabinet_service_menu.h"
#include "menus/filmydoujemnego.h"
#include "menus/fps_display.h"
#include "menus/menu_components.h"
#include "menus/muzyka_kontroler.h"
#include "menus/poziomujemny.h"
#include "menus/start_menu.h"
#include "menus/your_stats.h"
#include "scenes/component_registry.h"

namespace tr {

void RegisterCabinetAndStatsComponents(ComponentRegistry& registry) {
  registry.Add<Poziomujemny>();
  registry.Add<StartMenu>();
  registry.Add<CabinetService>();
  registry.Add<CabinetServiceMenu>();
  registry.Add<CabinetInputTest>();
  registry.Add<CabinetControls>();
  registry.Add<filmydoujemnego>();
  registry.Add<YourStats>();
  registry.Add<MuzykaKontroler>();
  registry.Add<FPSDisplay>();
}

}  // namespace tr
