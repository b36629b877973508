/*
 * Hands each of the shape's values to a FieldBinder under a fixed text name, the enum as one of
 * six words, so one listing serves every binder.
 */
#include "platform/render/mesh_shape.h"

namespace tr {

void MeshShape::Describe(FieldBinder& b) {
  b.Enum("shape", shape,
         {{"Box", Shape::Box},
          {"Cylinder", Shape::Cylinder},
          {"Sphere", Shape::Sphere},
          {"Cone", Shape::Cone},
          {"Wedge", Shape::Wedge},
          {"Can", Shape::Can}});
  b.Field("center", center);
  b.Field("size", size);
  b.Field("rotation", rotation);
  b.Field("color", color);
  b.Field("alpha", alpha);
  b.Field("glow", glow);
}

}  // namespace tr
