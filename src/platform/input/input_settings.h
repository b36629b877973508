/*
 * Declares the input settings with their defaults, limits and checks, and reads them back into an
 * InputBindings. Both functions walk InputActions() and skip a section where the row holds "-", so
 * the lists read are the lists declared. The reader parses the item texts again and does not test
 * the results, relying on the checks handed over at declaration to keep unusable items out.
 */
#pragma once
// The input sections of the engine's settings file: [keyboard], [controller], [cabinet]
// and [tilt].
//
// Header-only on purpose: the core library (which holds SettingsFile) already links the
// input library, so the input library cannot link back; these two functions compile into
// whoever sets up the settings file.

#include <string>

#include "platform/core/settings_file.h"
#include "platform/input/input_bindings.h"

namespace tr {

inline void DeclareInputSettings(SettingsFile& settings) {
  settings.DescribeSection(
      "keyboard",
      "Keys, by SDL's names: letters and digits as printed (A, 7) and words such as Left, Right, Up,\n"
      "Down, Space, Return, Escape, Tab, Backspace, Left Shift, Right Ctrl, Keypad 4, F1. Several\n"
      "keys are separated by commas; an empty value binds no key. Keys bound to nothing here still\n"
      "reach the game under their own lower-case names (\"escape\", \"space\"), and every key counts\n"
      "as \"press any key\".");
  settings.DescribeSection(
      "controller",
      "Game controllers (gamepads), any number, plugged in or out at any time. Inputs: a, b, x, y,\n"
      "back, guide, start, leftstick, rightstick, leftshoulder, rightshoulder, dpup, dpdown, dpleft,\n"
      "dpright, misc1, paddle1 to paddle4, touchpad, and the triggers lefttrigger and righttrigger,\n"
      "which act as buttons when pulled past half way.");
  settings.DescribeSection(
      "cabinet",
      "The cabinet's wiring: joysticks that are not game controllers (arcade encoders, handlebar\n"
      "boards). Buttons by SDL's numbers from 0; several separated by commas. An unlisted button N\n"
      "reaches the game as \"joystick button N\", except 0, 1 and 3, which only come from the\n"
      "coin acceptor, brake lever and start button as wired below (and their stand-ins above).");
  settings.DescribeSection(
      "tilt",
      "Device tilt, which steers when the game's steering type is tilt: a real accelerometer where\n"
      "there is one, otherwise tilt keys (see [keyboard]) or the mouse.");

  // The table is walked once per section, which keeps the declarations of a section together. The
  // row's setting name becomes the key, so "boost" is declared under both [keyboard] and
  // [controller].
  for (const InputActionInfo& a : InputActions()) {
    const std::string comment(a.comment);
    if (a.keyboard != "-") {
      settings.DeclareList("keyboard", std::string(a.setting), a.keyboard, "key names", CheckKeyName, comment);
    }
  }
  // The reader passes the chosen word to SDL as an axis name and handles only "none" itself. Any
  // further choice must be a name SDL knows or get its own case there.
  settings.DeclareChoice("controller", "steer_axis", "leftx", {"leftx", "rightx", "none"},
                         "Stick that steers (the \"Horizontal\" axis), on the first controller plugged in.");
  // The default repeats the one in StickShape, which InputBindings::Defaults() relies on, so
  // change both together. The upper limit of 0.9 leaves at least a tenth of the travel outside the
  // dead zone.
  settings.DeclareFloat("controller", "dead_zone", 0.15f, 0.0f, 0.9f,
                        "Stick travel around the centre that still counts as straight ahead; the rest of\n"
                        "the travel is spread over the whole steering range.");
  settings.DeclareFloat("controller", "sensitivity", 1.0f, 0.1f, 5.0f,
                        "Multiplies the stick's value; steering stays within -1 to 1.");
  for (const InputActionInfo& a : InputActions()) {
    if (a.controller != "-") {
      settings.DeclareList("controller", std::string(a.setting), a.controller, "controller inputs",
                           CheckControllerInput, std::string(a.comment));
    }
  }
  // Five actions have a cabinet default and so get a setting here: coin, brake_lever, start,
  // service and throttle. For the others the table holds "-".
  for (const InputActionInfo& a : InputActions()) {
    if (a.cabinet != "-") {
      settings.DeclareList("cabinet", std::string(a.setting), a.cabinet, "button numbers", CheckButtonNumber,
                           std::string(a.comment));
    }
  }
  // The -1 is also what StickShape uses for no axis, so the reader can store this number as it is.
  settings.DeclareInt("cabinet", "steer_axis", 0, -1, 15,
                      "Axis of the stick or handlebar (the \"Horizontal\" axis); -1 for none. When several\n"
                      "such joysticks are plugged in, the one pushed furthest counts.");
  settings.DeclareFloat("cabinet", "dead_zone", 0.15f, 0.0f, 0.9f, "Travel around the centre that counts as straight.");
  settings.DeclareFloat("cabinet", "sensitivity", 1.0f, 0.1f, 5.0f, "Multiplies the axis's value.");
  settings.DeclareBool("cabinet", "invert", false, "Turns the axis around, for a handlebar wired the other way.");

  // These words must match those in TiltSourceFromName. One added only here would be accepted as a
  // choice and then read as Auto.
  settings.DeclareChoice("tilt", "source", "auto", {"auto", "sensor", "controller", "keys", "mouse", "off"},
                         "Where the tilt comes from. auto: the device's accelerometer, else the first game\n"
                         "controller that has one, else the tilt keys. sensor or controller: only that\n"
                         "accelerometer. keys: only the tilt keys. mouse: the mouse's position across the\n"
                         "window (the tilt keys still work). off: no tilt keys or mouse. Without an\n"
                         "accelerometer the device also leans with the steering keys and stick, so tilt\n"
                         "steering follows them.");
  settings.DeclareFloat("tilt", "reach", 0.6f, 0.0f, 1.0f,
                        "How far the tilt keys and the mouse tilt the device (1: tipped on its side).");
  // At the defaults, going from level to the full reach of 0.6 takes 0.6 / 3.0 = 0.2 seconds. The
  // lower limit is above 0 because a tilt with no speed would never get to its target.
  settings.DeclareFloat("tilt", "speed", 3.0f, 0.1f, 100.0f,
                        "How fast the key and mouse tilt moves toward its target, in tilt per second.");
  settings.DeclareFloat("tilt", "sensor_scale", 1.0f, -5.0f, 5.0f,
                        "Multiplies an accelerometer's sideways reading; a negative value turns it around.");
}

inline InputBindings ReadInputBindings(const SettingsFile& settings) {
  // The bindings start out empty and not from Defaults(), so a list the player has emptied leaves
  // its action unbound instead of bringing the default keys back.
  InputBindings b;
  for (const InputActionInfo& a : InputActions()) {
    const std::string key(a.setting);
    if (a.keyboard != "-") {
      // The dereference depends on CheckKeyName having been declared for this list: it accepts
      // exactly what KeyFromName can parse. The two loops below depend on their own checks in the
      // same way.
      for (const auto& name : settings.GetList("keyboard", key))
        ForAction(b.keys, a.action).push_back(*KeyFromName(name));
    }
    if (a.controller != "-") {
      for (const auto& name : settings.GetList("controller", key)) {
        ForAction(b.controller, a.action).push_back(*ControllerInputFromName(name));
      }
    }
    if (a.cabinet != "-") {
      // Every item adds a button to the action: "0, 5" for coin puts 0 and 5 in its vector, and
      // either one then stands for the coin acceptor.
      for (const auto& text : settings.GetList("cabinet", key)) {
        ForAction(b.cabinetButtons, a.action).push_back(*ButtonFromNumber(text));
      }
    }
  }
  const std::string stick = settings.GetString("controller", "steer_axis");
  // "none" is not an SDL axis name, so it is turned into -1 here; "leftx" becomes
  // SDL_CONTROLLER_AXIS_LEFTX.
  b.controllerStick.axis = stick == "none" ? -1 : SDL_GameControllerGetAxisFromString(stick.c_str());
  b.controllerStick.deadZone = settings.GetFloat("controller", "dead_zone");
  b.controllerStick.sensitivity = settings.GetFloat("controller", "sensitivity");
  // This is a plain joystick axis number, with no name to look up, unlike the controller's axis
  // above.
  b.cabinetStick.axis = settings.GetInt("cabinet", "steer_axis");
  b.cabinetStick.deadZone = settings.GetFloat("cabinet", "dead_zone");
  b.cabinetStick.sensitivity = settings.GetFloat("cabinet", "sensitivity");
  // Only the cabinet section offers this setting; controllerStick.invert keeps its default of
  // false.
  b.cabinetStick.invert = settings.GetBool("cabinet", "invert");
  b.tilt.source = TiltSourceFromName(settings.GetString("tilt", "source"));
  b.tilt.reach = settings.GetFloat("tilt", "reach");
  b.tilt.speed = settings.GetFloat("tilt", "speed");
  b.tilt.sensorScale = settings.GetFloat("tilt", "sensor_scale");
  return b;
}

}  // namespace tr
