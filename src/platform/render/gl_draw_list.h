#pragma once
// What a frame shows, read from the loaded scenes without touching OpenGL: the view, the
// shapes of moving objects, the batch of shapes that never move, translucent shapes far
// to near, blob shadows, the terrains and routes to draw, and the tyres' marks and smoke.
// Kept apart from the GL calls so the choice of what is drawn is plain data.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/missing_reference.h"
#include "platform/render/scene_look.h"
#include "platform/render/shape_geometry.h"
#include "platform/render/tyre_marks.h"

namespace tr {

class Engine;
class MeshShape;
class SceneObject;
class Terrain;
class WaypointCircuit;

struct DrawView {
  Vector3 position{0, 25, -50};  // without a camera: above the origin, looking ahead
  Quaternion rotation = Quaternion::LookRotation(Vector3{0, -25, 80});
  float fieldOfView = 60.0f;
  float nearPlane = 0.3f;
  float farPlane = 1000.0f;
};

// A soft dark patch on the ground under a body.
struct BlobShadow {
  Vector3 centre;
  Vector3 normal{0, 1, 0};
  Vector3 halfForward;  // along the ground, the body's length
  Vector3 halfSide;     // along the ground, its width
  float strength = 0.5f;
};

struct DrawList {
  DrawView view;
  float time = 0.0f;                      // game seconds, for flicker
  std::vector<DrawShape> moving;          // opaque, drawn where they are this frame
  std::vector<DrawShape> translucent;     // far to near
  std::vector<BlobShadow> shadows;
  std::vector<const Terrain*> terrains;   // live and created
  std::vector<WaypointCircuit*> circuits; // live, with a route
  SceneLookValues look;                   // the first live SceneLook's, or the defaults
};

struct GatherOptions {
  bool shadows = true;
};

// Where a MeshShape's unit shape goes: its centre, rotation and size taken through its
// object's world placement and scale.
ShapePlacement PlaceShape(const SceneObject& object, const MeshShape& shape);

// The shapes of objects that never move, kept between frames and rebuilt only when the
// set of such objects changes (one switched off, destroyed, loaded, or seen moving).
class StaticBatch {
 public:
  const std::vector<DrawShape>& shapes() const { return shapes_; }
  // Counts the rebuilds; the GPU copy is refilled when it changes.
  std::uint64_t version() const { return version_; }

 private:
  friend class DrawListBuilder;
  struct Member {
    Ref<SceneObject> object;
    const SceneObject* raw = nullptr;
  };
  std::vector<Member> members_;
  std::vector<DrawShape> shapes_;
  std::uint64_t version_ = 0;
};

class DrawListBuilder {
 public:
  static constexpr std::size_t kSkidMarksHigh = 1200;
  static constexpr std::size_t kSkidMarksLow = 300;
  static constexpr std::size_t kSmokeHigh = 160;
  static constexpr std::size_t kSmokeLow = 6;

  DrawListBuilder();
  DrawList Gather(Engine& engine, const GatherOptions& options = {});

  const StaticBatch& staticBatch() const { return batch_; }
  const SkidMarkRing& skidMarks() const { return skids_; }
  const SmokeCloud& smoke() const { return smoke_; }
  void SetSmokeCapacity(std::size_t capacity) { smoke_.SetCapacity(capacity); }

 private:
  struct Placement {
    Ref<SceneObject> object;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    bool moved = false;
  };
  // True once the object has been seen at two different placements.
  bool HasMoved(const SceneObject& o);
  void UpdateStaticBatch(const std::vector<const SceneObject*>& members);

  std::unordered_map<const SceneObject*, Placement> placements_;
  StaticBatch batch_;
  SkidMarkRing skids_{kSkidMarksHigh};
  SmokeCloud smoke_{kSmokeHigh};
  TyreEffectsFeed feed_;
};

}  // namespace tr
