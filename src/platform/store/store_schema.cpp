/*
 * Creates, checks, reads and updates the prefs table through SQLite. CheckSchema tests the
 * identification numbers, then the file's integrity, then the table's columns; LoadValues relies
 * on those columns and decodes each row into a StoredValue. StoreRow writes the encoding that
 * DecodeValue accepts, using the statement from PrepareUpsert on the same connection. Failed reads
 * end in ThrowReadFailure and so become a StoreError, while StoreRow hands the reason for a failed
 * write back as text.
 */
#include "platform/store/store_schema.h"

#include "platform/store/data_folder.h"
#include "platform/store/store_error.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace tr {
namespace {

constexpr std::string_view kNotOurs = "not a Trail Rider settings database";

// SQLite cannot hold a NaN as a REAL (it would become NULL), so a NaN float is kept as this text.
constexpr std::string_view kNanText = "nan";

// The byte length is passed along, so sql needs no terminating zero but must fit an int.
Statement PrepareOrThrow(sqlite3* db, const std::filesystem::path& file, std::string_view sql, unsigned flags = 0) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), flags, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK) {
    ThrowReadFailure(db, rc, file);
  }
  return statement;
}

// Steps a read statement: true with a row, false when done.
bool NextRow(sqlite3* db, sqlite3_stmt* statement, const std::filesystem::path& file) {
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    return true;
  }
  if (rc == SQLITE_DONE) {
    return false;
  }
  // This call never returns, so no value is needed after it.
  ThrowReadFailure(db, rc, file);
}

// SQL NULL becomes an empty string. The text is fetched before its byte count because fetching may
// convert the value, and the count must describe the converted text.
std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                         : std::string();
}

// No row counts as 0, which CheckSchema rejects both as an application id and as a format.
std::int64_t PragmaInteger(sqlite3* db, const std::filesystem::path& file, std::string_view sql) {
  const Statement statement = PrepareOrThrow(db, file, sql);
  return NextRow(db, statement.get(), file) ? sqlite3_column_int64(statement.get(), 0) : 0;
}

std::string Hex(std::int64_t value) {
  char text[24];
  // The mask keeps the low 32 bits, so a negative id such as -1 prints as 0xffffffff and not with
  // sixteen digits.
  std::snprintf(text, sizeof text, "0x%08llx", static_cast<unsigned long long>(value) & 0xffffffffULL);
  return text;
}

void CheckPrefsTable(sqlite3* db, const std::filesystem::path& file) {
  {
    // SQLite ignores case in table names, so PREFS is found too. A view would also have columns to
    // list, hence the look at the type first.
    const Statement kind = PrepareOrThrow(db, file, "SELECT type FROM sqlite_schema WHERE lower(name) = 'prefs'");
    if (!NextRow(db, kind.get(), file)) {
      throw StoreError(file, std::string(kNotOurs) + " (it has no prefs table)");
    }
    if (ColumnText(kind.get(), 0) != "table") {
      throw StoreError(file, std::string(kNotOurs) + " (prefs is not a table)");
    }
  }
  const Statement columns =
      PrepareOrThrow(db, file, "SELECT name, upper(type), pk FROM pragma_table_info('prefs') ORDER BY cid");
  // Spells the columns out in table order for a single comparison. NOT NULL and CHECK are not part
  // of that text, so DecodeValue still has to test each type and value.
  std::string found;
  while (NextRow(db, columns.get(), file)) {
    if (!found.empty()) {
      found += ", ";
    }
    found += ColumnText(columns.get(), 0);
    if (const std::string type = ColumnText(columns.get(), 1); !type.empty()) {
      found += " " + type;
    }
    // pk is the column's place in the primary key counted from 1, or 0 outside it.
    if (sqlite3_column_int(columns.get(), 2) != 0) {
      found += " PRIMARY KEY";
    }
  }
  if (found != "key TEXT PRIMARY KEY, type TEXT, value") {
    throw StoreError(file, std::string(kNotOurs) + " (table prefs has columns " + found +
                               "; expected key TEXT PRIMARY KEY, type TEXT, value)");
  }
}

std::string BadRow(std::string_view key, std::string_view problem) {
  return "damaged settings database (row \"" + std::string(key) + "\": " + std::string(problem) + ")";
}

// Reads columns 1 and 2 of the SELECT in LoadValues; rows must stand on a row.
StoredValue DecodeValue(sqlite3_stmt* rows, const std::filesystem::path& file, const std::string& key) {
  if (sqlite3_column_type(rows, 1) != SQLITE_TEXT) {
    throw StoreError(file, BadRow(key, "type is not text"));
  }
  const std::string type = ColumnText(rows, 1);
  // Asked before the value is read, because a converting read leaves the reported type undefined.
  const int valueKind = sqlite3_column_type(rows, 2);
  if (type == "int") {
    // Read as 64 bits so that 2147483648 is seen and refused; a 32-bit read would turn it into
    // -2147483648.
    const std::int64_t value = sqlite3_column_int64(rows, 2);
    if (valueKind != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX) {
      throw StoreError(file, BadRow(key, "int value is not a 32-bit integer"));
    }
    return StoredValue::OfInt(static_cast<int>(value));
  }
  if (type == "float") {
    if (valueKind == SQLITE_TEXT && ColumnText(rows, 2) == kNanText) {
      return StoredValue::OfFloat(std::numeric_limits<float>::quiet_NaN());
    }
    const double value = sqlite3_column_double(rows, 2);
    // Infinities pass, since StoreRow can write them. A finite 1e39 exceeds FLT_MAX and is
    // refused, because casting it to float would be undefined.
    if (valueKind != SQLITE_FLOAT || (std::isfinite(value) && std::fabs(value) > FLT_MAX)) {
      throw StoreError(file, BadRow(key, "float value is not a 32-bit float"));
    }
    return StoredValue::OfFloat(static_cast<float>(value));
  }
  throw StoreError(file, BadRow(key, "type '" + type + "' is neither int nor float"));
}

}  // namespace

void ThrowReadFailure(sqlite3* db, int resultCode, const std::filesystem::path& file) {
  const std::string message = LastError(db);
  // Extended codes carry the primary code in their low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
  switch (resultCode & 0xff) {
    case SQLITE_NOTADB: throw StoreError(file, std::string(kNotOurs) + " (" + message + ")");
    case SQLITE_CORRUPT: throw StoreError(file, "damaged settings database (" + message + ")");
    default: throw StoreError(file, "cannot read the settings (" + message + FullDiskNote(file, message) + ")");
  }
}

// The value column has no declared type, so SQLite keeps numbers as they were bound: 2.0 stays a
// REAL, which DecodeValue demands of a float. A failure before COMMIT leaves the transaction open,
// and closing the connection rolls it back.
void WriteSchema(sqlite3* db, const std::filesystem::path& file) {
  // Pragmas take no bound parameters; both values are this file's own constants.
  const std::string script =
      "BEGIN;"
      "PRAGMA application_id = " +
      std::to_string(kStoreApplicationId) +
      ";"
      "PRAGMA user_version = " +
      std::to_string(kStoreFormat) +
      ";"
      "CREATE TABLE prefs(key TEXT PRIMARY KEY,"
      " type TEXT NOT NULL CHECK(type IN ('int', 'float')),"
      " value NOT NULL);"
      "COMMIT;";
  char* error = nullptr;
  if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    // Copied before sqlite3_free releases the message, which may be null.
    const std::string reason = error != nullptr ? error : LastError(db);
    sqlite3_free(error);
    throw StoreError(file, "cannot create the settings database (" + reason + FullDiskNote(file, reason) + ")");
  }
}

void CheckSchema(sqlite3* db, const std::filesystem::path& file) {
  // The application id comes first: it is what tells another program's file from ours.
  const std::int64_t applicationId = PragmaInteger(db, file, "PRAGMA application_id");
  if (applicationId != kStoreApplicationId) {
    throw StoreError(file, std::string(kNotOurs) + " (application id " + Hex(applicationId) + ", expected " +
                               Hex(kStoreApplicationId) + ")");
  }
  const std::int64_t format = PragmaInteger(db, file, "PRAGMA user_version");
  // Only an exact match passes. With format 1, a 2 is reported as newer, while 0, SQLite's default
  // for a database that never set it, is unknown.
  if (format > kStoreFormat) {
    throw StoreError(file, "written by a newer Trail Rider (format " + std::to_string(format) +
                               ", this build reads format " + std::to_string(kStoreFormat) + ")");
  }
  if (format < kStoreFormat) {
    throw StoreError(file, std::string(kNotOurs) + " (unknown format " + std::to_string(format) + ")");
  }
  {
    // The full check: a quick one misses a key index that lost rows, and an upsert then
    // adds a second row for the key, which the next start reads in place of the new value.
    const Statement check = PrepareOrThrow(db, file, "PRAGMA integrity_check(1)");
    // The limit of 1 stops the check at its first problem, so one row holds the whole verdict.
    const std::string verdict = NextRow(db, check.get(), file) ? ColumnText(check.get(), 0) : "no result";
    if (verdict != "ok") {
      throw StoreError(file, "damaged settings database (" + verdict + ")");
    }
  }
  CheckPrefsTable(db, file);
}

StoredValues LoadValues(sqlite3* db, const std::filesystem::path& file) {
  StoredValues values;
  const Statement rows = PrepareOrThrow(db, file, "SELECT key, type, value FROM prefs");
  while (NextRow(db, rows.get(), file)) {
    // SQLite allows NULL in a TEXT primary key and keeps blobs as blobs, so the column's
    // declaration does not guarantee text.
    if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT) {
      throw StoreError(file, "damaged settings database (a row's key is not text)");
    }
    std::string key = ColumnText(rows.get(), 0);
    const StoredValue value = DecodeValue(rows.get(), file, key);
    // emplace keeps the first entry and reports false for an equal key, so a duplicate stops the
    // load and row order never picks the value.
    if (!values.emplace(key, value).second) {
      throw StoreError(file, BadRow(key, "the key is stored twice"));
    }
  }
  return values;
}

// ON CONFLICT(key) needs the primary key's unique index; without it preparing fails. Type and
// value are replaced together, so a key can change from int to float. The persistent flag tells
// SQLite that the statement will be kept and reused.
Statement PrepareUpsert(sqlite3* db, const std::filesystem::path& file) {
  return PrepareOrThrow(db, file,
                        "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
                        " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                        SQLITE_PREPARE_PERSISTENT);
}

std::optional<std::string> StoreRow(sqlite3* db, sqlite3_stmt* upsert, std::string_view key, const StoredValue& value) {
  if (key.size() > static_cast<std::size_t>(INT_MAX)) {
    return "key too long";
  }
  // A null data pointer would bind SQL NULL instead of the empty key.
  const char* keyText = key.data() != nullptr ? key.data() : "";
  // SQLITE_STATIC makes SQLite use the caller's bytes without copying them, so key must stay alive
  // until the bindings are cleared below. A failed bind skips the remaining binds and the step.
  int rc = sqlite3_bind_text(upsert, 1, keyText, static_cast<int>(key.size()), SQLITE_STATIC);
  if (rc == SQLITE_OK) {
    rc = sqlite3_bind_text(upsert, 2, value.type == StoredType::Int ? "int" : "float", -1, SQLITE_STATIC);
  }
  if (rc == SQLITE_OK) {
    if (value.type == StoredType::Int) {
      rc = sqlite3_bind_int(upsert, 3, value.intValue);
    } else if (std::isnan(value.floatValue)) {
      rc = sqlite3_bind_text(upsert, 3, kNanText.data(), static_cast<int>(kNanText.size()), SQLITE_STATIC);
    } else {
      // Widening is exact: 0.1f is stored as 0.10000000149011612, and the cast in DecodeValue
      // gives 0.1f again.
      rc = sqlite3_bind_double(upsert, 3, static_cast<double>(value.floatValue));
    }
  }
  std::optional<std::string> failure;
  if (rc != SQLITE_OK) {
    failure = sqlite3_errstr(rc);
  } else if (rc = sqlite3_step(upsert); rc != SQLITE_DONE) {
    // Taken before the reset, while the connection's message still belongs to this step.
    failure = LastError(db);
  }
  // Runs after success and failure alike, so the statement can be used again and holds no lock.
  // Its result is ignored because it would only repeat the step's error.
  sqlite3_reset(upsert);
  // A reset keeps the bindings, which would leave a pointer to the caller's key behind.
  sqlite3_clear_bindings(upsert);
  return failure;
}

}  // namespace tr
