/*
 * Builds the sky's triangles as plain vertex lists. The dome is a stack of bands of quads, where
 * one unit direction gives a corner both its place and its colour. The sun is a separate fan with
 * a ring around it, centred at the dome's radius. Only the sun's part makes sunDirection unit
 * length itself; the dome's glow relies on it coming in that way.
 */
#include "platform/render/sky_dome.h"

#include <algorithm>
#include <cmath>

namespace tr {

namespace {

constexpr float kRadius = 10.0f;  // any size will do: the dome is drawn at the far plane
constexpr int kSegments = 32;
constexpr float kLowest = -8.0f;  // degrees under the horizon, for the gaps between hills
// Rings crowd near the horizon, where the colour changes fastest; between rings it is only blended
// from the corners.
constexpr float kElevations[] = {kLowest, -2.0f, 0.0f, 3.0f, 8.0f, 15.0f, 25.0f, 40.0f, 60.0f, 90.0f};

Vector3 SkyColor(const SkyColors& c, Vector3 ray) {
  const float h = std::max(ray.y, 0.0f);
  // Climbs steeply, then levels off: 0 at h = 0, 0.575 at h = 0.25 and 1 at h = 1.
  Vector3 sky = c.horizon + (c.zenith - c.horizon) * (std::sqrt(h) * (1.2f - 0.2f * h));
  // The full blend needs ray.y = -0.25; the lowest ring, 8 degrees down, has about -0.14 and gets
  // some 56 percent of it.
  if (ray.y < 0.0f) sky = sky + (c.horizon * 0.96f - sky) * std::min(1.0f, -ray.y * 4.0f);
  const float s = std::max(Vector3::Dot(ray, c.sunDirection), 0.0f);
  sky = sky + Vector3{1.0f, 0.9f, 0.7f} * (std::pow(s, 16.0f) * 0.15f);
  return {std::min(sky.x, 1.0f), std::min(sky.y, 1.0f), std::min(sky.z, 1.0f)};
}

Vector3 Direction(float elevationDeg, float azimuth) {
  const float e = elevationDeg * kDeg2Rad;
  return {std::cos(e) * std::cos(azimuth), std::sin(e), std::cos(e) * std::sin(azimuth)};
}

}  // namespace

MeshVertices SkyDomeVertices(const SkyColors& colors) {
  MeshVertices out;
  constexpr int kRings = static_cast<int>(std::size(kElevations));
  for (int ring = 0; ring + 1 < kRings; ++ring)
    for (int s = 0; s < kSegments; ++s) {
      const float a0 = 2.0f * kPi * static_cast<float>(s) / kSegments;
      const float a1 = 2.0f * kPi * static_cast<float>(s + 1) / kSegments;
      const Vector3 d[4] = {Direction(kElevations[ring], a0), Direction(kElevations[ring], a1),
                            Direction(kElevations[ring + 1], a1), Direction(kElevations[ring + 1], a0)};
      for (int k : {0, 1, 2, 0, 2, 3}) out.push_back({d[k] * kRadius, -d[k], SkyColor(colors, d[k]), 1.0f, 1.0f});
    }
  return out;
}

MeshVertices SunVertices(const SkyColors& colors) {
  MeshVertices out;
  const Vector3 sun = colors.sunDirection.normalized();
  // Close to overhead the sun is nearly parallel to up and their cross product shrinks towards
  // zero, so right stands in.
  const Vector3 side = Vector3::Cross(sun, std::fabs(sun.y) < 0.99f ? Vector3::up() : Vector3::right()).normalized();
  const Vector3 up = Vector3::Cross(side, sun);
  const Vector3 centre = sun * kRadius;
  const Vector3 disc{1.0f, 0.97f, 0.88f};
  // A bright disc of about a degree in a halo of a few.
  const float discRadius = std::tan(1.1f * kDeg2Rad) * kRadius, haloRadius = std::tan(5.0f * kDeg2Rad) * kRadius;
  constexpr int kSides = 24;
  auto rim = [&](int k, float r) {
    const float a = 2.0f * kPi * static_cast<float>(k) / kSides;
    return centre + side * (std::cos(a) * r) + up * (std::sin(a) * r);
  };
  for (int k = 0; k < kSides; ++k) {
    const Vector3 i0 = rim(k, discRadius), i1 = rim(k + 1, discRadius);
    const Vector3 o0 = rim(k, haloRadius), o1 = rim(k + 1, haloRadius);
    const MeshVertex c{centre, -sun, disc, 1.0f, 1.0f}, a{i0, -sun, disc, 1.0f, 1.0f}, b{i1, -sun, disc, 1.0f, 1.0f};
    const MeshVertex oa{o0, -sun, disc, 0.0f, 1.0f}, ob{o1, -sun, disc, 0.0f, 1.0f};
    // One slice of the disc, then two triangles of halo whose alpha runs from 1 to 0.
    for (const MeshVertex& v : {c, a, b, a, oa, ob, a, ob, b}) out.push_back(v);
  }
  return out;
}

}  // namespace tr
