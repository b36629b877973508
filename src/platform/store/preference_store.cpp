#include "platform/store/preference_store.h"

#include "platform/store/data_folder.h"
#include "platform/store/store_file.h"
#include "platform/store/store_schema.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace tr {

PreferenceStore PreferenceStore::Open(const std::filesystem::path& dataFolder, std::chrono::milliseconds busyTimeout) {
  PrepareDataFolder(dataFolder);
  std::filesystem::path file = dataFolder / "prefs.sqlite";
  OpenedStoreFile opened = OpenStoreFile(file, busyTimeout);
  return PreferenceStore(std::move(file), std::move(opened.db), std::move(opened.upsert), std::move(opened.values));
}

std::filesystem::path PreferenceStore::DefaultDataFolder() { return DefaultDataFolderFromEnvironment(); }

PreferenceStore::PreferenceStore(std::filesystem::path file, Database db, Statement upsert, StoredValues values)
    : file_(std::move(file)), db_(std::move(db)), upsert_(std::move(upsert)), values_(std::move(values)) {}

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
  if (grouping_ && !inTransaction_) {
    // IMMEDIATE takes the write lock now, so a busy database refuses this write, not the commit.
    if (sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      throw StoreWriteError(file_, key, LastError(db_.get()));
    }
    inTransaction_ = true;
  }
  if (const auto failure = StoreRow(db_.get(), upsert_.get(), key, value)) {
    if (!grouping_) {
      // An autocommit statement rolls itself back on failure; make sure nothing stays open.
      if (sqlite3_get_autocommit(db_.get()) == 0) {
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      }
    } else if (sqlite3_get_autocommit(db_.get()) != 0) {
      // Some failures (a full disk, an I/O error) end the whole transaction.
      RestoreGroupValues();
      inTransaction_ = false;
    }
    throw StoreWriteError(file_, key, *failure);
  }
  if (grouping_) {
    const bool seen = std::any_of(groupUndo_.begin(), groupUndo_.end(), [&](const auto& u) { return u.first == key; });
    if (!seen) {
      groupUndo_.emplace_back(std::string(key),
                              found != values_.end() ? std::optional<StoredValue>(found->second) : std::nullopt);
    }
  }
  // Memory follows the disk once the value is written: committed, or in the open group,
  // whose undo list puts memory back if the group is dropped.
  if (found != values_.end()) {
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
  if (!inTransaction_) {
    return;  // nothing changed in this group
  }
  inTransaction_ = false;
  if (sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    const std::string reason = LastError(db_.get());
    if (sqlite3_get_autocommit(db_.get()) == 0) {
      sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    std::vector<std::string> keys;
    for (const auto& undo : groupUndo_) keys.push_back(undo.first);
    RestoreGroupValues();
    throw StoreWriteError(file_, keys, reason);
  }
  groupUndo_.clear();
}

void PreferenceStore::RollBackGroup() noexcept {
  grouping_ = false;
  if (inTransaction_) {
    inTransaction_ = false;
    if (db_ && sqlite3_get_autocommit(db_.get()) == 0) {
      sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
  }
  RestoreGroupValues();
}

void PreferenceStore::RestoreGroupValues() noexcept {
  for (const auto& [key, before] : groupUndo_) {
    if (before) {
      values_.insert_or_assign(key, *before);  // the key is there: no allocation
    } else if (const auto found = values_.find(key); found != values_.end()) {
      values_.erase(found);
    }
  }
  groupUndo_.clear();
}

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
