#include "course/course_components.h"
#include "scenes/component_registry.h"

namespace tr {

void RegisterProgressComponents(ComponentRegistry& /*registry*/) {}

}  // namespace tr
