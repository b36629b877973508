#include "course/aktywator_kamery.h"
#include "course/camera_moja.h"
#include "course/course_components.h"
#include "course/energy_can_picker.h"
#include "course/najazdowka.h"
#include "course/poziom.h"
#include "course/respawn_point_keeper.h"
#include "course/starter.h"
#include "course/strzalaino.h"
#include "course/strzalka.h"
#include "course/strzalkaui.h"
#include "course/switch_view.h"
#include "course/triger_kamery.h"
#include "course/triger_kamery2.h"
#include "course/uderzenie.h"
#include "platform/render/camera.h"
#include "scenes/component_registry.h"

namespace tr {

void RegisterCourseSceneComponents(ComponentRegistry& registry) {
  // The camera element is an engine element; the course scenes are the first to place it.
  registry.Add<Camera>();
  // Guidance.
  registry.Add<strzalaino>();
  registry.Add<Strzalka>();
  registry.Add<Strzalkaui>();
  // Pickups and obstacles.
  registry.Add<EnergyCanPicker>();
  registry.Add<Uderzenie>();
  // Start sequence.
  registry.Add<Starter>();
  registry.Add<poziom>();
  // The respawn point behind the rider, and the way back into the world.
  registry.Add<RespawnPointKeeper>();
  // Cameras.
  registry.Add<CameraMoja>();
  registry.Add<Najazdowka>();
  registry.Add<AktywatorKamery>();
  registry.Add<TrigerKamery>();
  registry.Add<TrigerKamery2>();
  registry.Add<SwitchView>();
}

}  // namespace tr
