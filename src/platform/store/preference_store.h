#pragma once

#include "platform/store/sqlite_handle.h"
#include "platform/store/store_error.h"
#include "platform/store/stored_value.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace tr {

// The game's persistent key-value store: named ints and floats kept in prefs.sqlite
// in the data folder. Reads come from memory; a write that changes a value is
// committed to disk before it returns, and a write that changes nothing costs nothing.
// Each key holds one value of the type it was last written with; reading it as the
// other type gives the default.
//
// A game loop opens a WriteGroup around each frame: the frame's changes are then
// committed together when the frame ends, so a purchase (coins and the item) or a
// reward (both balances) is stored whole or not at all, even if the game is killed
// in the middle of it.
//
// Another program may hold the database's write lock (a backup tool, a sqlite3 shell).
// A frame never waits for it for more than kFrameLockWait: the frame's changes stay in
// memory, unsaved, and each later commit tries to store them all together again.
class PreferenceStore {
 public:
  class WriteGroup;

  using Type = StoredType;

  struct Entry {
    using Type = StoredType;
    std::string key;
    Type type = Type::Int;
    int intValue = 0;      // when type is Int
    float floatValue = 0;  // when type is Float
  };

  static constexpr std::chrono::milliseconds kDefaultBusyTimeout{2000};
  // How long a frame's commit waits for another program's lock before it keeps the
  // changes for a later frame.
  static constexpr std::chrono::milliseconds kFrameLockWait{2};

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

  // Outside a WriteGroup these store at once and throw StoreWriteError when the
  // database refuses the value; the old value then stays. Inside a group they only
  // change memory; the group's commit stores them.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);

  // Values in memory that a lock kept from the disk so far.
  bool HasUnsavedChanges() const { return !unsaved_.empty(); }
  // Stores them now, waiting up to `wait` for a lock. Throws StoreBusyError (they stay
  // unsaved) or StoreWriteError (refused: memory holds what the disk holds again).
  void SaveUnsaved(std::chrono::milliseconds wait);

  // Every stored key, sorted by key (for the headless runner's dumps).
  std::vector<Entry> Entries() const;

  const std::filesystem::path& File() const { return file_; }

 private:
  PreferenceStore(std::filesystem::path file, Database db, Statement upsert, StoredValues values,
                  std::chrono::milliseconds busyTimeout);

  void Store(std::string_view key, const StoredValue& value);
  void StoreNow(std::string_view key, const StoredValue& value);
  void BeginGroup();
  void CommitGroup();
  void RollBackGroup() noexcept;
  // A refused commit: memory goes back to what the disk holds.
  void DropUnsaved() noexcept;
  std::vector<std::string> UnsavedKeys() const;

  struct Undo {
    std::string key;
    std::optional<StoredValue> before;  // in memory before the group; none: absent
    bool wasUnsaved = false;            // the key waited for a lock before the group
  };

  std::filesystem::path file_;
  Database db_;
  Statement upsert_;  // declared after db_ so that it is finalized first
  StoredValues values_;
  std::chrono::milliseconds busyTimeout_;
  bool grouping_ = false;  // a WriteGroup is open
  // Each key whose value in memory is not on disk yet, with the value the disk holds
  // (none: absent). Sorted, so messages name the keys in a steady order.
  std::map<std::string, std::optional<StoredValue>, std::less<>> unsaved_;
  // Each key the open group changed.
  std::vector<Undo> groupUndo_;
};

// Holds the writes made while it lives in one transaction. Commit() stores them all;
// leaving without Commit() (an exception) drops them and puts the values in memory back.
class PreferenceStore::WriteGroup {
 public:
  explicit WriteGroup(PreferenceStore& store) : store_(store) { store_.BeginGroup(); }
  ~WriteGroup() {
    if (open_) store_.RollBackGroup();
  }
  WriteGroup(const WriteGroup&) = delete;
  WriteGroup& operator=(const WriteGroup&) = delete;

  // Throws StoreBusyError when another program holds the lock: the values stay in
  // memory and a later commit stores them. Throws StoreWriteError when the database
  // refuses them: nothing is stored and memory holds what the disk holds again.
  void Commit() {
    open_ = false;
    store_.CommitGroup();
  }
  const std::filesystem::path& file() const { return store_.File(); }

 private:
  PreferenceStore& store_;
  bool open_ = true;
};

}  // namespace tr
