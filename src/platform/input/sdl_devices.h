#pragma once
// The real devices: game controllers, plain joysticks and the device's accelerometer,
// opened through SDL. Needs SDL's joystick and game-controller subsystems initialised;
// starts (and stops) the sensor subsystem itself.

#include <SDL.h>

#include <map>
#include <memory>

#include "platform/input/input_devices.h"

namespace tr {

class SdlDevices : public InputDevices {
 public:
  // `deviceAccelerometer`: open the device's own accelerometer when it has one.
  // `controllerAccelerometers`: switch on the accelerometer of controllers that have one.
  SdlDevices(bool deviceAccelerometer, bool controllerAccelerometers);
  SdlDevices(const SdlDevices&) = delete;
  SdlDevices& operator=(const SdlDevices&) = delete;
  ~SdlDevices() override;

  std::optional<SDL_JoystickID> OpenController(int deviceIndex) override;
  std::optional<SDL_JoystickID> OpenJoystick(int deviceIndex) override;
  void Close(SDL_JoystickID instance) override;

  bool hasDeviceAccelerometer() const { return sensor_ != nullptr; }

 private:
  struct ControllerClose {
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
  };
  struct JoystickClose {
    void operator()(SDL_Joystick* j) const { SDL_JoystickClose(j); }
  };
  struct SensorClose {
    void operator()(SDL_Sensor* s) const { SDL_SensorClose(s); }
  };

  bool controllerAccelerometers_;
  bool sensorSubsystem_ = false;
  std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, ControllerClose>> controllers_;
  std::map<SDL_JoystickID, std::unique_ptr<SDL_Joystick, JoystickClose>> joysticks_;
  std::unique_ptr<SDL_Sensor, SensorClose> sensor_;  // declared last: closed before the subsystem stops
};

}  // namespace tr
