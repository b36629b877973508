// Scenery stands on the land the game builds: every object of every scene of both flows
// that says it stands on the ground sits on the terrain under it within 5 cm once the
// scene is loaded, and every other object with a look of its own is one that rides,
// floats or hangs on purpose; and the land the rider rides through is the road's own:
// a course's rim (its edges rising into a mountainside) leaves every height within the
// route's reach as it would be without one. In-process on the real scene lists.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/content_paths.h"
#include "app/game_components.h"
#include "app/run_facilities.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/open_audio.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/physics/ground_placement.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/terrain.h"
#include "platform/render/mesh_shape.h"
#include "platform/store/preference_store.h"
#include "run_game.h"
#include "scenes/scene_file.h"
#include "scenes/scene_list.h"

namespace tr {
namespace {

// Root objects with shapes that are not scenery on the ground: the ramps lie on the road
// at its slope, water lies at its own level (with the foam and splash on it and the
// footbridge over it), the menu's far ridge is a backdrop sunk into the land.
bool PlacedOnPurpose(const std::string& name) {
  for (const char* prefix : {"Ramp", "Ridge", "Water", "Lake", "FordFoam", "Splash", "Footbridge"})
    if (name.rfind(prefix, 0) == 0) return true;
  return false;
}

// Rays start this far above an object's foot: inside even the lowest solid obstacle, so
// they meet the ground under it, not its own top.
constexpr float kAbove = 0.3f;

bool UnderBody(const SceneObject& o) {
  for (const SceneObject* a = &o; a; a = a->parent())
    if (a->GetComponent<PhysicsBody>()) return true;
  return false;
}

class SceneryGround : public ::testing::TestWithParam<const char*> {
 protected:
  test::TempFolder data;
  PreferenceStore prefs = PreferenceStore::Open(data.path());
  ComponentRegistry registry = GameComponents();
  std::ostringstream logText;
  Log log{logText};
  HeadlessDevice device;
  std::unique_ptr<AudioDevice> audio = MakeSilentAudio();

  // Builds each scene of the list in an engine of its own, runs its first frame (which
  // places the scenery) and hands the engine to `check`.
  template <class Check>
  void ForEachScene(SceneList& scenes, Check&& check) {
    for (int index = 0; index < scenes.count(); ++index) {
      SCOPED_TRACE(scenes.files()[static_cast<std::size_t>(index)].string());
      Engine engine{EngineServices{.prefs = &prefs, .device = &device, .log = &log, .scenes = &scenes}};
      RunFacilities facilities{engine, data.path()};
      engine.SetService<AudioDevice>(audio.get());
      engine.ReplaceScene(scenes.Build(engine, index));
      engine.RunFrame(1.0 / 60.0);
      check(engine);
    }
  }
};

TEST_P(SceneryGround, EveryGroundedObjectStandsOnTheTerrainWithin5Centimetres) {
  SceneList scenes = SceneList::Load(SceneListPath(GetParam()), registry);
  ForEachScene(scenes, [&](Engine& engine) {
    int grounded = 0, terrains = 0;
    for (SceneObject* o : engine.AllObjects())
      if (Terrain* t = o->GetComponent<Terrain>(); t && t->created()) ++terrains;
    for (SceneObject* o : engine.AllObjects()) {
      if (o->destroyed()) continue;
      GroundPlacement* placement = o->GetComponent<GroundPlacement>();
      if (!placement) {
        // A look of no size draws nothing: colliders that only stop things carry one.
        bool looks = false;
        for (const MeshShape* m : o->GetComponents<MeshShape>()) looks = looks || m->size.sqrMagnitude() > 0.0f;
        if (looks && terrains > 0 && !o->parent() && !UnderBody(*o)) {
          EXPECT_TRUE(PlacedOnPurpose(o->name())) << o->name() << " has a look but does not stand on the ground";
        }
        continue;
      }
      if (!placement->created()) continue;  // not live yet: placed when it is
      ++grounded;
      const Vector3 p = o->position();
      const std::optional<float> ground = GroundHeightAt(engine, p.x, p.z);
      ASSERT_TRUE(ground.has_value()) << o->name() << " stands outside every terrain";
      // The terrain's own surface, by its grid, and the collider's, by a ray from just
      // above the foot (a ray that starts inside the object's own walls does not meet them).
      const Vector3 foot{p.x, p.y - placement->lift, p.z};
      EXPECT_NEAR(foot.y, *ground, 0.05) << o->name();
      PhysicsScene& physics = *engine.FindService<PhysicsScene>();
      const std::optional<RayHit> hit = physics.world().RayCast(foot + Vector3{0, kAbove, 0}, Vector3{0, -1, 0}, 3.0f);
      ASSERT_TRUE(hit.has_value()) << o->name() << ": nothing under it";
      // What the ray meets there is the terrain, or the object's own solid bottom on it.
      const Component* met = physics.ComponentOf(hit->colliderTag);
      EXPECT_TRUE(dynamic_cast<const Terrain*>(met) || (met && &met->object() == o))
          << o->name() << " stands on " << (met ? met->object().name() : std::string("nothing known"));
      EXPECT_NEAR(hit->distance, kAbove, 0.05) << o->name();
    }
    if (terrains > 0) {
      EXPECT_GT(grounded, 0) << "a landscape without scenery";
    }
  });
}

// Metres from the route's middle that the road, its shoulders and the scenery beside it
// take up; the land's shaping beyond them must not reach in.
constexpr float kRouteReach = 26.0f;

TEST_P(SceneryGround, TheRimLeavesTheLandWithinTheRoutesReachAsItWouldBeWithoutOne) {
  SceneList scenes = SceneList::Load(SceneListPath(GetParam()), registry);
  int rims = 0;
  ForEachScene(scenes, [&](Engine& engine) {
    for (SceneObject* o : engine.AllObjects()) {
      const Terrain* land = o->GetComponent<Terrain>();
      if (!land || !land->created() || land->rimHeight <= 0.0f || land->roadPoints.size() < 2) continue;
      ++rims;
      SceneObject& copy = engine.CreateObject("LandWithoutRim");
      copy.SetPosition(o->position());
      Terrain& bare = copy.AddComponent<Terrain>();
      bare.size = land->size;
      bare.cellSize = land->cellSize;
      bare.seed = land->seed;
      bare.hillHeight = land->hillHeight;
      bare.hillScale = land->hillScale;
      bare.roadPoints = land->roadPoints;
      bare.closedRoad = land->closedRoad;
      bare.roadHalfWidth = land->roadHalfWidth;
      bare.shoulder = land->shoulder;
      bare.baseHeight = land->baseHeight;
      bare.valleySide = land->valleySide;
      bare.valleyDepth = land->valleyDepth;
      bare.valleyWidth = land->valleyWidth;
      bare.riverPoints = land->riverPoints;
      bare.riverHalfWidth = land->riverHalfWidth;
      bare.riverBanks = land->riverBanks;
      bare.riverBed = land->riverBed;
      bare.rimHeight = 0.0f;
      bare.BuildGrid();
      ASSERT_EQ(bare.columns(), land->columns());
      ASSERT_EQ(bare.rows(), land->rows());
      int near = 0, rimmed = 0;
      for (int r = 0; r <= land->rows(); ++r)
        for (int c = 0; c <= land->columns(); ++c) {
          const float x = land->origin().x + static_cast<float>(c) * land->cellSize;
          const float z = land->origin().z + static_cast<float>(r) * land->cellSize;
          if (land->height(c, r) > bare.height(c, r) + 1.0f) ++rimmed;
          if (land->DistanceToRoad(x, z) > kRouteReach) continue;
          ++near;
          EXPECT_EQ(land->height(c, r), bare.height(c, r)) << "at (" << x << ", " << z << ")";
        }
      EXPECT_GT(near, 1000) << "the route's reach was sampled";
      EXPECT_GT(rimmed, 1000) << "the rim raised the land beyond it";
    }
  });
  EXPECT_GT(rims, 0) << "no course has a rim";
}

INSTANTIATE_TEST_SUITE_P(BothFlows, SceneryGround, ::testing::Values("phone", "cabinet"));

// The edges of the rule, on a small scene: where two terrains overlap an object stands on
// the higher; outside every terrain it keeps the height it was given; `lift` raises it;
// its collider is where it is drawn.
TEST_F(SceneryGround, PlacementTakesTheHigherTerrainKeepsHeightOutsideAndLifts) {
  const std::string text = R"({"name": "placement", "objects": [
    {"name": "Low", "position": [0, 0, 0], "components": [{"type": "Terrain", "fields": {"size": [100, 100], "hillHeight": 0}}]},
    {"name": "High", "position": [30, 2, 0], "components": [{"type": "Terrain", "fields": {"size": [20, 20], "hillHeight": 0}}]},
    {"name": "OnLow", "position": [-20, 9, 0], "components": [{"type": "GroundPlacement"}]},
    {"name": "OnBoth", "position": [30, -5, 0], "components": [{"type": "GroundPlacement"},
      {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]},
    {"name": "Lifted", "position": [-20, 0, 20], "components": [{"type": "GroundPlacement", "fields": {"lift": 0.9}}]},
    {"name": "Outside", "position": [500, 7, 0], "components": [{"type": "GroundPlacement"}]}
  ]})";
  SceneList scenes = SceneList::Load(SceneListPath("phone"), registry);
  Engine engine{EngineServices{.prefs = &prefs, .device = &device, .log = &log, .scenes = &scenes}};
  RunFacilities facilities{engine, data.path()};
  engine.SetService<AudioDevice>(audio.get());
  engine.ReplaceScene(BuildSceneFromText(engine, registry, text, "placement.json", -1));
  engine.RunFrame(1.0 / 60.0);
  auto y = [&](const char* name) { return engine.FindByName(name)->position().y; };
  EXPECT_NEAR(y("OnLow"), -0.05, 1e-4) << "the flat land's base height";
  EXPECT_NEAR(y("OnBoth"), 2.0 - 0.05, 1e-4) << "the higher of two terrains";
  EXPECT_NEAR(y("Lifted"), -0.05 + 0.9, 1e-4);
  EXPECT_FLOAT_EQ(y("Outside"), 7.0f) << "no terrain under it: left where it was";
  // The collider went with it: a ray from above meets the box's top, half a metre up.
  PhysicsScene& physics = *engine.FindService<PhysicsScene>();
  const std::optional<RayHit> hit = physics.world().RayCast({30, 10, 0}, {0, -1, 0}, 20.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.y, 2.0 - 0.05 + 0.5, 1e-3);
}

}  // namespace
}  // namespace tr
