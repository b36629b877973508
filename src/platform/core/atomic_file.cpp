#include "platform/core/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace tr {

namespace {

namespace fs = std::filesystem;

// Closes the descriptor on every path out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closing can report a late write error, so callers that care close explicitly.
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::optional<std::string> WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::string(std::strerror(errno));
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return std::nullopt;
}

std::optional<std::string> WriteSideFile(const fs::path& side, std::string_view text) {
  FileDescriptor fd(::open(side.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) return std::string(std::strerror(errno));
  if (auto why = WriteAll(fd.get(), text)) return why;
  if (::fsync(fd.get()) != 0) return std::string(std::strerror(errno));
  if (!fd.Close()) return std::string(std::strerror(errno));
  return std::nullopt;
}

// Makes the rename itself survive a power cut; failing that costs nothing but that.
void SyncFolder(const fs::path& folder) {
  FileDescriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

// The file a chain of links ends at (the path itself when it is no link), so that a
// player's link (to a synced folder, say) stays a link and its target gets the text.
std::optional<fs::path> LinkTarget(const fs::path& path, std::string& why) {
  constexpr int kMostLinks = 40;  // as the kernel allows
  fs::path at = path;
  for (int hops = 0; hops < kMostLinks; ++hops) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(at, error))) return at;
    const fs::path next = fs::read_symlink(at, error);
    if (error) {
      why = "cannot follow the link " + at.string() + " (" + error.message() + ")";
      return std::nullopt;
    }
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  why = "too many links from " + path.string();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WriteFileAtomically(const fs::path& link, std::string_view text) {
  std::string why;
  const std::optional<fs::path> target = LinkTarget(link, why);
  if (!target) return why;
  const fs::path& file = *target;
  std::error_code error;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), error);
    if (error) return "cannot create the folder " + file.parent_path().string() + " (" + error.message() + ")";
  }
  fs::path side = file;
  side += ".tmp-" + std::to_string(::getpid());
  if (auto why = WriteSideFile(side, text)) {
    fs::remove(side, error);
    return why;
  }
  fs::rename(side, file, error);
  if (error) {
    std::error_code ignored;
    fs::remove(side, ignored);
    return error.message();
  }
  SyncFolder(file.parent_path());
  return std::nullopt;
}

}  // namespace tr
