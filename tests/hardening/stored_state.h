#pragma once
// Reads a data folder's prefs.sqlite the way an outside tool would, without touching it.

#include <filesystem>
#include <map>
#include <string>

namespace tr::test {

struct StoredEntry {
  std::string type;  // "int" or "float" as stored
  bool isInteger = false;  // the value's own SQLite type
  long long intValue = 0;
  double floatValue = 0;
};

struct StoredState {
  bool exists = false;      // prefs.sqlite is there (and not empty)
  std::string integrity;    // PRAGMA integrity_check's verdict ("ok")
  std::string error;        // why the file could not be read, or ""
  std::map<std::string, StoredEntry> entries;

  bool Has(const std::string& key) const { return entries.count(key) != 0; }
  long long Int(const std::string& key) const {
    auto found = entries.find(key);
    return found == entries.end() ? 0 : found->second.intValue;
  }
};

// Copies prefs.sqlite with its -wal and -shm files aside and reads the copy, so the
// folder stays exactly as the game left it.
StoredState ReadStoredState(const std::filesystem::path& dataFolder);

}  // namespace tr::test
