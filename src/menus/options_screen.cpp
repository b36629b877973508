/*
 * Drives a three-page options popup over the stored player settings. A button press reads the
 * current value from PlayerSettings, works out the next one, hands it to Set and redraws the
 * labels through Refresh; a message returned by Set is kept in note_ and shown. Rebinding is
 * spread over frames: Listen arms the capture, OnFrame polls TakePress until a usable press
 * arrives, and Rebind stores it. Opening a page, closing the popup or choosing another action
 * disarms the capture.
 */
#include "menus/options_screen.h"

#include <algorithm>
#include <utility>
#include <cctype>
#include <cmath>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/audio_settings.h"
#include "platform/core/engine.h"
#include "platform/core/missing_reference.h"
#include "platform/input/input_state.h"
#include "platform/core/number_format.h"
#include "platform/core/player_settings.h"
#include "platform/input/input_bindings.h"
#include "platform/input/sdl_input.h"

namespace tr {

namespace {

// Section names in the player settings; the action and stick settings are looked up under the last
// two.
constexpr const char* kGraphics = "graphics";
constexpr const char* kKeyboard = "keyboard";
constexpr const char* kController = "controller";
// Gives the four scales 0.25, 0.50, 0.75 and 1.00.
constexpr float kScaleStep = 0.25f;

// The actions a player binds: those with a key or a controller input of their own.
std::vector<const InputActionInfo*> Rebindable() {
  // The pointers lead into what InputActions() returns, so that list must stay in place. action_
  // is an index into this result, so its order has to be the same from call to call.
  std::vector<const InputActionInfo*> actions;
  for (const InputActionInfo& a : InputActions()) {
    if (a.keyboard != "-" || a.controller != "-") actions.push_back(&a);
  }
  return actions;
}

// For display only: render_scale becomes RENDER SCALE. The cast to unsigned char is needed because
// toupper is undefined for negative values.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Ignores case, so "space" in the file matches "Space" from a press. The sizes are compared first
// because this form of std::equal does not check the end of the second range.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Cuts at commas, trims blanks and tabs and drops empty items, so "Left, , Space" gives Left and
// Space. The first item matters: it is the one Rebind replaces.
std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> items;
  std::size_t at = 0;
  while (at <= list.size()) {
    // After the last comma find returns npos, which min turns into the list's size; at then
    // becomes size + 1 and the loop ends.
    const std::size_t comma = std::min(list.find(',', at), list.size());
    std::string item = list.substr(at, comma - at);
    // For an item of blanks only, npos erases the whole of it; the next line then computes npos +
    // 1, which is 0, and has nothing left to erase.
    item.erase(0, item.find_first_not_of(" \t"));
    item.erase(item.find_last_not_of(" \t") + 1);
    if (!item.empty()) items.push_back(item);
    at = comma + 1;
  }
  return items;
}

std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

// An action can end up with an empty list after its only key went to another action.
std::string Shown(const std::string& list) { return list.empty() ? "(none)" : Upper(list); }

// A pressed name as the settings file writes it: SDL's key name, or a controller input.
std::optional<std::string> BindingName(const std::string& pressed, bool keyboard) {
  // An empty result means the press does not fit the device being bound, and TakePress goes on
  // listening.
  if (keyboard) {
    std::string name = pressed.starts_with("key:") ? pressed.substr(4) : pressed;
    if (pressed.starts_with("pad:") || name.starts_with("joystick") || name.starts_with("mouse")) return std::nullopt;
    const auto key = KeyFromName(name);
    if (!key) return std::nullopt;
    // Going to the key code and back yields SDL's own spelling whatever form the press had. SDL
    // gives an empty string for a key without a name, and such a key is refused.
    const char* canonical = SDL_GetKeyName(*key);
    return canonical && *canonical ? std::optional<std::string>(canonical) : std::nullopt;
  }
  if (!pressed.starts_with("pad:")) return std::nullopt;
  const std::string name = pressed.substr(4);
  return ControllerInputFromName(name) ? std::optional<std::string>(name) : std::nullopt;
}

}  // namespace

// Throws instead of returning null, so the callers can use the result without a test.
PlayerSettings& OptionsScreen::Settings() {
  PlayerSettings* settings = engine().FindService<PlayerSettings>();
  if (!settings) throw MissingReference("OptionsScreen: no player settings in this run");
  return *settings;
}

// Pages are told apart by address, so the argument must be one of the three member references; a
// copy would match none and hide them all.
void OptionsScreen::Open(Ref<SceneObject>& page) {
  for (Ref<SceneObject>* p : {&soundPage, &graphicsPage, &controlsPage}) {
    if (*p) (*p)->SetActive(p == &page);
  }
  const std::pair<Ref<SceneObject>*, Ref<UiButton>*> tabs[] = {
      {&soundPage, &soundTab}, {&graphicsPage, &graphicsTab}, {&controlsPage, &controlsTab}};
  for (const auto& [p, tab] : tabs) {
    if (*tab) (*tab)->color = p == &page ? openTabColor : tabColor;
  }
  popup->SetActive(true);
  listening_ = Listening::None;
  note_.clear();
  // Comes last because it draws the note and the listening state that were just cleared.
  Refresh();
}

void OptionsScreen::Close() {
  listening_ = Listening::None;
  popup->SetActive(false);
}

void OptionsScreen::Say(const std::string& note) {
  note_ = note;
  Refresh();
}

void OptionsScreen::StepVolume(const char* key, int direction) {
  PlayerSettings& s = Settings();
  // With steps of 5, a stored 47 goes up to 45 + 5 = 50 and down to 50 - 5 = 45, while 45 itself
  // goes to 50 or 40. The stored text must be a number, as stoi throws on anything else.
  const int now = std::stoi(s.Get(kAudioSettingsSection, key));
  // Back onto the 5 % steps from whatever a hand-edited file holds.
  const int snapped = (now / kVolumeStep) * kVolumeStep + (direction > 0 || now % kVolumeStep == 0 ? 0 : kVolumeStep);
  // At the ends the clamp makes a further press store the same 0 or 100 again.
  const int next = std::clamp(snapped + direction * kVolumeStep, 0, 100);
  if (auto why = s.Set({{kAudioSettingsSection, key, std::to_string(next)}})) Say(*why);
  // The effects are heard at their new volume; the music already plays at its own.
  if (std::string_view(key) != "music_volume" && sample) sample->PlayOneShot(ClipRef{sampleClip});
  Refresh();
}

void OptionsScreen::PresetNext() {
  PlayerSettings& s = Settings();
  const std::string now = s.Get(kGraphics, "preset");
  // Cycles auto, high, low and back to auto; any other stored text also leads to auto.
  const std::string next = now == "auto" ? "high" : now == "high" ? "low" : "auto";
  if (auto why = s.Set({{kGraphics, "preset", next}})) note_ = *why;
  Refresh();
}

void OptionsScreen::StepScale(int direction) {
  PlayerSettings& s = Settings();
  const float now = std::stof(s.Get(kGraphics, "render_scale"));
  // Rounds to the nearest quarter after stepping: 0.60 is 2.4 steps, so up gives 3 steps or 0.75
  // and down gives 1 step or 0.25. From 1.00, up would be 1.25 and is clamped back.
  const float next = std::clamp(std::round(now / kScaleStep + static_cast<float>(direction)) * kScaleStep, 0.25f, 1.0f);
  if (auto why = s.Set({{kGraphics, "render_scale", FormatFixed(next, 2)}})) note_ = *why;
  Refresh();
}

void OptionsScreen::Toggle(const char* key) {
  PlayerSettings& s = Settings();
  // Uses the parsed value, so the new text does not depend on how the file spelled the old one.
  const bool now = s.settings().GetBool(kGraphics, key);
  if (auto why = s.Set({{kGraphics, key, now ? "false" : "true"}})) note_ = *why;
  Refresh();
}

void OptionsScreen::StepAction(int direction) {
  const std::size_t count = Rebindable().size();
  // Adding count keeps the sum from going below zero in unsigned arithmetic. With 8 actions, one
  // back from 0 is 0 + 8 + 7 = 15, and 15 % 8 = 7, the last. There must be at least one action, or
  // the remainder divides by zero.
  action_ = (action_ + count + static_cast<std::size_t>(direction + static_cast<int>(count))) % count;
  // The prompt was for the previous action, so a press that follows must not be bound to this one.
  listening_ = Listening::None;
  note_.clear();
  Refresh();
}

void OptionsScreen::Listen(Listening what) {
  listening_ = what;
  // Remembered so that TakePress skips this frame: the press that worked the button would
  // otherwise be taken as the new binding.
  listenFrame_ = engine().time().frameCount();
  note_ = what == Listening::Key ? "PRESS THE NEW KEY" : "PRESS THE NEW CONTROLLER BUTTON";
  Refresh();
}

// Looks first for names carrying the device's prefix and only then at the remaining ones, in the
// order they were reported.
void OptionsScreen::TakePress() {
  if (listening_ == Listening::None || engine().time().frameCount() == listenFrame_) return;
  const bool keyboard = listening_ == Listening::Key;
  const std::vector<std::string>& presses = InputOf(engine()).pressesThisFrame();
  // A window reports the physical key besides the name it is bound to; that one counts.
  std::optional<std::string> name;
  for (const std::string& p : presses) {
    if (p.starts_with(keyboard ? "key:" : "pad:")) name = BindingName(p, keyboard);
    if (name) break;
  }
  for (std::size_t i = 0; !name && i < presses.size(); ++i) name = BindingName(presses[i], keyboard);
  // Nothing usable, for example a controller button while a key is awaited: keep listening.
  if (!name) return;
  // Cleared before Rebind, whose closing Refresh would otherwise still draw the waiting dots.
  listening_ = Listening::None;
  Rebind(keyboard, *name);
}

// Puts the new name in place of the action's first binding and keeps its others. If one action has
// "Left, A" and another "Space, X", pressing Space for the first gives "Space, A" and "Left, X".
// The changes to both are handed to Set in a single call.
void OptionsScreen::Rebind(bool keyboard, const std::string& name) {
  PlayerSettings& s = Settings();
  const char* section = keyboard ? kKeyboard : kController;
  const InputActionInfo& me = *Rebindable()[action_];
  // A dash marks an action without an input on this device; another action may still be listed
  // because of the other device.
  if ((keyboard ? me.keyboard : me.controller) == "-") {
    Say(Upper(me.setting) + (keyboard ? " HAS NO KEY" : " HAS NO CONTROLLER INPUT"));
    return;
  }
  const std::vector<std::string> mine = Split(s.Get(section, me.setting));
  const std::string given = mine.empty() ? std::string() : mine.front();
  // Already the first binding, so nothing is written.
  if (SameName(given, name)) {
    Say(Upper(name) + " ALREADY");
    return;
  }
  std::vector<SettingChange> changes;
  std::vector<std::string> updated{name};
  // Skips the replaced first item; an empty list needs offset 0, since subspan past the end is
  // undefined. The name itself is left out too: with "Left, A", pressing A leaves just "A".
  for (const std::string& n : std::span(mine).subspan(mine.empty() ? 0 : 1))
    if (!SameName(n, name)) updated.push_back(n);
  changes.push_back({section, std::string(me.setting), Join(updated)});
  std::string note = Upper(name) + " FOR " + Upper(me.setting);
  // The action that had the key takes the one this action gave up: swapped, not doubled.
  for (const InputActionInfo* other : Rebindable()) {
    // Comparing pointers works because both calls to Rebindable point into the same action list.
    if (other == &me || (keyboard ? other->keyboard : other->controller) == "-") continue;
    std::vector<std::string> theirs = Split(s.Get(section, other->setting));
    const auto taken = std::find_if(theirs.begin(), theirs.end(), [&](const std::string& n) { return SameName(n, name); });
    if (taken == theirs.end()) continue;
    // The given-up name is handed over only if there is one and the other action does not have it
    // yet. Otherwise the taken entry is removed, so the swap adds no duplicate.
    const bool haveGiven = !given.empty() && std::none_of(theirs.begin(), theirs.end(), [&](const std::string& n) {
      return SameName(n, given);
    });
    if (haveGiven) {
      *taken = given;
    } else {
      theirs.erase(taken);
    }
    changes.push_back({section, std::string(other->setting), Join(theirs)});
    note += "; " + Upper(other->setting) + " NOW " + (haveGiven ? Upper(given) : std::string("HAS NONE"));
  }
  // A message from Set replaces the text about the swap, which did not go through.
  if (auto why = s.Set(changes)) note = *why;
  Say(note);
}

void OptionsScreen::ResetControls() {
  listening_ = Listening::None;
  // Dead zone and sensitivity are in the controller section, so they are reset along with the
  // bindings.
  auto why = Settings().ResetSections({kKeyboard, kController});
  Say(why ? *why : "CONTROLS RESET TO THE DEFAULTS");
}

void OptionsScreen::StepStick(const char* key, float step) {
  PlayerSettings& s = Settings();
  // The dead zone may run from 0 to 0.9, leaving some stick travel; the other value stays between
  // 0.1 and 5, so it cannot reach zero.
  const float low = std::string_view(key) == "dead_zone" ? 0.0f : 0.1f;
  const float high = std::string_view(key) == "dead_zone" ? 0.9f : 5.0f;
  const float now = std::stof(s.Get(kController, key));
  // The sign of step gives the direction and its size the grid, so it must not be zero. With a
  // step of -0.1, 0.32 becomes 0.22, which is 2.2 steps, rounded to 2, giving 0.20.
  const float next = std::clamp(std::round((now + step) / (std::abs(step))) * std::abs(step), low, high);
  if (auto why = s.Set({{kController, key, FormatFixed(next, 2)}})) note_ = *why;
  Refresh();
}

void OptionsScreen::OnFrame() {
  // With the popup closed, no press is captured and the live texts stay as they are.
  if (!popup || !popup->activeSelf()) return;
  TakePress();
  // The stick moves every frame: its travel, and what the game makes of it with the dead
  // zone and sensitivity on the screen now.
  if (stickText) {
    const PlayerSettings& s = Settings();
    const StickShape shape{0, s.settings().GetFloat(kController, "dead_zone"), s.settings().GetFloat(kController, "sensitivity"),
                           false};
    const float raw = InputOf(engine()).GetAxisRaw(kControllerStickAxis);
    stickText->Set("STICK " + FormatFixed(raw, 2) + " > " + FormatFixed(ShapeStick(raw, shape), 2));
  }
  if (controllersText) {
    const auto& pads = InputOf(engine()).controllers();
    // Names the first controller and counts the rest, so three connected ones end in "+2".
    controllersText->Set(pads.empty() ? "NO CONTROLLER" : "CONTROLLER: " + pads.front() +
                                                              (pads.size() > 1 ? " +" + std::to_string(pads.size() - 1) : ""));
  }
}

// Redraws the labels of the hidden pages too, so a tab opens up to date. Values are read back from
// the settings, so the screen shows what is stored and not what was asked for. Text elements are
// optional and tested one by one.
void OptionsScreen::Refresh() {
  const PlayerSettings& s = Settings();
  const auto percent = [&](const char* key) { return s.Get(kAudioSettingsSection, key) + " %"; };
  if (masterText) masterText->Set("MASTER  " + percent("master_volume"));
  if (musicText) musicText->Set("MUSIC  " + percent("music_volume"));
  if (effectsText) effectsText->Set("EFFECTS  " + percent("effects_volume"));
  if (presetText) presetText->Set("PRESET  " + Upper(s.Get(kGraphics, "preset")));
  if (scaleText) scaleText->Set("RENDER SCALE  " + FormatFixed(std::stof(s.Get(kGraphics, "render_scale")) * 100.0f, 0) + " %");
  if (fullscreenText) fullscreenText->Set(s.settings().GetBool(kGraphics, "fullscreen") ? "FULLSCREEN" : "WINDOW");
  if (vsyncText) vsyncText->Set(std::string("VSYNC  ") + (s.settings().GetBool(kGraphics, "vsync") ? "ON" : "OFF"));
  // A message from this screen goes before the settings' own note, which returns once note_ is
  // cleared.
  if (graphicsNote) graphicsNote->Set(!note_.empty() ? note_ : s.note());
  // Needs action_ to be inside the list, which StepAction ensures by wrapping.
  const InputActionInfo& me = *Rebindable()[action_];
  if (actionText) actionText->Set(Upper(me.setting));
  if (keyText)
    keyText->Set(listening_ == Listening::Key ? "KEY  ..."
                 : me.keyboard == "-"          ? "KEY  -"
                                               : "KEY  " + Shown(s.Get(kKeyboard, me.setting)));
  if (padText)
    padText->Set(listening_ == Listening::Button ? "PAD  ..."
                 : me.controller == "-"          ? "PAD  -"
                                                 : "PAD  " + Shown(s.Get(kController, me.setting)));
  if (controlsNote) controlsNote->Set(note_);
  if (deadZoneText) deadZoneText->Set("DEAD ZONE  " + s.Get(kController, "dead_zone"));
  if (sensitivityText) sensitivityText->Set("SENSITIVITY  " + s.Get(kController, "sensitivity"));
}

void OptionsScreen::Describe(FieldBinder& b) {
  b.Field("popup", popup);
  b.Field("soundPage", soundPage);
  b.Field("graphicsPage", graphicsPage);
  b.Field("controlsPage", controlsPage);
  b.Field("soundTab", soundTab);
  b.Field("graphicsTab", graphicsTab);
  b.Field("controlsTab", controlsTab);
  b.Field("tabColor", tabColor);
  b.Field("openTabColor", openTabColor);
  b.Field("masterText", masterText);
  b.Field("musicText", musicText);
  b.Field("effectsText", effectsText);
  b.Field("presetText", presetText);
  b.Field("scaleText", scaleText);
  b.Field("fullscreenText", fullscreenText);
  b.Field("vsyncText", vsyncText);
  b.Field("graphicsNote", graphicsNote);
  b.Field("actionText", actionText);
  b.Field("keyText", keyText);
  b.Field("padText", padText);
  b.Field("controlsNote", controlsNote);
  b.Field("deadZoneText", deadZoneText);
  b.Field("sensitivityText", sensitivityText);
  b.Field("stickText", stickText);
  b.Field("controllersText", controllersText);
  b.Field("sample", sample);
  b.Field("sampleClip", sampleClip);
  // Exposes the private capture state as text, so it can be read from outside without being set.
  b.Property("listening", [this] {
    return nlohmann::json(listening_ == Listening::Key ? "key" : listening_ == Listening::Button ? "button" : "none");
  });
  // Buttons reach the handlers through these names. The lambdas hold a plain pointer to this
  // component and must not be called after it is gone.
  b.Operation("OpenSound", [this] { OpenSound(); });
  b.Operation("OpenGraphics", [this] { OpenGraphics(); });
  b.Operation("OpenControls", [this] { OpenControls(); });
  b.Operation("Close", [this] { Close(); });
  b.Operation("MasterUp", [this] { MasterUp(); });
  b.Operation("MasterDown", [this] { MasterDown(); });
  b.Operation("MusicUp", [this] { MusicUp(); });
  b.Operation("MusicDown", [this] { MusicDown(); });
  b.Operation("EffectsUp", [this] { EffectsUp(); });
  b.Operation("EffectsDown", [this] { EffectsDown(); });
  b.Operation("PresetNext", [this] { PresetNext(); });
  b.Operation("ScaleUp", [this] { ScaleUp(); });
  b.Operation("ScaleDown", [this] { ScaleDown(); });
  b.Operation("FullscreenToggle", [this] { FullscreenToggle(); });
  b.Operation("VsyncToggle", [this] { VsyncToggle(); });
  b.Operation("ActionNext", [this] { ActionNext(); });
  b.Operation("ActionPrevious", [this] { ActionPrevious(); });
  b.Operation("RebindKey", [this] { RebindKey(); });
  b.Operation("RebindButton", [this] { RebindButton(); });
  b.Operation("ResetControls", [this] { ResetControls(); });
  b.Operation("DeadZoneUp", [this] { DeadZoneUp(); });
  b.Operation("DeadZoneDown", [this] { DeadZoneDown(); });
  b.Operation("SensitivityUp", [this] { SensitivityUp(); });
  b.Operation("SensitivityDown", [this] { SensitivityDown(); });
}

}  // namespace tr
