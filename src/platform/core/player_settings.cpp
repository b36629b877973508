/*
 * Keeps two settings tables declared alike: one takes the file's values, the other is never loaded
 * or changed and so supplies the defaults. A change is tried on a copy, then kept in memory,
 * written and read back, and listeners are told last. A reset is worked out as a list of
 * differences and takes the same path.
 */
#include "platform/core/player_settings.h"

#include <algorithm>
#include <system_error>

namespace tr {

PlayerSettings::PlayerSettings(std::filesystem::path file, const Declare& declare)
    : settings_(file), defaults_(std::move(file)) {
  declare(settings_);
  declare(defaults_);
  std::error_code error;
  // symlink_status looks at the link itself, so a link whose target is gone still counts as
  // present.
  if (std::filesystem::exists(std::filesystem::symlink_status(settings_.path(), error))) Reload();
}

void PlayerSettings::Reload() {
  // Problems were reported when the run started; a line that became unusable since
  // keeps its default, as it would at the next start.
  settings_.Load();
}

std::optional<std::string> PlayerSettings::Set(const std::vector<SettingChange>& changes) {
  note_.clear();
  SettingsFile next = settings_;
  for (const SettingChange& c : changes) {
    // One unusable value returns here, before the settings in memory or on disk have changed.
    if (auto why = next.SetValue(c.section, c.key, c.value)) return "[" + c.section + "] " + c.key + ": " + *why;
  }
  settings_ = std::move(next);
  std::optional<std::string> failure = WriteSettingChanges(settings_.path(), changes, defaults_.DefaultText());
  if (!failure) {
    // Only after a successful write: otherwise the file's old values would replace the new ones,
    // which are to hold for this run.
    Reload();
  }
  std::vector<std::string> sections;
  for (const SettingChange& c : changes) {
    // Each section is listed once, in order of first change: changes to a, b, a give a, b.
    if (std::find(sections.begin(), sections.end(), c.section) == sections.end()) sections.push_back(c.section);
  }
  for (const Listener& tell : listeners_) tell(sections);
  if (failure) return settings_.path().string() + ": cannot be written (" + *failure + ")";
  return std::nullopt;
}

std::optional<std::string> PlayerSettings::ResetSections(const std::vector<std::string>& sections) {
  std::vector<SettingChange> changes;
  for (const std::string& section : sections) {
    for (const std::string& key : defaults_.KeysOf(section)) {
      const std::string value = defaults_.GetText(section, key);
      if (settings_.GetText(section, key) != value) changes.push_back({section, key, value});
    }
  }
  if (changes.empty()) return std::nullopt;
  return Set(changes);
}

}  // namespace tr
