#pragma once
// Opening and closing the controllers and joysticks that SDL reports as they are plugged
// in and out. An interface, so the event mapping can be tested without hardware.

#include <SDL.h>

#include <optional>

namespace tr {

class InputDevices {
 public:
  virtual ~InputDevices() = default;
  // SDL_CONTROLLERDEVICEADDED: opens the game controller at this device index; its
  // instance id, or nothing when it cannot be opened.
  virtual std::optional<SDL_JoystickID> OpenController(int deviceIndex) = 0;
  // SDL_JOYDEVICEADDED: opens the joystick at this device index unless it is a game
  // controller (those come through OpenController); its instance id, or nothing.
  virtual std::optional<SDL_JoystickID> OpenJoystick(int deviceIndex) = 0;
  // The device with this instance id went away; closing an unknown id does nothing.
  virtual void Close(SDL_JoystickID instance) = 0;
};

}  // namespace tr
