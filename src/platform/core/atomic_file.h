#pragma once
// Replacing a small file so that readers see either the old or the new content, never a
// part: the text goes to a side file that is flushed to disk and then renamed over the
// old one. A link is kept: the file it links to is the one replaced.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tr {

// Returns why the file could not be written, or nothing on success. On failure the old
// file is untouched and no side file is left behind.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& file, std::string_view text);

}  // namespace tr
