/*
 * Opens controllers, joysticks and the device accelerometer through SDL and owns their handles in
 * maps keyed by instance id. The open calls take the device index of an added event and return the
 * instance id that later events and Close use.
 */
#include "platform/input/sdl_devices.h"

namespace tr {

SdlDevices::SdlDevices(bool deviceAccelerometer, bool controllerAccelerometers)
    : controllerAccelerometers_(controllerAccelerometers) {
  if (!deviceAccelerometer) return;
  sensorSubsystem_ = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
  if (!sensorSubsystem_) return;
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    sensor_.reset(SDL_SensorOpen(i));
    // A sensor that fails to open leaves sensor_ null, and the search goes on to the next one.
    if (sensor_) break;
  }
}

SdlDevices::~SdlDevices() {
  // The handles are closed by hand because members are destroyed only after this body, when the
  // sensor subsystem has already been stopped.
  sensor_.reset();
  controllers_.clear();
  joysticks_.clear();
  if (sensorSubsystem_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

std::optional<SDL_JoystickID> SdlDevices::OpenController(int deviceIndex) {
  std::unique_ptr<SDL_GameController, ControllerClose> controller(SDL_GameControllerOpen(deviceIndex));
  if (!controller) return std::nullopt;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller.get()));
  if (id < 0) return std::nullopt;
  if (controllers_.contains(id)) return id;  // reported twice: the extra reference closes here
  if (controllerAccelerometers_ && SDL_GameControllerHasSensor(controller.get(), SDL_SENSOR_ACCEL)) {
    SDL_GameControllerSetSensorEnabled(controller.get(), SDL_SENSOR_ACCEL, SDL_TRUE);
  }
  controllers_.emplace(id, std::move(controller));
  return id;
}

std::optional<SDL_JoystickID> SdlDevices::OpenJoystick(int deviceIndex) {
  // Controllers are left to OpenController, so one device does not end up in both maps.
  if (SDL_IsGameController(deviceIndex)) return std::nullopt;
  std::unique_ptr<SDL_Joystick, JoystickClose> joystick(SDL_JoystickOpen(deviceIndex));
  if (!joystick) return std::nullopt;
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick.get());
  if (id < 0) return std::nullopt;
  if (joysticks_.contains(id)) return id;
  joysticks_.emplace(id, std::move(joystick));
  return id;
}

void SdlDevices::Close(SDL_JoystickID instance) {
  controllers_.erase(instance);
  joysticks_.erase(instance);
}

}  // namespace tr
