#pragma once
// Every component class a scene file may name.

#include "scenes/component_registry.h"

namespace tr {

ComponentRegistry GameComponents();

}  // namespace tr
