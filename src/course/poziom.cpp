#include "course/poziom.h"

namespace tr {

void poziom::Describe(FieldBinder& /*b*/) {}

}  // namespace tr
