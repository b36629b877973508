#pragma once
// A course's landscape: a height grid centred on the object, rolling hills made from a
// seed, pressed flat to the road's own height along a polyline (the route), so the
// rider drives on the road and the hills rise beside it. Collides as fixed ground; the
// window draws the same grid.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/static_collider.h"

namespace tr {

class Terrain : public ComponentOf<Terrain>, public PhysicsParticipant {
 public:
  static constexpr std::string_view kTypeName = "Terrain";

  Vector2 size{400.0f, 400.0f};  // extent along world X and Z, metres
  float cellSize = 4.0f;         // grid spacing, metres
  int seed = 1;
  float hillHeight = 8.0f;       // rough peak height of the hills above the base, metres
  float hillScale = 120.0f;      // rough distance between hills, metres
  // The road: world points in order (a closed loop when closedRoad), flattened to their
  // own height within roadHalfWidth and blended back into the hills over shoulder.
  std::vector<Vector3> roadPoints;
  bool closedRoad = true;
  float roadHalfWidth = 6.0f;
  float shoulder = 14.0f;
  float baseHeight = -0.05f;  // the flat ground level far from any hill
  float friction = 0.9f;
  // Far from the road the land settles to the road's general height (a weighted mean of
  // the nearby road), so a climbing road runs up a valley rather than onto a cliff. A
  // rim rises along the grid's edges so that nobody drives off the end of the world.
  float rimHeight = 0.0f;  // metres above the land at the very edge; 0 for none
  float rimWidth = 30.0f;  // metres over which the rim rises
  // A road along a mountainside: on one side of it (+1 the rider's right, -1 the left,
  // 0 neither) the hills are a third as high and the land falls away by up to valleyDepth
  // metres over valleyWidth from the road's edge, so the rider sees down.
  int valleySide = 0;
  float valleyDepth = 0.0f;
  float valleyWidth = 60.0f;
  // A river pressed into the land (see terrain_river.h); no points, no river.
  std::vector<Vector3> riverPoints;
  float riverHalfWidth = 8.0f;
  float riverBanks = 12.0f;
  float riverBed = 0.0f;  // world height, metres

  // The grid: (columns + 1) x (rows + 1) heights, row-major from the -X,-Z corner.
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  Vector3 origin() const { return origin_; }  // world position of height(0, 0)
  float height(int column, int row) const;
  // World height of the surface under (x, z): the same two triangles per cell as the
  // collider; baseHeight outside the grid or before the grid is built.
  float HeightAt(float x, float z) const;
  // Metres in plan from (x, z) to the nearest of the straight legs between roadPoints
  // (the last back to the first when closedRoad); the largest float without a leg.
  float DistanceToRoad(float x, float z) const;

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  void OnDestroy() override;
  int creationOrder() const override { return -95; }
  // Collides only while its object is live.
  void BeforeWorldStep() override;

  // Builds the grid from the fields (OnCreate calls it); public for tools and tests.
  void BuildGrid();

 private:
  std::vector<float> heights_;
  int columns_ = 0;
  int rows_ = 0;
  Vector3 origin_;
  std::unique_ptr<StaticCollider> collider_;
  ColliderTag tag_ = 0;
};

}  // namespace tr
