/*
 * Copies out the engine's Screen, so a later resize needs a fresh call.
 */
#include "platform/render/screen.h"

namespace tr {

Screen Screen::Of(const Engine& engine) {
  const Screen* registered = engine.FindService<Screen>();
  return registered ? *registered : Screen();
}

}  // namespace tr
