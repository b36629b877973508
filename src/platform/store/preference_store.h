#pragma once

#include "platform/store/sqlite_handle.h"
#include "platform/store/store_error.h"
#include "platform/store/stored_value.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tr {

// The game's persistent key-value store: named ints and floats kept in prefs.sqlite
// in the data folder. Reads come from memory; a write that changes a value is
// committed to disk before it returns, and a write that changes nothing costs nothing.
// Each key holds one value of the type it was last written with; reading it as the
// other type gives the default.
class PreferenceStore {
 public:
  using Type = StoredType;

  struct Entry {
    using Type = StoredType;
    std::string key;
    Type type = Type::Int;
    int intValue = 0;      // when type is Int
    float floatValue = 0;  // when type is Float
  };

  static constexpr std::chrono::milliseconds kDefaultBusyTimeout{2000};

  // Opens (creating when needed) DATAFOLDER/prefs.sqlite. `busyTimeout` is how long a
  // write waits for another copy of the game that holds the database.
  // Throws StoreError when the folder or file cannot be used.
  static PreferenceStore Open(const std::filesystem::path& dataFolder,
                              std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);

  // $XDG_DATA_HOME/trailrider, or ~/.local/share/trailrider.
  static std::filesystem::path DefaultDataFolder();

  // A moved-from store may only be destroyed or assigned to.
  PreferenceStore(PreferenceStore&&) = default;
  PreferenceStore& operator=(PreferenceStore&&) = default;
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;
  ~PreferenceStore() = default;

  int GetInt(std::string_view key, int def = 0) const;
  float GetFloat(std::string_view key, float def = 0.0f) const;

  // Throw StoreWriteError when the database refuses the value; the old value then stays.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);

  // Every stored key, sorted by key (for the headless runner's dumps).
  std::vector<Entry> Entries() const;

  const std::filesystem::path& File() const { return file_; }

 private:
  PreferenceStore(std::filesystem::path file, Database db, Statement upsert, StoredValues values);

  void Store(std::string_view key, const StoredValue& value);

  std::filesystem::path file_;
  Database db_;
  Statement upsert_;  // declared after db_ so that it is finalized first
  StoredValues values_;
};

}  // namespace tr
