#pragma once

#include "platform/store/sqlite_handle.h"
#include "platform/store/stored_value.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// What a Trail Rider settings database looks like inside: its identification,
// the prefs table and how one value is written in a row.
namespace tr {

inline constexpr std::int32_t kStoreApplicationId = 0x54525244;  // "TRRD"
inline constexpr int kStoreFormat = 1;

// Gives a new, empty database its identification and the prefs table, in one transaction.
void WriteSchema(sqlite3* db, const std::filesystem::path& file);

// Checks, by reading only, that the database is a settings database this build can use.
// Throws StoreError naming `file` otherwise.
void CheckSchema(sqlite3* db, const std::filesystem::path& file);

// Reads every row; a row this build cannot represent is a StoreError.
StoredValues LoadValues(sqlite3* db, const std::filesystem::path& file);

// The one statement that writes a value (insert or replace, by key).
Statement PrepareUpsert(sqlite3* db, const std::filesystem::path& file);

// Writes one row with the statement from PrepareUpsert as its own transaction.
// Returns SQLite's reason when the row was not written.
std::optional<std::string> StoreRow(sqlite3* db, sqlite3_stmt* upsert, std::string_view key, const StoredValue& value);

// Turns a failed read into the matching StoreError.
[[noreturn]] void ThrowReadFailure(sqlite3* db, int resultCode, const std::filesystem::path& file);

}  // namespace tr
