#pragma once
// Promises every fuzz target checks. A broken promise aborts: that is how a fuzzer
// reports a finding, and it keeps the input as a crash file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace tr::fuzz {

[[noreturn]] inline void Broken(std::string_view promise, std::string_view message) {
  std::fprintf(stderr, "fuzz check failed: %.*s\n  message: %.*s\n", static_cast<int>(promise.size()),
               promise.data(), static_cast<int>(message.size()), message.data());
  std::abort();
}

// True when the text has no line break or other control character (a tab is fine).
inline bool IsOneLine(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t') || byte == 0x7f) return false;
  }
  return true;
}

// Length of ":N:N: " (with `places` numbers) at `at`, or 0 when the text there is not that.
inline std::size_t PlacesLength(std::string_view message, std::size_t at, int places) {
  std::size_t i = at;
  for (int p = 0; p < places; ++p) {
    if (i >= message.size() || message[i] != ':') return 0;
    const std::size_t digits = ++i;
    while (i < message.size() && message[i] >= '0' && message[i] <= '9') ++i;
    if (i == digits) return 0;
  }
  if (message.substr(i, 2) != ": ") return 0;
  return i + 2 - at;
}

// A rejected input's error is one line "FILE:N:N: reason" (`places` numbers: 2 for line
// and column, 1 for a line, 0 for none). FILE is the name the input was given, or, for
// an error in a file that one pulls in, a file that exists.
inline void CheckError(std::string_view message, std::string_view file, int places) {
  if (!IsOneLine(message)) Broken("the error is one line", message);
  for (std::size_t colon = message.find(':'); colon != std::string_view::npos; colon = message.find(':', colon + 1)) {
    const std::size_t length = PlacesLength(message, colon, places);
    if (length == 0) continue;
    if (colon + length >= message.size()) Broken("the error gives a reason", message);
    const std::string_view named = message.substr(0, colon);
    std::error_code error;
    if (named == file || (!named.empty() && std::filesystem::exists(std::string(named), error))) return;
  }
  Broken("the error reads FILE:PLACE: reason, naming the file", message);
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace tr::fuzz
