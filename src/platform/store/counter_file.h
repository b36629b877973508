#pragma once
// A small SQLite file of named whole numbers (counters and settings that are counts),
// kept beside the settings database in the data folder: one table, one row a name.
//
// Nothing is made until the first Store: a data folder that never uses the file never
// gets one. Store writes all its values in one transaction, so a set of counters that
// must agree (coins and the credits they made) is stored whole or not at all, even when
// the program is killed. A file that is not one of ours, or holds a row that is not a
// whole number, is reported as a StoreError ("FILE: reason") and left as it was.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/store/sqlite_handle.h"

namespace tr {

class CounterFile {
 public:
  using Values = std::map<std::string, std::int64_t, std::less<>>;

  // Reads FILE when it is there; `what` names the file's kind in messages ("cabinet
  // bookkeeping database"). `check` sees the values read and throws StoreError for
  // values the caller never writes; until it has passed, nothing touches the file.
  using Check = std::function<void(const CounterFile&)>;
  static CounterFile Open(const std::filesystem::path& file, std::string what, const Check& check = {});

  CounterFile(CounterFile&&) = default;
  CounterFile& operator=(CounterFile&&) = default;
  ~CounterFile() = default;

  // Every row as it was read or last stored.
  const Values& values() const { return values_; }

  // Writes every value of `changes` (by name, replacing) in one transaction, making the
  // file first when needed. Throws StoreWriteError naming the values when the database
  // refuses; nothing of them is then stored and values() is unchanged.
  void Store(const Values& changes);

  const std::filesystem::path& File() const { return file_; }

 private:
  CounterFile(std::filesystem::path file, std::string what) : file_(std::move(file)), what_(std::move(what)) {}
  void Create();

  std::filesystem::path file_;
  std::string what_;
  Database db_;  // empty until the file exists and is open
  Values values_;
};

}  // namespace tr
