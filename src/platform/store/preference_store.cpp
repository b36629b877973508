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
  if (const auto failure = StoreRow(db_.get(), upsert_.get(), key, value)) {
    // An autocommit statement rolls itself back on failure; make sure nothing stays open.
    if (sqlite3_get_autocommit(db_.get()) == 0) {
      sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    throw StoreWriteError(file_, key, *failure);
  }
  // Memory follows the disk only once the value is committed.
  if (found != values_.end()) {
    found->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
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
