/*
 * Adds the main menu's component and its hint for locked courses to the caller's registry.
 */
#include "menus/locked_course_hint.h"
#include "menus/menu_components.h"
#include "menus/menu_glowne.h"
#include "scenes/component_registry.h"

namespace tr {

void RegisterMainMenuComponents(ComponentRegistry& registry) {
  registry.Add<MenuGlowne>();
  registry.Add<LockedCourseHint>();
}

}  // namespace tr
