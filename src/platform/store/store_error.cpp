#include "platform/store/store_error.h"

#include <cstdio>

namespace tr {

std::string OneLine(std::string_view text) {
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

StoreError::StoreError(const std::filesystem::path& file, std::string_view reason)
    : StoreError(OneLine(file.string()) + ": " + OneLine(reason)) {}

StoreError::StoreError(const std::string& oneLine) : std::runtime_error(oneLine) {}

StoreWriteError::StoreWriteError(const std::filesystem::path& file, std::string_view key, std::string_view reason)
    : StoreError(OneLine(file.string()) + ": cannot store \"" + OneLine(key) + "\" (" + OneLine(reason) + ")") {}

namespace {
std::string QuotedKeys(const std::vector<std::string>& keys) {
  std::string text;
  for (const std::string& key : keys) {
    text += (text.empty() ? "\"" : ", \"") + OneLine(key) + "\"";
  }
  return text;
}
}  // namespace

StoreWriteError::StoreWriteError(const std::filesystem::path& file, const std::vector<std::string>& keys,
                                 std::string_view reason)
    : StoreError(OneLine(file.string()) + ": cannot store " + QuotedKeys(keys) + " (" + OneLine(reason) + ")") {}

}  // namespace tr
