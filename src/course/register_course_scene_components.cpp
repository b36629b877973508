#include "course/course_components.h"
#include "scenes/component_registry.h"

namespace tr {

void RegisterCourseSceneComponents(ComponentRegistry& /*registry*/) {}

}  // namespace tr
