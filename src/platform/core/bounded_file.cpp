/*
 * Opens the file first and judges the open descriptor, so the kind and size checked belong to the
 * very file that is read, even if the path is replaced meanwhile. Descriptor closes it on every
 * return.
 */
#include "platform/core/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tr {

namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string TooLarge(std::size_t maxBytes) { return "larger than " + SizeText(maxBytes); }

}  // namespace

std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kMiB = 1024 * 1024;
  // A larger unit is used only when it divides evenly: 1572864 gives "1536 KiB" and 1500 gives
  // "1500 bytes".
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  return std::to_string(bytes) + " bytes";
}

BoundedRead ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes) {
  BoundedRead result;
  // Non-blocking, so that opening a pipe returns at once instead of waiting for a writer.
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) {  // ENOTDIR: a file stands where a folder of the path should
      result.missing = true;
    } else {
      result.reason = std::strerror(errno);
    }
    return result;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    result.reason = std::strerror(errno);
    return result;
  }
  if (S_ISDIR(info.st_mode)) {
    result.reason = "it is a folder";
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.reason = "not a regular file";
    return result;
  }
  // Spares the read when the size is already over the limit; a file of exactly maxBytes passes.
  if (static_cast<std::size_t>(info.st_size) > maxBytes) {
    result.reason = TooLarge(maxBytes);
    return result;
  }
  std::string text;
  text.resize(static_cast<std::size_t>(info.st_size));
  std::size_t have = 0;
  char spill = 0;  // one byte past the limit tells a file that grew while it was read
  while (true) {
    // Once text is full, one more byte is read into spill: no byte means the end, a byte means the
    // file is longer than fstat said.
    char* into = have < text.size() ? text.data() + have : &spill;
    const std::size_t room = have < text.size() ? text.size() - have : 1;
    const ssize_t n = ::read(fd.get(), into, room);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.reason = std::strerror(errno);
      return result;
    }
    if (n == 0) break;
    if (into == &spill) {
      if (text.size() >= maxBytes) {
        result.reason = TooLarge(maxBytes);
        return result;
      }
      text.push_back(spill);
      // Room at least doubles, up to the limit: with maxBytes 10000, a 100-byte file that grew
      // gets min(10000, 101 * 2 + 4096) = 4298 bytes.
      text.resize(std::min(maxBytes, text.size() * 2 + 4096));
      ++have;
      continue;
    }
    have += static_cast<std::size_t>(n);
  }
  // The file may have shrunk since fstat, or the last growth left unused room; the surplus is cut
  // off.
  text.resize(have);
  result.text = std::move(text);
  return result;
}

}  // namespace tr
