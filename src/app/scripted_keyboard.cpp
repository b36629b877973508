/*
 * Feeds scripted keys and SDL events through one key mapping into the engine's input. The
 * mapping's per-frame update is held back until a steering or tilting key has gone down; from then
 * on it runs before each frame, as nothing here clears the flag.
 */
#include "app/scripted_keyboard.h"

#include <SDL.h>

#include "platform/core/engine.h"
#include "platform/input/input_settings.h"
#include "platform/input/input_state.h"

namespace tr {

namespace {

bool Steers(const InputBindings& b, SDL_Keycode key) {
  for (InputAction a :
       {InputAction::SteerLeft, InputAction::SteerRight, InputAction::TiltLeft, InputAction::TiltRight}) {
    for (SDL_Keycode k : ForAction(b.keys, a))
      if (k == key) return true;
  }
  return false;
}

}  // namespace

bool ScriptedKeyboard::Feed(std::string_view name, bool down, Engine& engine) {
  // Only SDL's own spelling ("Left", "Up", "A") means the keyboard: the game's keys are
  // lower case ("a", "l", "escape") and keep reaching the game as they are.
  const std::optional<SDL_Keycode> key = KeyFromName(name);
  if (!key || name != SDL_GetKeyName(*key)) return false;
  // A key the mapping does not take is left to the caller and must not start the steering updates,
  // so the flag is set only after this test.
  if (!mapping_.FeedKey(name, down, InputOf(engine))) return false;
  if (down && Steers(mapping_.bindings(), *key)) steers_ = true;
  return true;
}

void ScriptedKeyboard::Event(const SDL_Event& event, Engine& engine) {
  onScreen_.Event(event);
  mapping_.ProcessEvent(event, InputOf(engine));
  if (event.type == SDL_KEYDOWN && Steers(mapping_.bindings(), event.key.keysym.sym)) steers_ = true;
}

void ScriptedKeyboard::BeforeFrame(float dt, Engine& engine, InterfaceFocus& focus) {
  if (steers_) mapping_.Update(dt, InputOf(engine));
  onScreen_.BeforeFrame(mapping_, engine, focus);
}

std::string ScriptedKeyboard::KeyFor(InputAction action) const {
  const auto& keys = ForAction(mapping_.bindings().keys, action);
  // SDL may reuse the name's buffer on its next call, so the text is copied into a string.
  return keys.empty() ? std::string() : std::string(SDL_GetKeyName(keys.front()));
}

InputBindings LoadKeyboardBindings(const std::filesystem::path& dataFolder, Log& log) {
  // Starts from the defaults, which stay unless the reader calls back with settings.
  InputBindings bindings = InputBindings::Defaults();
  ReadSettingsSection(
      dataFolder / "settings.ini", "keyboard", DeclareInputSettings,
      [&bindings](const SettingsFile& settings) { bindings = ReadInputBindings(settings); }, log);
  return bindings;
}

}  // namespace tr
