/*
 * Serves reads from memory and writes changed values to SQLite, either one row at once or a whole
 * group in one transaction. Two records make undoing possible: groupUndo_ has the memory values
 * from before the open group, and unsaved_ has the disk values of keys whose newer value is not
 * stored yet. A group starts with BeginGroup and ends in CommitGroup, which has SaveUnsaved write
 * everything in unsaved_, or in RollBackGroup. A commit refused by a lock keeps unsaved_ for a
 * later try; another refusal puts the disk's values back in memory.
 */
#include "platform/store/preference_store.h"

#include "platform/store/data_folder.h"
#include "platform/store/store_file.h"
#include "platform/store/store_schema.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace tr {

namespace {

// SQLite's answer when another connection holds the lock it needs.
bool IsLockRefusal(sqlite3* db) {
  // The low byte is the primary code: an extended code such as SQLITE_BUSY_SNAPSHOT (517) becomes
  // SQLITE_BUSY (5).
  const int code = sqlite3_errcode(db) & 0xff;
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

}  // namespace

PreferenceStore PreferenceStore::Open(const std::filesystem::path& dataFolder, std::chrono::milliseconds busyTimeout) {
  PrepareDataFolder(dataFolder);
  std::filesystem::path file = dataFolder / "prefs.sqlite";
  OpenedStoreFile opened = OpenStoreFile(file, busyTimeout);
  return PreferenceStore(std::move(file), std::move(opened.db), std::move(opened.upsert), std::move(opened.values),
                         busyTimeout);
}

std::filesystem::path PreferenceStore::DefaultDataFolder() { return DefaultDataFolderFromEnvironment(); }

PreferenceStore::PreferenceStore(std::filesystem::path file, Database db, Statement upsert, StoredValues values,
                                 std::chrono::milliseconds busyTimeout)
    : file_(std::move(file)),
      db_(std::move(db)),
      upsert_(std::move(upsert)),
      values_(std::move(values)),
      busyTimeout_(busyTimeout) {}

int PreferenceStore::GetInt(std::string_view key, int def) const {
  const auto found = values_.find(key);
  return found != values_.end() && found->second.type == Type::Int ? found->second.intValue : def;
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
  const auto found = values_.find(key);
  return found != values_.end() && found->second.type == Type::Float ? found->second.floatValue : def;
}

void PreferenceStore::SetInt(std::string_view key, int value) { Store(key, StoredValue::OfInt(value)); }

void PreferenceStore::SetFloat(std::string_view key, float value) { Store(key, StoredValue::OfFloat(value)); }

void PreferenceStore::Store(std::string_view key, const StoredValue& value) {
  const auto found = values_.find(key);
  if (found != values_.end() && found->second.SameAs(value)) {
    return;  // several components write their key every frame with the same value
  }
  if (!grouping_) {
    StoreNow(key, value);
    return;
  }
  // In a group only memory changes; the commit at the frame's end stores the group.
  const bool seen = std::any_of(groupUndo_.begin(), groupUndo_.end(), [&](const Undo& u) { return u.key == key; });
  const auto unsaved = unsaved_.find(key);
  // Copied before the value is overwritten below; it feeds both undo records.
  std::optional<StoredValue> before =
      found != values_.end() ? std::optional<StoredValue>(found->second) : std::nullopt;
  // Only a key's first change in the group is recorded: going from 5 to 6 to 7 keeps 5, the value
  // a rollback must restore.
  if (!seen) groupUndo_.push_back({std::string(key), before, unsaved != unsaved_.end()});
  // Outside unsaved_, memory holds what the disk holds.
  if (unsaved == unsaved_.end()) unsaved_.emplace(std::string(key), std::move(before));
  if (found != values_.end()) {
    found->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
}

void PreferenceStore::StoreNow(std::string_view key, const StoredValue& value) {
  if (const auto failure = StoreRow(db_.get(), upsert_.get(), key, value)) {
    // An autocommit statement rolls itself back on failure; make sure nothing stays open.
    if (sqlite3_get_autocommit(db_.get()) == 0) {
      sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    throw StoreWriteError(file_, key, *failure);
  }
  // Disk and memory now agree on this key. If its entry stayed, a later DropUnsaved would put the
  // older disk value back in memory.
  if (const auto unsaved = unsaved_.find(key); unsaved != unsaved_.end()) unsaved_.erase(unsaved);
  if (const auto found = values_.find(key); found != values_.end()) {
    found->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
}

void PreferenceStore::BeginGroup() {
  // A group left open by a moved or failed run is dropped first.
  RollBackGroup();
  grouping_ = true;
}

void PreferenceStore::CommitGroup() {
  grouping_ = false;
  // From here a failure is handled through unsaved_, so the group's own undo list is no longer
  // needed.
  groupUndo_.clear();
  if (unsaved_.empty()) {
    return;  // nothing changed, in this group or in the ones a lock held back
  }
  SaveUnsaved(kFrameLockWait);
}

void PreferenceStore::SaveUnsaved(std::chrono::milliseconds wait) {
  if (unsaved_.empty()) return;
  sqlite3* db = db_.get();
  // The timeout belongs to the connection, so both the success path and `refuse` set it back to
  // busyTimeout_ for later single writes.
  sqlite3_busy_timeout(db, static_cast<int>(wait.count()));
  const auto refuse = [&](bool inTransaction) {
    // The reason and the lock test are read before ROLLBACK, which replaces the connection's last
    // error.
    const std::string reason = LastError(db);
    const bool locked = IsLockRefusal(db);
    if (inTransaction && sqlite3_get_autocommit(db) == 0) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_busy_timeout(db, static_cast<int>(busyTimeout_.count()));
    // Collected before DropUnsaved empties the map, as the exception names these keys.
    const std::vector<std::string> keys = UnsavedKeys();
    if (locked) throw StoreBusyError(file_, keys, reason);
    DropUnsaved();
    throw StoreWriteError(file_, keys, reason);
  };
  // IMMEDIATE takes the write lock first, so a lock refuses the whole group before any row.
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) refuse(false);
  // This covers keys held back from earlier groups as well. Each is written once with its newest
  // value from memory, however many frames changed it.
  for (const auto& [key, onDisk] : unsaved_) {
    const auto value = values_.find(key);
    if (value == values_.end()) continue;  // cannot happen: an unsaved key is in memory
    if (StoreRow(db, upsert_.get(), key, value->second)) refuse(true);
  }
  // A COMMIT refused as busy can leave the transaction open, which is why `refuse` checks
  // autocommit and rolls back.
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) refuse(true);
  sqlite3_busy_timeout(db, static_cast<int>(busyTimeout_.count()));
  unsaved_.clear();
}

void PreferenceStore::RollBackGroup() noexcept {
  grouping_ = false;
  for (const Undo& undo : groupUndo_) {
    if (undo.before) {
      values_.insert_or_assign(undo.key, *undo.before);  // the key is there: no allocation
    } else if (const auto found = values_.find(undo.key); found != values_.end()) {
      values_.erase(found);
    }
    // A key that was already waiting keeps its entry. With 5 on disk, 7 held back by a lock and 9
    // set in this group, memory returns to 7 and unsaved_ still says 5.
    if (!undo.wasUnsaved) {
      if (const auto unsaved = unsaved_.find(undo.key); unsaved != unsaved_.end()) unsaved_.erase(unsaved);
    }
  }
  groupUndo_.clear();
}

void PreferenceStore::DropUnsaved() noexcept {
  for (const auto& [key, onDisk] : unsaved_) {
    // No disk value means the key has no row yet, so it leaves memory altogether.
    if (onDisk) {
      values_.insert_or_assign(key, *onDisk);
    } else if (const auto found = values_.find(key); found != values_.end()) {
      values_.erase(found);
    }
  }
  unsaved_.clear();
}

std::vector<std::string> PreferenceStore::UnsavedKeys() const {
  std::vector<std::string> keys;
  for (const auto& [key, onDisk] : unsaved_) keys.push_back(key);
  return keys;
}

// Taken from memory, so values still waiting for a lock are included.
std::vector<PreferenceStore::Entry> PreferenceStore::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) {
    entries.push_back({key, value.type, value.intValue, value.floatValue});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return entries;
}

}  // namespace tr
