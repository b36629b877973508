/*
 * Hands each look value to the binder under its own text key; a value added to SceneLookValues is
 * out of the binder's reach until it gets a line here too.
 */
#include "platform/render/scene_look.h"

namespace tr {

void SceneLook::Describe(FieldBinder& b) {
  // A reference, so the fields bound below are the component's own.
  SceneLookValues& v = look;
  b.Field("sunDirection", v.sunDirection);
  b.Field("sunColor", v.sunColor);
  b.Field("ambient", v.ambient);
  b.Field("horizon", v.horizon);
  b.Field("zenith", v.zenith);
  b.Field("haze", v.haze);
  b.Field("grassLight", v.grassLight);
  b.Field("grassDark", v.grassDark);
  b.Field("grassDry", v.grassDry);
  b.Field("rock", v.rock);
  b.Field("rockSlope", v.rockSlope);
  b.Field("dirt", v.dirt);
  b.Field("speckle", v.speckle);
  b.Field("speckles", v.speckles);
  b.Field("fieldSize", v.fieldSize);
  b.Field("field", v.field);
  b.Field("roadRibbon", v.roadRibbon);
  b.Field("track", v.track);
  b.Field("rut", v.rut);
  b.Field("line", v.line);
  b.Field("verge", v.verge);
  b.Field("grain", v.grain);
}

}  // namespace tr
