#include "course/checkpoint.h"
#include "course/course_components.h"
#include "course/progress_radial_behaviour.h"
#include "course/przejechanadrogacheck.h"
#include "course/waypoint_progress_tracker.h"
#include "platform/route/waypoint_circuit.h"
#include "platform/ui/ui_image.h"
#include "scenes/component_registry.h"

namespace tr {

void RegisterProgressComponents(ComponentRegistry& registry) {
  // The engine elements the progress components stand on: the route and the ring's image.
  registry.Add<WaypointCircuit>();
  registry.Add<UiImage>();
  registry.Add<WaypointProgressTracker>();
  registry.Add<Przejechanadrogacheck>();
  registry.Add<Checkpoint>();
  registry.Add<ProgressRadialBehaviour>();
}

}  // namespace tr
