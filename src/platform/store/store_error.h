#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tr {

// The stored settings cannot be opened or read. what() is one line: "FILE: reason".
class StoreError : public std::runtime_error {
 public:
  StoreError(const std::filesystem::path& file, std::string_view reason);

 protected:
  explicit StoreError(const std::string& oneLine);
};

// The database refused a changed value; the value in memory is still the old one.
// what() is one line: "FILE: cannot store "KEY" (reason)".
class StoreWriteError : public StoreError {
 public:
  StoreWriteError(const std::filesystem::path& file, std::string_view key, std::string_view reason);
  // Several values refused together: "FILE: cannot store "A", "B" (reason)".
  StoreWriteError(const std::filesystem::path& file, const std::vector<std::string>& keys, std::string_view reason);
};

// Another program holds the database's lock: the values are kept in memory, unsaved.
class StoreBusyError : public StoreWriteError {
 public:
  using StoreWriteError::StoreWriteError;
};

}  // namespace tr
