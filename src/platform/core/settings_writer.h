#pragma once
// Writing the player's changes into settings.ini the way a careful person edits it by
// hand: only the lines of the settings that changed are touched; comments, order, blank
// lines and lines the game does not know stay byte for byte. A setting the file lacks is
// added at the end of its section, and a section it lacks at the end of the file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tr {

struct SettingChange {
  std::string section, key, value;
};

// `text` with the changes made. Of several lines setting one key, the first (the one the
// reader uses) is changed.
std::string WithSettingChanges(std::string_view text, const std::vector<SettingChange>& changes);

// Reads FILE again (the player may have edited it while the game ran), makes the changes
// and puts the result in place at once: written to a new file that is renamed over the
// old one, so a crash never leaves half a file; a link is kept and its target written.
// Without a file, `fresh` (the file with every default) is the text changed. Returns why
// it could not be written; a file that cannot be read (not a regular file, too large) is
// left alone.
std::optional<std::string> WriteSettingChanges(const std::filesystem::path& file,
                                               const std::vector<SettingChange>& changes, std::string_view fresh);

}  // namespace tr
