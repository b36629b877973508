/*
 * Builds the table of component classes from which scene files can draw. Platform, shared-state
 * and vehicle classes are added here one by one, while the course and menu groups are added by
 * their own Register functions, which are handed the same registry. A class added by neither route
 * is missing from the result.
 */
#include "app/game_components.h"

#include "app/autopilot.h"
#include "course/course_components.h"
#include "menus/menu_components.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/ground_placement.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/terrain.h"
#include "platform/physics/tyre_effects.h"
#include "platform/physics/water_volume.h"
#include "platform/physics/wheel_contact.h"
#include "platform/render/mesh_shape.h"
#include "platform/render/scene_look.h"
#include "platform/ui/panel_switch.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_stack.h"
#include "platform/ui/ui_text.h"
#include "state/global_control.h"
#include "vehicle/car_audio.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_self_righting.h"
#include "vehicle/car_user_control.h"
#include "vehicle/oblusga_gazu.h"

namespace tr {

// Each call fills a fresh registry and returns it by value, so the caller owns its copy and no
// state is shared between calls.
ComponentRegistry GameComponents() {
  ComponentRegistry r;
  // Engine elements.
  r.Add<UiText>();
  r.Add<UiButton>();
  r.Add<UiRect>();
  r.Add<UiStack>();
  r.Add<PanelSwitch>();
  r.Add<AudioSource>();
  r.Add<AudioListener>();
  r.Add<PhysicsBody>();
  r.Add<BoxCollider>();
  r.Add<WheelContact>();
  r.Add<TyreEffects>();
  r.Add<Terrain>();
  r.Add<GroundPlacement>();
  r.Add<MeshShape>();
  r.Add<SceneLook>();
  r.Add<WaterVolume>();
  // Shared state.
  r.Add<GlobalControl>();
  // Vehicle.
  r.Add<CarController>();
  r.Add<CarAudio>();
  r.Add<CarUserControl>();
  r.Add<CarSelfRighting>();
  r.Add<OblusgaGazu>();
  // The built-in rider, for scenes that want one without --autopilot.
  r.Add<Autopilot>();
  // Course run.
  RegisterProgressComponents(r);
  // A new course or menu component belongs in its group's Register function; this list needs a
  // change only for a new group or a class added directly.
  RegisterRunComponents(r);
  RegisterCourseSceneComponents(r);
  // Menus and meta-game.
  RegisterGameServicesComponents(r);
  RegisterOptionsComponents(r);
  RegisterMainMenuComponents(r);
  RegisterAdvertComponents(r);
  RegisterCabinetAndStatsComponents(r);
  return r;
}

}  // namespace tr
