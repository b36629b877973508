#include "app/game_components.h"

#include "platform/ui/panel_switch.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "state/global_control.h"

namespace tr {

ComponentRegistry GameComponents() {
  ComponentRegistry r;
  // Engine elements.
  r.Add<UiText>();
  r.Add<UiButton>();
  r.Add<PanelSwitch>();
  // Shared state.
  r.Add<GlobalControl>();
  return r;
}

}  // namespace tr
