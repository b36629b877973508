/*
 * Builds the one-line what() texts of the store errors. Every path, key and reason goes through
 * OneLineText before it is joined, and the public constructors all end in the protected one, which
 * takes the finished line as it is.
 */
#include "platform/store/store_error.h"

#include "platform/core/one_line.h"

namespace tr {

StoreError::StoreError(const std::filesystem::path& file, std::string_view reason)
    : StoreError(OneLineText(file.string()) + ": " + OneLineText(reason)) {}

StoreError::StoreError(const std::string& oneLine) : std::runtime_error(oneLine) {}

StoreWriteError::StoreWriteError(const std::filesystem::path& file, std::string_view key, std::string_view reason)
    : StoreError(OneLineText(file.string()) + ": cannot store \"" + OneLineText(key) + "\" (" + OneLineText(reason) + ")") {}

namespace {
std::string QuotedKeys(const std::vector<std::string>& keys) {
  std::string text;
  for (const std::string& key : keys) {
    // Empty text marks the first key: keys A and B give "A", "B", and an empty list gives nothing.
    text += (text.empty() ? "\"" : ", \"") + OneLineText(key) + "\"";
  }
  return text;
}
}  // namespace

StoreWriteError::StoreWriteError(const std::filesystem::path& file, const std::vector<std::string>& keys,
                                 std::string_view reason)
    : StoreError(OneLineText(file.string()) + ": cannot store " + QuotedKeys(keys) + " (" + OneLineText(reason) + ")") {}

}  // namespace tr
