#pragma once
// 4x4 matrices in OpenGL's column-major layout, and the matrices the renderer needs.
//
// World positions stay in the game's left-handed frame (+X right, +Y up, +Z forward);
// the view matrix mirrors Z so that eye space is OpenGL's right-handed one looking
// down -Z. Lighting is done in world space, so the mirror never reaches a normal.

#include <array>
#include <cmath>

#include "platform/core/math.h"

namespace tr {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[column * 4 + row]

  float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
  float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }
  const float* data() const { return m.data(); }

  friend Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 4; ++column) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, column);
        r.at(row, column) = s;
      }
    return r;
  }
};

// Translation * rotation * scale.
inline Mat4 ModelMatrix(Vector3 position, Quaternion rotation, Vector3 scale) {
  const Vector3 axes[3] = {rotation * Vector3::right() * scale.x, rotation * Vector3::up() * scale.y,
                           rotation * Vector3::forward() * scale.z};
  Mat4 r;
  for (int c = 0; c < 3; ++c) {
    r.at(0, c) = axes[c].x;
    r.at(1, c) = axes[c].y;
    r.at(2, c) = axes[c].z;
  }
  r.at(0, 3) = position.x;
  r.at(1, 3) = position.y;
  r.at(2, 3) = position.z;
  return r;
}

// World to OpenGL eye space for a camera at `position` looking along its rotated +Z.
inline Mat4 ViewMatrix(Vector3 position, Quaternion rotation) {
  const Quaternion inverse = Quaternion::Inverse(rotation.normalized());
  Mat4 v = ModelMatrix(Vector3::zero(), inverse, Vector3::one());
  Mat4 translate;
  translate.at(0, 3) = -position.x;
  translate.at(1, 3) = -position.y;
  translate.at(2, 3) = -position.z;
  Mat4 mirrorZ;
  mirrorZ.at(2, 2) = -1.0f;
  return mirrorZ * v * translate;
}

inline Mat4 PerspectiveMatrix(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
  const float f = 1.0f / std::tan(verticalFovDegrees * kDeg2Rad * 0.5f);
  Mat4 p;
  p.at(0, 0) = f / aspect;
  p.at(1, 1) = f;
  p.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
  p.at(2, 3) = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
  p.at(3, 2) = -1.0f;
  p.at(3, 3) = 0.0f;
  return p;
}

// The six planes of a view-projection's clip volume, for skipping pieces of the ground
// that cannot be seen.
struct Frustum {
  std::array<std::array<float, 4>, 6> planes{};

  explicit Frustum(const Mat4& viewProjection) {
    const Mat4& m = viewProjection;
    for (int i = 0; i < 3; ++i)
      for (int sign = 0; sign < 2; ++sign) {
        auto& p = planes[static_cast<std::size_t>(i * 2 + sign)];
        const float k = sign == 0 ? 1.0f : -1.0f;
        for (int c = 0; c < 4; ++c) p[static_cast<std::size_t>(c)] = m.at(3, c) + k * m.at(i, c);
      }
  }
  // False only when the box lies wholly outside one plane.
  bool Touches(Vector3 low, Vector3 high) const {
    for (const auto& p : planes) {
      const float x = p[0] >= 0 ? high.x : low.x, y = p[1] >= 0 ? high.y : low.y, z = p[2] >= 0 ? high.z : low.z;
      if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0.0f) return false;
    }
    return true;
  }
};

}  // namespace tr
