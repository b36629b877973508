#include "platform/services/local_player.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/core/utf8.h"

namespace tr {

std::string LocalAccountName() {
  // The name is shown and saved as text; a name in another encoding keeps its letters
  // that are UTF-8 and shows the others as replacement characters.
  if (const char* user = std::getenv("USER"); user && *user) return Utf8OrReplacement(user);
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
      *found->pw_name) {
    return Utf8OrReplacement(found->pw_name);
  }
  return "player";
}

std::string LocalUserIdFor(std::string_view userName) {
  // FNV-1a, 64 bits: short, stable across builds and platforms.
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : userName) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id = "local-";
  for (int shift = 60; shift >= 0; shift -= 4) id += kHex[(hash >> shift) & 15];
  return id;
}

}  // namespace tr
