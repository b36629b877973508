#pragma once
// The files a database keeps beside itself (journals, FILE.new-PID while it is being
// made): one home for the progress database and the cabinet's book alike.

#include <filesystem>
#include <string_view>

namespace tr::side_files {

// FILE with `suffix` appended to its name ("prefs.sqlite" + "-wal").
std::filesystem::path SideFile(const std::filesystem::path& file, std::string_view suffix);
// Whether anything is there, a dangling link included.
bool Exists(const std::filesystem::path& path);
// Best effort: it may not be there.
void RemoveQuietly(const std::filesystem::path& path);
// A program killed while it made FILE leaves its temporary one behind (FILE.new-PID and
// its side files); those of processes that are gone are cleared away.
void RemoveStaleTemporaries(const std::filesystem::path& file);

}  // namespace tr::side_files
