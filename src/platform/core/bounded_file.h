#pragma once
// Reading a small file of the data folder that a player (or anything else) may have
// replaced: only a regular file, or a link to one, of at most `maxBytes` is read. A pipe
// would wait for a writer forever and a device such as /dev/zero never ends, so both are
// refused before a single byte is read, as is a file that is (or grows) too large.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace tr {

struct BoundedRead {
  bool missing = false;               // no such file (nothing else is set)
  std::optional<std::string> reason;  // why it cannot be read, e.g. "not a regular file"
  std::string text;                   // the whole file, when neither of the above
};

BoundedRead ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes);

// "1 MiB", "64 MiB": for the messages that name the limit.
std::string SizeText(std::size_t bytes);

}  // namespace tr
