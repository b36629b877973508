// Device tilt: a real accelerometer in the game's units (g, gravity pointing down, x to
// the right), or a tilt the player steers with keys or the mouse.

#include <gtest/gtest.h>

#include <cmath>

#include "input_test_support.h"
#include "platform/input/sdl_input.h"

namespace tr {
namespace {

using namespace tr::test;

class TiltTest : public ::testing::Test {
 protected:
  void Use(TiltSettings tilt) {
    InputBindings b = InputBindings::Defaults();
    b.tilt = tilt;
    input = SdlInput(std::move(b));
  }
  void Send(const SDL_Event& e) { input.ProcessEvent(e, state); }
  Vector3 After(float dt) {
    input.Update(dt, state);
    state.EndFrame();
    return state.acceleration();
  }

  InputState state;
  SdlInput input{InputBindings::Defaults()};
};

SDL_Event DeviceAccelerometer(float x, float y, float z) {
  SDL_Event e{};
  e.type = SDL_SENSORUPDATE;
  e.sensor.which = 1;
  e.sensor.data[0] = x;
  e.sensor.data[1] = y;
  e.sensor.data[2] = z;
  return e;
}

SDL_Event ControllerAccelerometer(SDL_JoystickID id, float x, float y, float z) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERSENSORUPDATE;
  e.csensor.which = id;
  e.csensor.sensor = SDL_SENSOR_ACCEL;
  e.csensor.data[0] = x;
  e.csensor.data[1] = y;
  e.csensor.data[2] = z;
  return e;
}

TEST_F(TiltTest, TiltKeysLeanTowardTheReachAndBackWhenReleased) {
  // Defaults: reach 0.6 at 3 per second, so 0.1 s moves it by 0.3.
  const float steps[] = {0.3f, 0.6f, 0.6f};
  Send(KeyDown(SDLK_e));
  for (float expected : steps) EXPECT_NEAR(After(0.1f).x, expected, 1e-5);
  Send(KeyUp(SDLK_e));
  EXPECT_NEAR(After(0.1f).x, 0.3f, 1e-5);
  EXPECT_NEAR(After(0.1f).x, 0.0f, 1e-5);

  Send(KeyDown(SDLK_q));
  const Vector3 left = After(1.0f);
  EXPECT_NEAR(left.x, -0.6f, 1e-5);
  EXPECT_NEAR(left.magnitude(), 1.0f, 1e-5);  // still one g, turned sideways
  EXPECT_LT(left.y, 0.0f);
  EXPECT_EQ(input.tiltInUse(), TiltSource::Keys);

  Send(KeyDown(SDLK_e));  // both: back to level
  EXPECT_NEAR(After(1.0f).x, 0.0f, 1e-5);
}

TEST_F(TiltTest, ADeviceAccelerometerIsReadInGAndTakesOverFromTheKeys) {
  Send(KeyDown(SDLK_e));
  // Turned to the right by 30 degrees: SDL reports the push against gravity, up and to the left.
  Send(DeviceAccelerometer(-0.5f * SDL_STANDARD_GRAVITY, 0.866f * SDL_STANDARD_GRAVITY, 0.0f));
  const Vector3 a = After(0.1f);
  EXPECT_NEAR(a.x, 0.5f, 1e-4);
  EXPECT_NEAR(a.y, -0.866f, 1e-4);
  EXPECT_EQ(input.tiltInUse(), TiltSource::Sensor);
}

TEST_F(TiltTest, AControllersAccelerometerSteersUntilItIsUnplugged) {
  Send(ControllerAccelerometer(7, -0.25f * SDL_STANDARD_GRAVITY, SDL_STANDARD_GRAVITY, 0.0f));
  EXPECT_NEAR(After(0.1f).x, 0.25f, 1e-4);
  EXPECT_EQ(input.tiltInUse(), TiltSource::Controller);

  Send(Device(SDL_CONTROLLERDEVICEREMOVED, 7));
  EXPECT_NEAR(After(0.1f).x, 0.0f, 1e-5);
  EXPECT_EQ(input.tiltInUse(), TiltSource::Keys);
}

TEST_F(TiltTest, TheSettingsChooseTheSourceAndTheSensorsDirection) {
  Use({TiltSource::Keys, 0.6f, 3.0f, 1.0f});
  Send(DeviceAccelerometer(-SDL_STANDARD_GRAVITY, 0, 0));
  EXPECT_NEAR(After(0.1f).x, 0.0f, 1e-5);  // keys only: the sensor is not asked

  Use({TiltSource::Sensor, 0.6f, 3.0f, -0.5f});
  Send(DeviceAccelerometer(-SDL_STANDARD_GRAVITY, 0, 0));
  EXPECT_NEAR(After(0.1f).x, -0.5f, 1e-5);

  Use({TiltSource::Off, 0.6f, 3.0f, 1.0f});
  Send(KeyDown(SDLK_e));
  EXPECT_NEAR(After(0.1f).x, 0.0f, 1e-5);  // the tilt keys do nothing
  EXPECT_EQ(input.tiltInUse(), TiltSource::Off);
}

// Without an accelerometer the device leans with the steering, so that tilt steering (the
// stored default) does not pull the keys or the stick back toward straight ahead.
TEST_F(TiltTest, WithoutAnAccelerometerTheDeviceLeansWithTheSteering) {
  struct Case {
    TiltSource source;
    SDL_Keycode tiltKey;  // SDLK_UNKNOWN: none
    float expected;
  };
  const Case cases[] = {
      {TiltSource::Auto, SDLK_UNKNOWN, -1.0f},  // no sensor: the steering alone
      {TiltSource::Keys, SDLK_UNKNOWN, -1.0f},   {TiltSource::Off, SDLK_UNKNOWN, -1.0f},
      {TiltSource::Sensor, SDLK_UNKNOWN, -1.0f},  // asked for but not there
      {TiltSource::Keys, SDLK_e, -0.4f},          // the tilt keys add to it
  };
  for (const Case& c : cases) {
    Use({c.source, 0.6f, 100.0f, 1.0f});
    Send(KeyDown(SDLK_LEFT));
    if (c.tiltKey != SDLK_UNKNOWN) Send(KeyDown(c.tiltKey));
    const Vector3 a = After(0.1f);
    EXPECT_NEAR(a.x, c.expected, 1e-5) << static_cast<int>(c.source);
    EXPECT_NEAR(a.magnitude(), 1.0f, 1e-5);
    EXPECT_FLOAT_EQ(state.GetAxisRaw("Horizontal"), -1.0f);
    Send(KeyUp(SDLK_LEFT));
    if (c.tiltKey != SDLK_UNKNOWN) Send(KeyUp(c.tiltKey));
    EXPECT_NEAR(After(1.0f).x, 0.0f, 1e-5) << "and levels out when let go";
  }
  // A controller's stick and d-pad lean it as well; the stick by as much as it steers.
  Use({TiltSource::Auto, 0.6f, 3.0f, 1.0f});
  Send(ControllerAxis(4, SDL_CONTROLLER_AXIS_LEFTX, 0.575f));  // half way past the dead zone
  EXPECT_NEAR(After(0.1f).x, 0.5f, 1e-3);
  Send(ControllerAxis(4, SDL_CONTROLLER_AXIS_LEFTX, 0.0f));
  Send(ControllerButton(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
  EXPECT_NEAR(After(0.1f).x, -1.0f, 1e-5);
  Send(ControllerButton(SDL_CONTROLLERBUTTONUP, 4, SDL_CONTROLLER_BUTTON_DPAD_LEFT));

  // A real accelerometer is read as it is.
  Use({TiltSource::Auto, 0.6f, 3.0f, 1.0f});
  Send(KeyDown(SDLK_LEFT));
  Send(DeviceAccelerometer(0, SDL_STANDARD_GRAVITY, 0));
  EXPECT_NEAR(After(0.1f).x, 0.0f, 1e-5);
}

TEST_F(TiltTest, TheMouseAcrossTheWindowTiltsWhenAsked) {
  Use({TiltSource::Mouse, 0.5f, 100.0f, 1.0f});
  SDL_Event size{};
  size.type = SDL_WINDOWEVENT;
  size.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  size.window.data1 = 800;
  Send(size);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 600;  // half way from the middle to the right edge
  Send(move);
  EXPECT_NEAR(After(0.1f).x, 0.25f, 1e-5);
  move.motion.x = 0;
  Send(move);
  EXPECT_NEAR(After(0.1f).x, -0.5f, 1e-5);
}

}  // namespace
}  // namespace tr
