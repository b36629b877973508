// The course landscape: the road lies exactly on the ground, hills rise away from it,
// the reported height is the height the wheels meet, and damaged field values give a
// usable (if plain) landscape instead of a crash or a runaway grid.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/terrain.h"

namespace tr::test {
namespace {

class TerrainTest : public ::testing::Test {
 protected:
  // A terrain made from the given fields, created as a scene would create it.
  Terrain& Make(const std::function<void(Terrain&)>& setUp) {
    SceneObject& o = engine.CreateObject("Land");
    Terrain& t = o.AddComponent<Terrain>();
    setUp(t);
    engine.RunFrame(1.0 / 60.0);
    return t;
  }
  float RayHeight(float x, float z) {
    auto hit = physics.world().RayCast({x, 500.0f, z}, {0, -1, 0}, 1000.0f);
    return hit ? hit->point.y : std::numeric_limits<float>::quiet_NaN();
  }

  std::ostringstream logText;
  Log log{logText};
  Engine engine{EngineServices{.log = &log}};
  PhysicsScene physics{engine};
};

// A closed road round an oval that climbs 18 m to the far end and comes back down, as
// the courses' roads do: waypoints every few metres, heights changing smoothly.
std::vector<Vector3> ClimbingLoop() {
  std::vector<Vector3> road;
  for (int i = 0; i < 72; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / 72.0f;
    road.push_back({70.0f * std::cos(a) - 30.0f, 9.0f - 9.0f * std::cos(a), 100.0f * std::sin(a)});
  }
  return road;
}

TEST_F(TerrainTest, TheRoadLiesOnTheGroundAndTheHillsRiseBesideIt) {
  Terrain& land = Make([](Terrain& t) {
    t.size = {320, 320};
    t.hillHeight = 20;
    t.hillScale = 60;
    t.seed = 7;
    t.roadPoints = ClimbingLoop();
  });
  const std::vector<Vector3>& road = land.roadPoints;
  float highestBeside = -1000.0f;
  for (std::size_t i = 0; i < road.size(); ++i) {
    const Vector3 a = road[i], b = road[(i + 1) % road.size()];
    for (float t = 0; t < 1.0f; t += 0.125f) {
      const Vector3 p = Vector3::Lerp(a, b, t);
      EXPECT_NEAR(land.HeightAt(p.x, p.z), p.y, 0.03f) << "on the road at " << p.x << ", " << p.z;
    }
    // Out from the loop, 40 m beyond the road's edge.
    const Vector3 out = Vector3{a.x + 30.0f, 0, a.z}.normalized() * 46.0f;
    highestBeside = std::max(highestBeside, land.HeightAt(a.x + out.x, a.z + out.z) - a.y);
  }
  EXPECT_GT(highestBeside, 3.0f) << "hills beside the road, not a flat plain";
}

TEST_F(TerrainTest, HeightAtIsWhereARayDownMeetsTheGround) {
  Terrain& land = Make([](Terrain& t) {
    t.size = {260, 240};
    t.cellSize = 5;
    t.hillHeight = 15;
    t.roadPoints = ClimbingLoop();
    t.rimHeight = 40;
  });
  for (float x = -125; x <= 125; x += 7.3f)
    for (float z = -115; z <= 115; z += 6.1f) EXPECT_NEAR(land.HeightAt(x, z), RayHeight(x, z), 0.02f) << x << ", " << z;
  EXPECT_GT(land.HeightAt(-129, 0), land.HeightAt(-100, 0) + 20) << "the rim rises at the edge";
}

TEST_F(TerrainTest, TheRimNeverLiftsARoadThatRunsToTheEdge) {
  Terrain& land = Make([](Terrain& t) {
    t.size = {200, 200};
    t.hillHeight = 0;
    t.roadPoints = {{0, 3, -120}, {0, 3, 120}};
    t.closedRoad = false;
    t.rimHeight = 30;
  });
  for (float z : {-99.0f, -80.0f, 0.0f, 99.0f}) EXPECT_NEAR(land.HeightAt(0, z), 3.0f, 0.01f) << z;
  EXPECT_GT(land.HeightAt(-99, 0), 20.0f);
}

// A road along a mountainside: the land falls away on the valley's side and nowhere else.
TEST_F(TerrainTest, AValleySideFallsAwayFromTheRoadAndLeavesTheRestAsItWas) {
  auto road = [](Terrain& t) {
    t.size = {240, 240};
    t.hillHeight = 20;
    t.hillScale = 60;
    t.seed = 5;
    t.roadPoints = {{0, 4, -130}, {0, 4, 130}};  // northwards: its right is +x
    t.closedRoad = false;
  };
  Terrain& plain = Make(road);
  Terrain& valley = Make([&](Terrain& t) {
    road(t);
    t.valleySide = 1;
    t.valleyDepth = 20;
    t.valleyWidth = 40;
  });
  for (float z = -100; z <= 100; z += 20) {
    SCOPED_TRACE(z);
    EXPECT_NEAR(valley.HeightAt(0, z), 4.0f, 0.01f) << "the road keeps its height";
    for (float x : {-20.0f, -50.0f, -90.0f}) EXPECT_EQ(valley.HeightAt(x, z), plain.HeightAt(x, z)) << x;
    for (float x : {60.0f, 90.0f}) {
      EXPECT_LT(valley.HeightAt(x, z), plain.HeightAt(x, z) - 19.0f) << x;
      EXPECT_LT(valley.HeightAt(x, z), 4.0f - 10.0f) << "below the road at " << x;
    }
  }
  // No side, no depth or a depth that is not a number: no valley at all.
  const std::function<void(Terrain&)> none[] = {
      [](Terrain& t) { t.valleyDepth = 20; },
      [](Terrain& t) { t.valleySide = -1; },
      [](Terrain& t) {
        t.valleySide = -1;
        t.valleyDepth = std::numeric_limits<float>::quiet_NaN();
      }};
  for (const auto& setUp : none) {
    Terrain& same = Make([&](Terrain& t) {
      road(t);
      setUp(t);
    });
    for (float x = -110; x <= 110; x += 10) EXPECT_EQ(same.HeightAt(x, 33), plain.HeightAt(x, 33)) << x;
  }
}

TEST_F(TerrainTest, DamagedFieldsGiveAPlainUsableGround) {
  struct Case {
    const char* what;
    std::function<void(Terrain&)> setUp;
  };
  const Case cases[] = {
      {"cell size 0", [](Terrain& t) { t.cellSize = 0; }},
      {"negative cell size", [](Terrain& t) { t.cellSize = -3; }},
      {"tiny cell size", [](Terrain& t) { t.cellSize = 1e-6f; }},
      {"empty road", [](Terrain& t) { t.roadPoints.clear(); }},
      {"one road point", [](Terrain& t) { t.roadPoints = {{5, 2, 5}}; }},
      {"repeated road points", [](Terrain& t) { t.roadPoints = {{5, 2, 5}, {5, 2, 5}, {5, 2, 5}}; }},
      {"no size", [](Terrain& t) { t.size = {0, 0}; }},
      {"not a number",
       [](Terrain& t) {
         t.cellSize = std::numeric_limits<float>::quiet_NaN();
         t.hillScale = 0;
         t.shoulder = -1;
         t.roadPoints = {{0, 0, 0}, {std::numeric_limits<float>::infinity(), 0, 3}, {0, 0, 50}};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Terrain& land = Make(c.setUp);
    EXPECT_GE(land.columns(), 1);
    EXPECT_LE(land.columns(), 512);
    EXPECT_GT(land.cellSize, 0.0f);
    EXPECT_TRUE(std::isfinite(land.HeightAt(1, 1)));
    EXPECT_TRUE(std::isfinite(land.HeightAt(1e9f, -1e9f)));
    EXPECT_TRUE(std::isfinite(land.height(-5, land.rows() + 5)));
  }
}

}  // namespace
}  // namespace tr::test
