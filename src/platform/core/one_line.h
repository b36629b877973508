#pragma once
// Error messages are one line. Text taken from a file (names, keys, words) may hold
// line breaks or terminal controls; those are written as \xNN instead.

#include <cstdio>
#include <string>
#include <string_view>

namespace tr {

inline std::string OneLineText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace tr
