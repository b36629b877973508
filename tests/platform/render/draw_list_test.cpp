// What the renderer chooses to draw, read from hand-built scenes without any OpenGL:
// shape placement, what is skipped, the batch of still shapes and the skid-mark ring.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl_draw_list.h"
#include "platform/render/gl_math.h"
#include "platform/render/mesh_shape.h"
#include "platform/render/shape_geometry.h"

namespace tr {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// The builder lives as long as the test and carries its batch and what it knows of movement from
// one frame to the next, so the number and order of Frame calls matter in the tests below.
class DrawListTest : public ::testing::Test {
 protected:
  SceneObject& Shaped(const char* name, Vector3 position, Vector3 color = {0.5f, 0.5f, 0.5f}) {
    SceneObject& o = engine.CreateObject(name);
    o.SetPosition(position);
    MeshShape& m = o.AddComponent<MeshShape>();
    m.color = color;
    return o;
  }
  // The engine runs before gathering, so changes made by a test are seen in the state after that
  // frame. The returned list holds moving and translucent shapes; still opaque ones have to be
  // read from builder.staticBatch().
  DrawList Frame() {
    engine.RunFrame(1.0 / 60.0);
    return builder.Gather(engine);
  }
  // Tests recognise a shape by its colour, so shapes that must be told apart need different ones.
  // The squared limit of 1e-8 allows a distance of 1e-4.
  static bool HasColor(const std::vector<DrawShape>& shapes, Vector3 color) {
    return std::any_of(shapes.begin(), shapes.end(), [color](const DrawShape& s) {
      return (s.color - color).sqrMagnitude() < 1e-8f;
    });
  }

  Engine engine;
  DrawListBuilder builder;
};

TEST_F(DrawListTest, ShapeCornersLandWhereTheObjectFramePutsThem) {
  SceneObject& parent = engine.CreateObject("parent");
  parent.SetPosition({10, 2, 5});
  parent.SetRotation(Quaternion::Euler(0, 90, 0));
  parent.SetLocalScale({2, 2, 2});
  SceneObject& o = engine.CreateObject("child");
  o.SetParent(&parent, false);
  // Position and rotation are given after the parent is set, so they are in the parent's frame and
  // its turn and its scale of 2 act on them too.
  o.SetLocalPosition({0, 1, 0});
  o.SetLocalRotation(Quaternion::Euler(20, 0, 0));
  MeshShape& m = o.AddComponent<MeshShape>();
  m.center = {1, 0, 0.5f};
  m.rotation = {0, 0, 90};
  m.size = {1, 2, 3};
  engine.RunFrame(1.0 / 60.0);

  ShapeGeometry geometry;
  MeshVertices vertices;
  geometry.Append({UnitShape::Box, PlaceShape(o, m), m.color}, vertices);
  ASSERT_FALSE(vertices.empty());
  // Each corner of the box, placed by hand: size and rotation in the shape's frame, then
  // its centre, then the object's own world placement and scale.
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) {
        // For the corner (0.5, 0.5, 0.5), size gives (0.5, 1, 1.5), the quarter turn about Z gives
        // (-1, 0.5, 1.5), and adding the centre gives (0, 0.5, 2). Scaling after turning would
        // stretch the wrong axes.
        const Vector3 inObject = m.center + Quaternion::Euler(m.rotation) * Vector3::Scale({x, y, z}, m.size);
        const Vector3 expected = o.TransformPoint(inObject);
        // The search makes no assumption about the order of the vertices or how often a corner is
        // repeated.
        const bool found = std::any_of(vertices.begin(), vertices.end(), [&](const MeshVertex& v) {
          return (v.position - expected).sqrMagnitude() < 1e-6f;
        });
        EXPECT_TRUE(found) << "corner " << x << "," << y << "," << z << " expected at " << expected.x << ","
                           << expected.y << "," << expected.z;
      }
}

// The renderer skips faces turned away from the camera, so a triangle wound the wrong way
// is a hole in the picture: every face must wind the same way about its outward normal,
// at both details and for a mirrored placement too.
TEST(ShapeGeometryTest, EveryFaceWindsOutwardAtBothDetailsAndWhenMirrored) {
  const ShapeGeometry geometry;
  const Quaternion turned = Quaternion::Euler(30, 50, 10);
  for (int k = 0; k < kUnitShapeCount; ++k)
    for (ShapeDetail detail : {ShapeDetail::Fine, ShapeDetail::Coarse})
      for (Vector3 scale : {Vector3{1, 2, 3}, Vector3{-1, 2, 3}, Vector3{-2, -1, -0.5f}}) {
        const DrawShape shape{static_cast<UnitShape>(k), {{4, 1, -2}, turned, scale}};
        MeshVertices vertices;
        std::vector<std::uint32_t> indices;
        geometry.AppendIndexed(shape, detail, vertices, indices);
        ASSERT_FALSE(indices.empty());
        int wrong = 0;
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
          const MeshVertex &a = vertices[indices[t]], &b = vertices[indices[t + 1]], &c = vertices[indices[t + 2]];
          const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
          // The three normals are summed because they may differ on a rounded surface. A triangle
          // without area gives zero here and counts as wrong too.
          if (Vector3::Dot(face, a.normal + b.normal + c.normal) <= 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "shape " << k << (detail == ShapeDetail::Fine ? " fine" : " coarse") << " scale "
                            << scale.x << "," << scale.y << "," << scale.z;
        // The unindexed form, used for glass, winds the same way.
        MeshVertices flat;
        geometry.Append(shape, flat);
        for (std::size_t t = 0; t + 2 < flat.size(); t += 3) {
          const Vector3 face = Vector3::Cross(flat[t + 1].position - flat[t].position, flat[t + 2].position - flat[t].position);
          // Unlike the indexed check, this one passes over triangles with practically no area, as
          // their cross product has no usable direction.
          if (face.sqrMagnitude() > 1e-12f) {
            EXPECT_GT(Vector3::Dot(face, flat[t].normal + flat[t + 1].normal + flat[t + 2].normal), 0.0f)
                << "unindexed shape " << k;
          }
        }
      }
}

TEST_F(DrawListTest, ObjectsThatAreNotLiveAndSwitchedOffShapesAreNotDrawn) {
  Shaped("shown", {0, 0, 0}, {1, 0, 0});
  Shaped("off", {0, 0, 1}, {0, 1, 0}).SetActive(false);
  SceneObject& parent = engine.CreateObject("parent");
  parent.SetActive(false);
  // The child's own switch stays on; it is the parent that keeps it from being live.
  Shaped("underOff", {0, 0, 2}, {0, 0, 1}).SetParent(&parent);
  SceneObject& disabled = Shaped("disabled", {0, 0, 3}, {1, 1, 0});
  disabled.GetComponent<MeshShape>()->SetEnabled(false);
  const DrawList list = Frame();
  const auto& still = builder.staticBatch().shapes();
  EXPECT_TRUE(HasColor(still, {1, 0, 0}));
  // Both lists are searched, since a shape kept out of the batch could still turn up among the
  // moving ones. Finding the red shape first shows that the batch was filled at all.
  for (Vector3 c : {Vector3{0, 1, 0}, Vector3{0, 0, 1}, Vector3{1, 1, 0}}) {
    EXPECT_FALSE(HasColor(still, c));
    EXPECT_FALSE(HasColor(list.moving, c));
  }
}

TEST_F(DrawListTest, StillShapesAreBatchedOnceAndRebatchedWhenTheSetChanges) {
  Shaped("a", {0, 0, 0}, {1, 0, 0});
  SceneObject& b = Shaped("b", {5, 0, 0}, {0, 1, 0});
  SceneObject& c = Shaped("c", {9, 0, 0}, {0, 0, 1});
  Frame();
  // The version stands for the contents of the batch: it must stay equal over a frame without
  // changes and grow when a shape joins or leaves.
  const std::uint64_t first = builder.staticBatch().version();
  EXPECT_EQ(builder.staticBatch().shapes().size(), 3u);
  Frame();
  EXPECT_EQ(builder.staticBatch().version(), first) << "nothing changed, yet the batch was rebuilt";

  b.SetActive(false);
  DrawList list = Frame();
  EXPECT_GT(builder.staticBatch().version(), first);
  EXPECT_EQ(builder.staticBatch().shapes().size(), 2u);
  EXPECT_FALSE(HasColor(builder.staticBatch().shapes(), {0, 1, 0}));

  // An object seen moving leaves the batch for good and is drawn where it is each frame.
  const std::uint64_t beforeMove = builder.staticBatch().version();
  // The move falls between two frames, so the builder can notice it only by comparing with what it
  // saw before.
  c.SetPosition({9, 1, 0});
  list = Frame();
  EXPECT_GT(builder.staticBatch().version(), beforeMove);
  EXPECT_FALSE(HasColor(builder.staticBatch().shapes(), {0, 0, 1}));
  ASSERT_TRUE(HasColor(list.moving, {0, 0, 1}));
  ExpectNear(list.moving.back().place.position, {9, 1, 0});
  const std::uint64_t afterMove = builder.staticBatch().version();
  // Nothing moves in this frame, yet the shape must stay in the moving list, and the batch must
  // not be rebuilt on its account.
  list = Frame();
  EXPECT_EQ(builder.staticBatch().version(), afterMove);
  EXPECT_TRUE(HasColor(list.moving, {0, 0, 1}));

  // Being switched off is not movement: this object comes back at its old place and so returns to
  // the batch, unlike the one that moved.
  b.SetActive(true);
  Frame();
  EXPECT_TRUE(HasColor(builder.staticBatch().shapes(), {0, 1, 0}));
}

TEST_F(DrawListTest, TranslucentShapesComeFarToNearAfterTheOpaqueOnes) {
  SceneObject& camera = engine.CreateObject("camera");
  camera.SetTag(std::string(Camera::kMainCameraTag));
  camera.AddComponent<Camera>();
  // The depths are neither rising nor falling in order of creation, so a list left unsorted, or
  // merely reversed, would fail.
  for (float z : {10.0f, 40.0f, 20.0f}) {
    SceneObject& o = Shaped("glass", {0, 0, z});
    o.GetComponent<MeshShape>()->alpha = 0.5f;
  }
  Shaped("solid", {0, 0, 30});
  const DrawList list = Frame();
  ASSERT_EQ(list.translucent.size(), 3u);
  EXPECT_FLOAT_EQ(list.translucent[0].place.position.z, 40.0f);
  EXPECT_FLOAT_EQ(list.translucent[1].place.position.z, 20.0f);
  EXPECT_FLOAT_EQ(list.translucent[2].place.position.z, 10.0f);
  // The one shape in the batch is the solid one. The glass stands still as well, but it needs
  // sorting by distance and so stays out.
  EXPECT_EQ(builder.staticBatch().shapes().size(), 1u);
}

TEST(SkidMarkRingTest, KeepsTheNewestMarksWithinItsCapacity) {
  SkidMarkRing ring(4);
  // Ten marks go into four places: 0 to 5 are overwritten and 6 to 9 remain. Index 0 is the oldest
  // of those, hence the expected 6 + i.
  for (int i = 0; i < 10; ++i) ring.Add({{static_cast<float>(i), 0, 0}, {static_cast<float>(i) + 0.5f, 0, 0}});
  ASSERT_EQ(ring.size(), 4u);
  for (std::size_t i = 0; i < ring.size(); ++i) EXPECT_FLOAT_EQ(ring.at(i).from.x, 6.0f + static_cast<float>(i));
  MeshVertices strips;
  ring.AppendStrips(strips);
  // Six vertices a mark, two separate triangles for its strip.
  EXPECT_EQ(strips.size(), 4u * 6u);
  // The oldest fades, the newest is darkest.
  EXPECT_LT(strips.front().alpha, strips.back().alpha);
}

TEST(SmokeCloudTest, PuffsAreBoundedAndGoWhenTheirLifeIsOver) {
  SmokeCloud smoke(3);
  // Five puffs with room for three: those from z = 0 and 1 make way, leaving the ones born at 0.2,
  // 0.3 and 0.4 s.
  for (int i = 0; i < 5; ++i) smoke.Add({0, 0, static_cast<float>(i)}, 0.1f * static_cast<float>(i), 0.5f);
  ASSERT_EQ(smoke.particles().size(), 3u);
  EXPECT_FLOAT_EQ(smoke.particles().front().position.z, 2.0f);
  // Age takes the present time on the same clock as the birth times, not the time passed since the
  // last call. At this moment the puff born at 0.2 is 0.01 s past its life, while the next has
  // 0.09 s left.
  smoke.Age(0.2f + SmokeCloud::kLife + 0.01f);
  ASSERT_EQ(smoke.particles().size(), 2u);
  smoke.Age(10.0f);
  EXPECT_TRUE(smoke.particles().empty());
}

// The guidance arrow on screen projects with the camera; what is drawn must agree.
TEST_F(DrawListTest, ProjectionMatchesTheCameraScreenPoint) {
  SceneObject& o = engine.CreateObject("camera");
  o.SetPosition({3, 4, -5});
  o.SetRotation(Quaternion::Euler(15, 30, 0));
  Camera& camera = o.AddComponent<Camera>();
  camera.fieldOfView = 50.0f;
  const int width = 1280, height = 720;
  const Mat4 vp = PerspectiveMatrix(camera.fieldOfView, static_cast<float>(width) / height, camera.nearClipPlane,
                                    camera.farClipPlane) *
                  ViewMatrix(o.position(), o.rotation());
  for (Vector3 p : {Vector3{3, 4, 10}, Vector3{10, 0, 20}, Vector3{-4, 8, 6}}) {
    float clip[4];
    for (int row = 0; row < 4; ++row)
      clip[row] = vp.at(row, 0) * p.x + vp.at(row, 1) * p.y + vp.at(row, 2) * p.z + vp.at(row, 3);
    const Vector3 screen = camera.WorldToScreenPoint(p, width, height);
    // Dividing by the fourth component gives -1 to 1, which is then stretched over the picture: 0
    // lands on pixel 640 of 1280. Height is mapped without a flip, so both sides count y upwards
    // from the bottom edge.
    EXPECT_NEAR((clip[0] / clip[3] + 1.0f) * 0.5f * width, screen.x, 0.05f);
    EXPECT_NEAR((clip[1] / clip[3] + 1.0f) * 0.5f * height, screen.y, 0.05f);
  }
}

}  // namespace
}  // namespace tr
