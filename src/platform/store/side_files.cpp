/*
 * Names, tests and removes the files that sit beside a database. File system errors are swallowed
 * by the error_code overloads, so cleaning up does not stop the caller.
 */
#include "platform/store/side_files.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>
#include <system_error>
#include <vector>

namespace tr::side_files {

namespace fs = std::filesystem;

fs::path SideFile(const fs::path& file, std::string_view suffix) {
  fs::path side = file;
  side += suffix;
  return side;
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

void RemoveQuietly(const fs::path& path) {
  std::error_code error;
  fs::remove(path, error);
}

void RemoveStaleTemporaries(const fs::path& file) {
  const std::string prefix = file.filename().string() + ".new-";
  std::error_code error;
  // Collected first and removed after the loop, so the folder does not change while it is being
  // read.
  std::vector<fs::path> stale;
  for (fs::directory_iterator it(file.parent_path(), error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string rest = name.substr(prefix.size());
    pid_t pid = 0;
    const auto [stop, parsed] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    // For "prefs.sqlite.new-4242-wal" the id is 4242 and parsing stops at '-'; "new-42x" is left
    // alone. Ids of 0 or less would make kill address process groups.
    if (parsed != std::errc() || pid <= 0 || (stop != rest.data() + rest.size() && *stop != '-')) continue;
    // Signal 0 only tests for existence, and EPERM means the process exists under another user.
    if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM) continue;  // still being made
    stale.push_back(it->path());
  }
  for (const fs::path& path : stale) RemoveQuietly(path);
}

}  // namespace tr::side_files
