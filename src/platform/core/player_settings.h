#pragma once
// The settings a player changes from the options screens (volumes, graphics, controls),
// kept in settings.ini. Held by the run for its whole length and registered on the
// engine (engine.SetService<PlayerSettings>), so the screens find it.
//
// A change is made in memory and written at once, by changing only its own line (see
// settings_writer.h); after writing, the file is read again, so a setting the player
// edited by hand meanwhile is what the game then uses. A run without a settings file
// makes one only when the player changes something. Problems with the file's lines are
// reported by the readers of each section at start, not here.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/settings_file.h"
#include "platform/core/settings_writer.h"

namespace tr {

class PlayerSettings {
 public:
  using Declare = std::function<void(SettingsFile&)>;
  // Told after each change with the sections it touched.
  using Listener = std::function<void(const std::vector<std::string>& sections)>;

  PlayerSettings(std::filesystem::path file, const Declare& declare);

  const SettingsFile& settings() const { return settings_; }
  std::string Get(std::string_view section, std::string_view key) const { return settings_.GetText(section, key); }

  // Sets the values and writes them. Returns why the file could not be written (the
  // values then hold for this run only) or a value was unusable (nothing changed).
  std::optional<std::string> Set(const std::vector<SettingChange>& changes);
  // Every setting of these sections back to its default.
  std::optional<std::string> ResetSections(const std::vector<std::string>& sections);

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  // What the last change did beyond being stored, for the screen to show ("applied
  // at once", "applies at the next start"); listeners set it.
  void SetNote(std::string note) { note_ = std::move(note); }
  const std::string& note() const { return note_; }

 private:
  void Reload();

  SettingsFile settings_;
  SettingsFile defaults_;
  std::vector<Listener> listeners_;
  std::string note_;
};

}  // namespace tr
