/*
 * Turns the names of keys, controller inputs and cabinet buttons into the codes that the bindings
 * hold, and keeps the table of actions with their default names. The parsers return nothing for a
 * name they cannot use. The Check functions call those same parsers and turn a failure into a
 * reason, so an item that passes its check also parses. The built-in defaults take the same path
 * from text to code.
 */
#include "platform/input/input_bindings.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tr {
namespace {

constexpr int kMaxButtonNumber = 99;

// Rows must stand in the order of the InputAction enum, because Info() uses the enum's value as
// the index. A new action needs its enum entry, its row here and a higher kInputActionCount; with
// a row too few, the array would end in a blank one that claims to be SteerLeft.
constexpr std::array<InputActionInfo, kInputActionCount> kActions{{
    {InputAction::SteerLeft, "steer_left", "",
     "Steer left: the \"Horizontal\" axis at -1 (left and right held together cancel out).", "Left, A", "dpleft", "-"},
    {InputAction::SteerRight, "steer_right", "", "Steer right: the \"Horizontal\" axis at +1.", "Right, D", "dpright",
     "-"},
    {InputAction::TiltLeft, "tilt_left", "", "Tilt the device to the left when no accelerometer is used (see [tilt]).",
     "Q", "-", "-"},
    {InputAction::TiltRight, "tilt_right", "", "Tilt the device to the right when no accelerometer is used.", "E", "-",
     "-"},
    {InputAction::Boost, "boost", "l", "Boost: the game's key \"l\".", "L", "rightshoulder", "-"},
    {InputAction::ReversePush, "reverse_push", "j", "Reverse push: the game's key \"j\".", "J", "leftshoulder", "-"},
    {InputAction::Coin, "coin", "joystick button 0", "Coin acceptor: \"joystick button 0\".", "C", "back", "0"},
    {InputAction::BrakeLever, "brake_lever", "joystick button 1", "Brake lever: \"joystick button 1\".", "B, Down, S",
     "b, lefttrigger", "1"},
    {InputAction::Start, "start", "joystick button 3",
     "Start button, which also respawns during a ride: \"joystick button 3\".", "Return, Keypad Enter", "y", "3"},
    {InputAction::Service, "service", "service",
     "Service button: opens the cabinet's service menu from the attract and start screens\n"
     "(bookkeeping, price, input test): the game's key \"service\".",
     "F2", "-", "8"},
    {InputAction::Throttle, "throttle", "", "Throttle: holds the course's on-screen throttle button.", "Up, W",
     "righttrigger", "2"},
    {InputAction::Pause, "pause", "",
     "Pause: the course's on-screen pause button, or continue while paused; where there is\n"
     "neither (menus, cabinet screens) it acts as the start button.",
     "Escape, P", "start", "-"},
}};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 0x7f can be.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Splits a default list from the table above; the table only holds good names.
std::vector<std::string_view> Items(std::string_view list) {
  // The items are views into the list passed in, so its text must outlive them. "b, lefttrigger"
  // gives "b" and "lefttrigger"; "-" gives none.
  std::vector<std::string_view> items;
  if (list == "-") return items;
  while (!list.empty()) {
    const auto comma = list.find(',');
    const std::string_view item = Trim(list.substr(0, comma));
    if (!item.empty()) items.push_back(item);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return items;
}

}  // namespace

std::span<const InputActionInfo> InputActions() { return kActions; }

const InputActionInfo& Info(InputAction action) { return kActions[static_cast<std::size_t>(action)]; }

InputBindings InputBindings::Defaults() {
  // Only the three button tables are filled here; the sticks and the tilt keep the member defaults
  // from the header.
  InputBindings b;
  for (const auto& a : kActions) {
    // The results are dereferenced without a test, so a default that its parser refuses would be
    // undefined behaviour. Try new names in the table against the parser of their column.
    for (auto name : Items(a.keyboard)) ForAction(b.keys, a.action).push_back(*KeyFromName(name));
    for (auto name : Items(a.controller)) ForAction(b.controller, a.action).push_back(*ControllerInputFromName(name));
    for (auto text : Items(a.cabinet)) ForAction(b.cabinetButtons, a.action).push_back(*ButtonFromNumber(text));
  }
  return b;
}

std::optional<SDL_Keycode> KeyFromName(std::string_view name) {
  // SDL wants a null-terminated string, which a view into a longer line is not, hence the copy.
  const std::string text(Trim(name));
  if (text.empty()) return std::nullopt;
  const SDL_Keycode key = SDL_GetKeyFromName(text.c_str());
  if (key == SDLK_UNKNOWN) return std::nullopt;
  return key;
}

std::optional<ControllerInput> ControllerInputFromName(std::string_view name) {
  const std::string text = Lower(Trim(name));
  if (text.empty()) return std::nullopt;
  const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(text.c_str());
  if (button != SDL_CONTROLLER_BUTTON_INVALID) return ControllerInput{false, button};
  const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(text.c_str());
  // SDL also knows stick axes such as "leftx", but they are refused here: a ControllerInput acts
  // as a button, and of the axes only the triggers can.
  if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
    return ControllerInput{true, axis};
  }
  return std::nullopt;
}

std::optional<int> ButtonFromNumber(std::string_view text) {
  text = Trim(text);
  int n = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The number must use up the whole text, so "3x" fails although from_chars reads a 3 from it.
  // "-1" parses and is then refused by the range, as is "100"; a number too big for an int fails
  // through ec.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || n < 0 || n > kMaxButtonNumber) {
    return std::nullopt;
  }
  return n;
}

std::string GameKeyName(SDL_Keycode key) { return Lower(SDL_GetKeyName(key)); }

std::optional<std::string> CheckKeyName(std::string_view name) {
  if (KeyFromName(name)) return std::nullopt;
  return std::string("is not a key name");
}

std::optional<std::string> CheckControllerInput(std::string_view name) {
  if (ControllerInputFromName(name)) return std::nullopt;
  return std::string("is not a controller button");
}

std::optional<std::string> CheckButtonNumber(std::string_view text) {
  if (ButtonFromNumber(text)) return std::nullopt;
  return "is not a button number from 0 to " + std::to_string(kMaxButtonNumber);
}

TiltSource TiltSourceFromName(std::string_view name) {
  // "auto" has no branch of its own: it reaches the last return just as an unknown word does. A
  // new source without a branch here would therefore read as Auto, with no error.
  const std::string w = Lower(Trim(name));
  if (w == "sensor") return TiltSource::Sensor;
  if (w == "controller") return TiltSource::Controller;
  if (w == "keys") return TiltSource::Keys;
  if (w == "mouse") return TiltSource::Mouse;
  if (w == "off") return TiltSource::Off;
  return TiltSource::Auto;
}

}  // namespace tr
