/*
 * Finds the per-user data folder, makes it ready for files, and supplies helpers for disk errors
 * and syncing. The location comes from the environment, then from the account database. Failures
 * leave as a StoreError, except in FullDiskNote, which only adds to a message and stays silent
 * when it can't tell.
 */
#include "platform/store/data_folder.h"

#include "platform/store/store_error.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace tr {
namespace {

std::string ErrnoText(int error) { return std::generic_category().message(error); }

// Unset, empty and relative values all fail here, so XDG_DATA_HOME="data" is passed over and the
// home folder is used instead.
bool IsAbsolute(const char* value) { return value != nullptr && std::filesystem::path(value).is_absolute(); }

std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); IsAbsolute(home)) {
    return home;
  }
  // No usable HOME (e.g. started from a service): fall back to the account database.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A missing account gives result 0 with `found` null, so both are tested. pw_dir points into
  // `buffer`, which must outlive the copy into the returned path.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      IsAbsolute(found->pw_dir)) {
    return found->pw_dir;
  }
  throw StoreError("~/.local/share/trailrider", "cannot find the home folder (HOME is not set to an absolute path)");
}

}  // namespace

std::filesystem::path DefaultDataFolderFromEnvironment() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); IsAbsolute(xdg)) {
    return std::filesystem::path(xdg) / "trailrider";
  }
  return HomeFolder() / ".local" / "share" / "trailrider";
}

void PrepareDataFolder(const std::filesystem::path& folder) {
  std::error_code error;
  // A missing folder does not count as existing and falls through to be created; a link is judged
  // by its target.
  if (const auto status = std::filesystem::status(folder, error);
      std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
    throw StoreError(folder, "the data folder is a file, not a folder");
  }
  std::filesystem::create_directories(folder, error);
  if (error) {
    throw StoreError(folder, "cannot create the data folder (" + error.message() + ")");
  }
  if (!std::filesystem::is_directory(folder, error)) {
    throw StoreError(folder, "the data folder is not a folder");
  }
  // Adding a file to a folder takes both write and search permission.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    throw StoreError(folder, "the data folder is not writable (" + ErrnoText(errno) + ")");
  }
}

std::string FullDiskNote(const std::filesystem::path& file, std::string_view reason) {
  if (reason.find("full") != std::string_view::npos) {
    return "";
  }
  struct statvfs space{};
  // A bare file name has no parent path, so the current folder is measured.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  // f_bavail leaves out blocks reserved for root, so the disk can count as full while root could
  // still write.
  if (::statvfs(folder.c_str(), &space) == 0 && space.f_bavail == 0) {
    return "; the disk is full";
  }
  return "";
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    throw StoreError(folder, "cannot open the data folder to sync it (" + ErrnoText(errno) + ")");
  }
  const int result = ::fsync(fd);
  // close may overwrite errno, so the fsync error is kept first.
  const int error = errno;
  ::close(fd);
  if (result != 0) {
    throw StoreError(folder, "cannot sync the data folder (" + ErrnoText(error) + ")");
  }
}

}  // namespace tr
