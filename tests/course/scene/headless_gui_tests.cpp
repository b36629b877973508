// The pieces under the course scene's components, on a hand-built engine: the camera's
// projection and the main-camera lookup, the recording immediate-mode GUI, and the two
// components whose edge cases need a time scale of 0 (no script command sets it).

#include <gtest/gtest.h>

#include <cmath>

#include "course/najazdowka.h"
#include "course/strzalaino.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/immediate_gui.h"

namespace tr {
namespace {

constexpr double kFrame = 1.0 / 60.0;

void ExpectNear(Vector3 a, Vector3 b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Camera, ProjectsToPixelsWithYUpOnTheEnginesScreen) {
  Engine engine;
  SceneObject& o = engine.CreateObject("Cam");
  o.SetPosition({1, 2, 3});
  o.SetRotation(Quaternion::Euler(0, 90, 0));  // looking along +x
  Camera& cam = o.AddComponent<Camera>();
  cam.fieldOfView = 90;  // tan(45) = 1: the screen edges are at depth's distance
  // Without a window the screen is 1280x720.
  ExpectNear(cam.WorldToScreenPoint({11, 2, 3}), {640, 360, 10}, 1e-3f);
  // Up on the screen is up in the world; right is the camera's right (-z here).
  ExpectNear(cam.WorldToScreenPoint({11, 12, 3 - 10 * 16.0f / 9.0f}), {1280, 720, 10}, 1e-2f);
  // Behind the camera the point is mirrored through the centre and has a negative depth.
  ExpectNear(cam.WorldToScreenPoint({-9, 12, 3}), {640, 0, -10}, 1e-3f);
  // A registered screen is used instead.
  Screen window(800, 600);
  engine.SetService<Screen>(&window);
  ExpectNear(cam.WorldToScreenPoint({11, 7, 3}), {400, 450, 10}, 1e-3f);
}

TEST(Camera, TheMainCameraIsTheFirstLiveEnabledOneTaggedMainCamera) {
  Engine engine;
  auto add = [&](const char* name, const char* tag) -> Camera& {
    SceneObject& o = engine.CreateObject(name);
    o.SetTag(tag);
    return o.AddComponent<Camera>();
  };
  Camera& untagged = add("Plain", "Untagged");
  Camera& disabled = add("Off", "MainCamera");
  Camera& hidden = add("Hidden", "MainCamera");
  Camera& main = add("Main", "MainCamera");
  disabled.SetEnabled(false);
  hidden.object().SetActive(false);
  EXPECT_EQ(Camera::Main(engine), &main);
  main.SetEnabled(false);
  EXPECT_EQ(Camera::Main(engine), nullptr);
  hidden.object().SetActive(true);
  EXPECT_EQ(Camera::Main(engine), &hidden);
  (void)untagged;
}

TEST(RecordingGui, AToldClickLandsOnceInTheNextPassAndTheMatrixTurnsAboutThePivot) {
  Engine engine;
  ImmediateGui& gui = ImmediateGuiOf(engine);
  EXPECT_EQ(engine.FindService<ImmediateGui>(), &gui) << "made once and registered";
  EXPECT_EQ(&ImmediateGuiOf(engine), &gui);
  auto& rec = dynamic_cast<RecordingGui&>(gui);

  rec.Click("Go");
  EXPECT_FALSE(rec.Button({}, "Go")) << "not before the next pass";
  rec.BeginPass();
  EXPECT_FALSE(rec.Button({}, "Stop"));
  EXPECT_TRUE(rec.Button({}, "Go"));
  EXPECT_FALSE(rec.Button({}, "Go")) << "once per telling";
  rec.BeginPass();
  EXPECT_FALSE(rec.Button({}, "Go")) << "not carried into later passes";

  // Turning twice about the same pivot adds up; the pivot stays put; a pass starts level.
  gui.RotateAroundPivot(30, {100, 50});
  gui.RotateAroundPivot(60, {100, 50});
  GuiMatrix m = gui.matrix();
  EXPECT_NEAR(m.angle(), 90, 1e-4);
  Vector2 p = m.Apply({100, 50});
  EXPECT_NEAR(p.x, 100, 1e-3);
  EXPECT_NEAR(p.y, 50, 1e-3);
  Vector2 right = m.Apply({110, 50});  // +x turns towards +y (down): clockwise on the screen
  EXPECT_NEAR(right.x, 100, 1e-3);
  EXPECT_NEAR(right.y, 60, 1e-3);
  rec.BeginPass();
  EXPECT_NEAR(gui.matrix().angle(), 0, 1e-6);
}

struct IntroRig {
  explicit IntroRig(Engine& engine)
      : rider(engine.CreateObject("Rider")),
        rig(engine.CreateObject("Rig")),
        ride(engine.CreateObject("RideCam")),
        introCam(engine.CreateObject("IntroCam")),
        switch1(engine.CreateObject("Switch1")),
        switch2(engine.CreateObject("Switch2")),
        title(engine.CreateObject("Title")),
        najazdowka(rig.AddComponent<Najazdowka>()) {
    rider.SetPosition({10, 0, 0});
    title.SetActive(false);
    najazdowka.gracz = &rider;
    najazdowka.kaamera = &ride;
    najazdowka.kaamera2 = &introCam;
    najazdowka.trigerKamery = &switch1;
    najazdowka.trigerKamery2 = &switch2;
    najazdowka.intro = &title;
  }
  SceneObject &rider, &rig, &ride, &introCam, &switch1, &switch2, &title;
  Najazdowka& najazdowka;
};

TEST(IntroRig, WithTheTimeScaleAtZeroTheIntroSecondDoesNotElapse) {
  Engine engine;
  IntroRig s(engine);
  engine.time().SetTimeScale(0);
  for (int i = 0; i < 180; ++i) engine.RunFrame(kFrame);
  EXPECT_TRUE(s.title.activeSelf());
  EXPECT_EQ(s.najazdowka.dzialacz, 0);
  EXPECT_EQ(s.rig.position(), Vector3::zero());
  EXPECT_FALSE(s.ride.activeSelf());
  engine.time().SetTimeScale(1);
  for (int i = 0; i < 90; ++i) engine.RunFrame(kFrame);
  EXPECT_FALSE(s.title.activeSelf());
  EXPECT_EQ(s.najazdowka.dzialacz, 1);
  EXPECT_GT(s.rig.position().x, 0.1f) << "following the rider";
  EXPECT_FALSE(s.ride.activeSelf()) << "both switches still on";
}

TEST(GuidanceArrow, PausedItKeepsItsRotationWhileTheIndicatorFollowsTheRider) {
  Engine engine;
  SceneObject& rider = engine.CreateObject("Rider");
  rider.SetTag("Player");
  engine.CreateObject("Guide").SetTag("nie dla cam1");
  engine.FindByName("Guide")->SetPosition({10, 0, 0});
  SceneObject& arrow = engine.CreateObject("Arrow");
  SceneObject& indicator = engine.CreateObject("Indicator");
  arrow.AddComponent<strzalaino>().kwadrat = &indicator;
  engine.time().SetTimeScale(0);
  engine.RunFrame(kFrame);
  const Quaternion held = arrow.rotation();
  EXPECT_TRUE(indicator.activeSelf()) << "rider and arrow both unturned";
  rider.SetRotation(Quaternion::Euler(0, 50, 0));
  engine.RunFrame(kFrame);
  EXPECT_FALSE(indicator.activeSelf());
  rider.SetRotation(Quaternion::Euler(0, 30, 0));
  engine.RunFrame(kFrame);
  EXPECT_TRUE(indicator.activeSelf());
  EXPECT_LT(Quaternion::Angle(arrow.rotation(), held), 1e-3f) << "no turn while paused";
}

}  // namespace
}  // namespace tr
