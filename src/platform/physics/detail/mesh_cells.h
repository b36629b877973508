#pragma once
// The triangles of a fixed mesh sorted into a grid of cells over its plan (its own X and Z),
// for short rays such as the wheels': such a ray crosses one or a few cells, so it meets a
// handful of triangles instead of walking the mesh's search tree. Each triangle is tested by
// Bullet's own ray-versus-triangle test, so a ray meets the triangle Bullet's ray would meet,
// at the same fraction and with the same normal. Fixed colliders never move, so the cells are
// made once, in the mesh's own frame.

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tr::detail {

enum class MeshRayOutcome { Miss, Hit, TooLong };

class MeshCells {
 public:
  MeshCells() = default;
  // `vertices` holds three floats a vertex, `indices` three a triangle; both must outlive the
  // cells, unchanged. A mesh spread so unevenly that cells would hold many times its
  // triangles gets none (Empty()).
  MeshCells(const std::vector<float>& vertices, const std::vector<int>& indices);

  bool Empty() const { return start_.empty(); }
  std::size_t Triangles() const { return triangleCount_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // What the cells cost beside the mesh itself.
  std::size_t Bytes() const;

  // Looks for the nearest crossing of the segment from..to (in the mesh's frame) closer than
  // `closest` (a fraction of the segment); `flags` are Bullet's triangle ray flags. On a hit
  // `fraction` and `normal` (unit, in the mesh's frame; facing the segment's start unless the
  // flags keep it unflipped) are set. A segment over more than a few cells is left to the
  // caller (TooLong).
  MeshRayOutcome Cast(const btVector3& from, const btVector3& to, unsigned flags, btScalar closest,
                      btScalar& fraction, btVector3& normal) const;

  // True when every triangle whose plan comes within `room` of the box low..high (in the
  // mesh's frame) lies wholly past the plane through `point` with the unit normal `outward`,
  // by more than `distance`; so nothing on the plane's other side within the box can come
  // within `room` of the mesh. False also when the box covers too many cells to look at.
  bool AllBeyond(const btVector3& low, const btVector3& high, btScalar room, const btVector3& point,
                 const btVector3& outward, btScalar distance) const;

 private:
  // A triangle's bounds in plan, and its corners.
  struct Plan {
    float x0, x1, z0, z1;
  };
  Plan PlanOf(std::size_t triangle) const;
  const float* Corner(std::size_t triangle, int k) const {
    return vertices_ + 3 * static_cast<std::size_t>(indices_[3 * triangle + static_cast<std::size_t>(k)]);
  }
  bool Sort(float cell);
  // The cells a triangle's bounds cover along one axis, and those a query's bounds may meet.
  void Span(float low, float high, float corner, int count, int& first, int& last) const;
  void Reach(float low, float high, float corner, int count, int& first, int& last) const;

  const float* vertices_ = nullptr;
  const int* indices_ = nullptr;
  std::size_t triangleCount_ = 0;
  float cornerX_ = 0, cornerZ_ = 0, highX_ = 0, highZ_ = 0;
  float cell_ = 1;
  int columns_ = 0, rows_ = 0;
  float pad_ = 0;  // a ray's plan is widened by this, for Bullet's edge tolerance and rounding
  std::vector<std::uint32_t> start_;      // per cell, row by row, where its triangles begin; one more at the end
  std::vector<std::uint32_t> triangles_;  // triangle numbers, cell after cell, in mesh order within a cell
  std::vector<float> heights_;            // per cell, the lowest and highest Y of its triangles' corners
};

// True when the box of half extents `half` at `pose` cannot come within `clearance` of the
// mesh: every triangle under the bounds low..high (which hold the box) lies past the box face
// that looks most down the mesh's Y, by more than `clearance`. Pose and bounds are in the
// mesh's frame.
bool BoxClearOfMesh(const MeshCells& cells, const btTransform& pose, const btVector3& half, const btVector3& low,
                    const btVector3& high, btScalar clearance);

}  // namespace tr::detail
