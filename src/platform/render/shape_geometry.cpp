#include "platform/render/shape_geometry.h"

#include <cmath>
#include <utility>

namespace tr {

namespace {

using Vertex = ShapeGeometry::Vertex;

Vector2 Normalized(Vector2 v) {
  const float m = v.magnitude();
  return m > 1e-6f ? Vector2{v.x / m, v.y / m} : Vector2{0.0f, 1.0f};
}

// Parts of the can and the tyre.
constexpr int kMetal = 1, kLabel = 2;
constexpr int kRubber = 0, kHub = 1, kHubCentre = 2, kTread = 4, kSpoke = 6;

// One point of a profile turned about Y: radius, height and the part of the band that
// starts there. `smooth` points share one normal between their two bands.
struct ProfilePoint {
  float r, y;
  int part;
  bool smooth = false;
};

// Turns a profile (from bottom to top) about the Y axis. Parts kTread and kSpoke alternate
// with the next part number around the axis, so a turning wheel shows that it turns.
std::vector<Vertex> Lathe(const std::vector<ProfilePoint>& profile, int segments) {
  std::vector<Vertex> out;
  const std::size_t n = profile.size();
  // In-plane normal of band i, (dy, -dr): outward for a band that rises at constant radius.
  auto bandNormal = [&](std::size_t i) {
    const float dr = profile[i + 1].r - profile[i].r, dy = profile[i + 1].y - profile[i].y;
    const float len = std::sqrt(dr * dr + dy * dy);
    return len > 1e-6f ? Vector2{dy / len, -dr / len} : Vector2{0.0f, 1.0f};
  };
  for (std::size_t i = 0; i + 1 < n; ++i) {
    Vector2 n0 = bandNormal(i), n1 = n0;
    if (profile[i].smooth && i > 0) n0 = Normalized(n0 + bandNormal(i - 1));
    if (profile[i + 1].smooth && i + 2 < n) n1 = Normalized(n1 + bandNormal(i + 1));
    for (int s = 0; s < segments; ++s) {
      const float a0 = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float a1 = 2.0f * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
      int part = profile[i].part;
      if (part == kTread || part == kSpoke) part += s % 2;
      auto at = [&](float a, const ProfilePoint& p, Vector2 nn) {
        const float c = std::cos(a), si = std::sin(a);
        return Vertex{{p.r * c, p.y, p.r * si}, Vector3{nn.x * c, nn.y, nn.x * si}.normalized(), part};
      };
      const Vertex b0 = at(a0, profile[i], n0), b1 = at(a1, profile[i], n0);
      const Vertex t0 = at(a0, profile[i + 1], n1), t1 = at(a1, profile[i + 1], n1);
      for (const Vertex& v : {b0, t0, b1, b1, t0, t1}) out.push_back(v);
    }
  }
  return out;
}

std::vector<Vertex> Box() {
  std::vector<Vertex> v;
  const Vector3 faces[6][3] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  for (const auto& f : faces) {
    const Vector3 n = f[0], a = f[1] * 0.5f, b = f[2] * 0.5f, c = n * 0.5f;
    const Vector3 p00 = c - a - b, p10 = c + a - b, p11 = c + a + b, p01 = c - a + b;
    for (Vector3 p : {p00, p10, p11, p00, p11, p01}) v.push_back({p, n, 0});
  }
  return v;
}

std::vector<Vertex> Sphere(int rings = 10, int segments = 18) {
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {
    const float a = -0.5f * kPi + kPi * static_cast<float>(i) / static_cast<float>(rings);
    profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), 0, true});
  }
  std::vector<Vertex> v = Lathe(profile, segments);
  for (Vertex& x : v) x.normal = x.position.normalized();  // exact, also at the poles
  return v;
}

std::vector<Vertex> Can(int segments = 20) {
  return Lathe({{0.0f, -0.5f, kMetal},
                {0.44f, -0.5f, kMetal},
                {0.5f, -0.43f, 0},
                {0.5f, -0.16f, kLabel},
                {0.5f, 0.16f, 0},
                {0.5f, 0.43f, kMetal},
                {0.44f, 0.5f, kMetal},
                {0.40f, 0.47f, kMetal},
                {0.0f, 0.47f, kMetal}},
               segments);
}

// A lathe about Y turned to spin about X: (x, y, z) -> (y, x, z) mirrors the winding, which
// FaceOutward puts right.
std::vector<Vertex> Tyre(int segments = 24) {
  // Outer radius 0.5, width 1 (the placement scales it to the wheel).
  std::vector<Vertex> v = Lathe({{0.0f, -0.40f, kHubCentre},
                                 {0.10f, -0.40f, kSpoke},
                                 {0.28f, -0.34f, kHub},
                                 {0.31f, -0.42f, kRubber},
                                 {0.42f, -0.5f, kRubber, true},
                                 {0.485f, -0.42f, kRubber, true},
                                 {0.5f, -0.28f, kTread},
                                 {0.5f, 0.28f, kRubber, true},
                                 {0.485f, 0.42f, kRubber, true},
                                 {0.42f, 0.5f, kRubber},
                                 {0.31f, 0.42f, kHub},
                                 {0.28f, 0.34f, kSpoke},
                                 {0.10f, 0.40f, kHubCentre},
                                 {0.0f, 0.40f, kHubCentre}},
                                segments);
  for (Vertex& x : v) {
    x.position = {x.position.y, x.position.x, x.position.z};
    x.normal = {x.normal.y, x.normal.x, x.normal.z};
  }
  return v;
}

std::vector<Vertex> Wedge() {
  std::vector<Vertex> v;
  auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    for (Vector3 p : {a, b, c, a, c, d}) v.push_back({p, n, 0});
  };
  const float h = 0.5f;
  quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});                            // bottom
  quad({-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}, Vector3{0, 1, -1}.normalized());         // slope
  quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});                                // back
  for (float x : {-h, h})
    for (Vector3 p : {Vector3{x, -h, -h}, Vector3{x, -h, h}, Vector3{x, h, h}}) v.push_back({p, {x * 2, 0, 0}, 0});
  return v;
}

// A flat arrow pointing along +Z, extruded 0.25 high.
std::vector<Vertex> Arrow() {
  const Vector2 outline[] = {{-0.16f, -0.5f}, {0.16f, -0.5f}, {0.16f, 0.05f}, {0.42f, 0.05f},
                             {0.0f, 0.5f},    {-0.42f, 0.05f}, {-0.16f, 0.05f}};
  constexpr int kPoints = 7;
  const float lo = -0.125f, hi = 0.125f;
  std::vector<Vertex> v;
  const int tris[][3] = {{0, 1, 2}, {0, 2, 6}, {3, 4, 5}, {2, 3, 5}, {2, 5, 6}};
  for (const auto& t : tris)
    for (float y : {lo, hi})
      for (int k : t) v.push_back({{outline[k].x, y, outline[k].y}, {0, y > 0 ? 1.0f : -1.0f, 0}, 0});
  for (int i = 0; i < kPoints; ++i) {
    const Vector2 a = outline[i], b = outline[(i + 1) % kPoints];
    // The outline runs anticlockwise in x-z, so (dz, -dx) points out of it.
    const Vector3 n = Vector3{b.y - a.y, 0, -(b.x - a.x)}.normalized();
    const Vector3 a0{a.x, lo, a.y}, b0{b.x, lo, b.y}, a1{a.x, hi, a.y}, b1{b.x, hi, b.y};
    for (Vector3 p : {a0, b0, b1, a0, b1, a1}) v.push_back({p, n, 0});
  }
  return v;
}

Vector3 Mix(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

std::vector<Vertex> Cylinder(int segments) {
  return Lathe({{0.0f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0.0f, 0.5f, 0}}, segments);
}
std::vector<Vertex> Cone(int segments) { return Lathe({{0.0f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.0f, 0.5f, 0}}, segments); }

bool Same(const Vertex& a, const Vertex& b) {
  return a.part == b.part && (a.position - b.position).sqrMagnitude() < 1e-12f &&
         (a.normal - b.normal).sqrMagnitude() < 1e-10f;
}

// Turns every triangle to wind the same way about its outward normal, so the renderer
// can skip the faces turned away from the camera. The shapes above are written for
// reading, not for a consistent winding.
void FaceOutward(std::vector<Vertex>& triangles) {
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const Vector3 a = triangles[t].position, b = triangles[t + 1].position, c = triangles[t + 2].position;
    const Vector3 outward = triangles[t].normal + triangles[t + 1].normal + triangles[t + 2].normal;
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), outward) < 0.0f) std::swap(triangles[t + 1], triangles[t + 2]);
  }
}

// Shares equal corners and drops triangles with no area (a lathe's caps and tips make
// them), so each corner is transformed once.
template <typename Mesh>
Mesh Share(const std::vector<Vertex>& triangles) {
  Mesh m;
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const Vector3 a = triangles[t].position, b = triangles[t + 1].position, c = triangles[t + 2].position;
    if (Vector3::Cross(b - a, c - a).sqrMagnitude() < 1e-14f) continue;
    for (std::size_t k = t; k < t + 3; ++k) {
      std::uint32_t index = 0;
      while (index < m.vertices.size() && !Same(m.vertices[index], triangles[k])) ++index;
      if (index == m.vertices.size()) m.vertices.push_back(triangles[k]);
      m.indices.push_back(index);
    }
  }
  return m;
}

}  // namespace

ShapeGeometry::ShapeGeometry() {
  units_[static_cast<std::size_t>(UnitShape::Box)] = Box();
  units_[static_cast<std::size_t>(UnitShape::Cylinder)] = Cylinder(20);
  units_[static_cast<std::size_t>(UnitShape::Sphere)] = Sphere();
  units_[static_cast<std::size_t>(UnitShape::Cone)] = Cone(20);
  units_[static_cast<std::size_t>(UnitShape::Wedge)] = Wedge();
  units_[static_cast<std::size_t>(UnitShape::Can)] = Can();
  units_[static_cast<std::size_t>(UnitShape::Tyre)] = Tyre();
  units_[static_cast<std::size_t>(UnitShape::Arrow)] = Arrow();
  for (auto& unit : units_) FaceOutward(unit);
  for (std::size_t i = 0; i < units_.size(); ++i) fine_[i] = Share<Indexed>(units_[i]);
  coarse_ = fine_;
  auto coarse = [this](UnitShape shape, std::vector<Vertex> triangles) {
    FaceOutward(triangles);
    coarse_[static_cast<std::size_t>(shape)] = Share<Indexed>(triangles);
  };
  coarse(UnitShape::Cylinder, Cylinder(8));
  coarse(UnitShape::Sphere, Sphere(5, 8));
  coarse(UnitShape::Cone, Cone(8));
  coarse(UnitShape::Can, Can(8));
  coarse(UnitShape::Tyre, Tyre(10));
}

Vector3 PartColor(UnitShape shape, int part, Vector3 color) {
  if (shape == UnitShape::Can) {
    if (part == kMetal) return {0.80f, 0.81f, 0.84f};
    if (part == kLabel) return Mix(color, Vector3{1, 1, 1}, 0.75f);
    return color;
  }
  if (shape == UnitShape::Tyre) {
    switch (part) {
      case kHub: return Mix(color, Vector3{0.70f, 0.71f, 0.74f}, 0.8f);
      case kHubCentre: return {0.22f, 0.22f, 0.25f};
      case kTread: return {0.06f, 0.06f, 0.065f};
      case kTread + 1: return {0.13f, 0.13f, 0.14f};
      case kSpoke: return {0.75f, 0.76f, 0.80f};
      case kSpoke + 1: return {0.30f, 0.30f, 0.33f};
      default: return {0.09f, 0.09f, 0.10f};
    }
  }
  return color;
}

void ShapeGeometry::Append(const DrawShape& shape, MeshVertices& out) const {
  const ShapePlacement& p = shape.place;
  const Vector3 s = p.scale;
  if (std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f || std::fabs(s.z) < 1e-6f) return;
  const Vector3 inverse{1.0f / s.x, 1.0f / s.y, 1.0f / s.z};
  const Quaternion r = p.rotation.normalized();
  const float glow = shape.glow ? 1.0f : 0.0f;
  const std::vector<Vertex>& unit = Unit(shape.shape);
  // No reserve of the exact size: one shape after another would copy the batch each time.
  int lastPart = -1;
  Vector3 color = shape.color;
  for (const Vertex& v : unit) {
    if (v.part != lastPart) {
      lastPart = v.part;
      color = PartColor(shape.shape, v.part, shape.color);
    }
    out.push_back({p.position + r * Vector3::Scale(v.position, s), (r * Vector3::Scale(v.normal, inverse)).normalized(),
                   color, shape.alpha, glow});
  }
  if (s.x * s.y * s.z < 0.0f)  // a mirrored shape winds the other way
    for (auto t = out.size() - unit.size(); t + 2 < out.size(); t += 3) std::swap(out[t + 1], out[t + 2]);
}

}  // namespace tr

namespace tr {

void ShapeGeometry::AppendIndexed(const DrawShape& shape, ShapeDetail detail, MeshVertices& out,
                                  std::vector<std::uint32_t>& indices) const {
  const ShapePlacement& p = shape.place;
  const Vector3 s = p.scale;
  if (std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f || std::fabs(s.z) < 1e-6f) return;
  const Vector3 inverse{1.0f / s.x, 1.0f / s.y, 1.0f / s.z};
  const Quaternion r = p.rotation.normalized();
  const float glow = shape.glow ? 1.0f : 0.0f;
  const auto i = static_cast<std::size_t>(shape.shape);
  const Indexed& unit = detail == ShapeDetail::Fine ? fine_[i] : coarse_[i];
  const auto base = static_cast<std::uint32_t>(out.size());
  for (const Vertex& v : unit.vertices)
    out.push_back({p.position + r * Vector3::Scale(v.position, s), (r * Vector3::Scale(v.normal, inverse)).normalized(),
                   PartColor(shape.shape, v.part, shape.color), shape.alpha, glow});
  const std::size_t firstIndex = indices.size();
  for (std::uint32_t k : unit.indices) indices.push_back(base + k);
  if (s.x * s.y * s.z < 0.0f)  // a mirrored shape winds the other way
    for (auto t = firstIndex; t + 2 < indices.size(); t += 3) std::swap(indices[t + 1], indices[t + 2]);
}

}  // namespace tr
