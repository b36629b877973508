/*
 * Holds an exclusive flock on a file in the data folder for as long as a DataFolderLock lives. The
 * object owns the descriptor, and closing it gives the lock up; -1 marks an object that owns
 * nothing. The process id in the file serves only the message shown to a refused copy.
 */
#include "platform/store/data_folder_lock.h"

#include "platform/store/data_folder.h"
#include "platform/store/store_error.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace tr {
namespace {

std::string ErrnoText(int error) { return std::generic_category().message(error); }

// The process id the holder wrote into the lock file, or "".
std::string HolderOf(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  std::string holder = n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
  while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
  // "4242\n" gives "4242"; text with anything but digits left in it gives "", and the message then
  // names no process.
  return holder.find_first_not_of("0123456789") == std::string::npos ? holder : std::string();
}

}  // namespace

DataFolderLock DataFolderLock::Acquire(const std::filesystem::path& folder) {
  PrepareDataFolder(folder);
  const std::filesystem::path lockFile = folder / "trailrider.lock";
  const std::filesystem::path database = folder / "prefs.sqlite";
  // There is no O_TRUNC because the file may still carry the holder's id, which HolderOf reads
  // after a refusal. O_CLOEXEC keeps the descriptor out of programs started later, which would
  // otherwise hold the lock too.
  const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    throw StoreError(lockFile, "cannot open the lock file of the data folder (" + ErrnoText(errno) + ")");
  }
  // Owned from here on, so the throws below close the descriptor.
  DataFolderLock lock(fd);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      const std::string holder = HolderOf(fd);
      throw StoreError(database, "in use by another running copy of Trail Rider" +
                                     (holder.empty() ? std::string() : " (process " + holder + ")") +
                                     "; close that one first");
    }
    throw StoreError(lockFile, "cannot lock the data folder (" + ErrnoText(error) + ")");
  }
  // Who holds it, for the message the next copy gives; the lock works without it.
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Emptied first, since a shorter id would leave old bytes behind: "123\n" over "45678\n" would
  // read "123\n8\n", which HolderOf rejects.
  if (::ftruncate(fd, 0) == 0) {
    (void)!::pwrite(fd, pid.data(), pid.size(), 0);
  }
  return lock;
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    // The lock held so far is released before the other one is taken over.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace tr
