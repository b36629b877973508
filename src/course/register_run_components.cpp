/*
 * Adds the ride's timer and its summary to the registry the caller passes in.
 */
#include "course/course_components.h"
#include "course/ride_summary.h"
#include "course/timer.h"
#include "scenes/component_registry.h"

namespace tr {

void RegisterRunComponents(ComponentRegistry& registry) {
  registry.Add<Timer>();
  registry.Add<RideSummary>();
}

}  // namespace tr
