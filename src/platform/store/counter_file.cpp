/*
 * Stores named whole numbers in an SQLite file and keeps a copy of them in values_. Open checks an
 * existing file and reads every row before it changes any setting of the file; for an absent or
 * empty file it leaves db_ unset, and the first Store with changes calls Create. Store writes a
 * batch in one transaction and updates values_ only after the commit, so a failed batch changes
 * neither. Failures leave as StoreError, or from Store as StoreWriteError carrying the names in
 * the batch.
 */
#include "platform/store/counter_file.h"

#include <sqlite3.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <system_error>
#include <vector>

#include "platform/store/data_folder.h"
#include "platform/store/side_files.h"
#include "platform/store/store_error.h"

namespace tr {
namespace {

namespace fs = std::filesystem;
using side_files::Exists;
using side_files::RemoveQuietly;
using side_files::RemoveStaleTemporaries;
using side_files::SideFile;

constexpr std::int32_t kCounterApplicationId = 0x54524342;  // "TRCB"
constexpr int kCounterFormat = 1;
// Opening may wait a while for another program that reads the file; a frame's commit
// must not (what it could not store is stored with a later frame).
constexpr int kOpenBusyMilliseconds = 2000;
constexpr int kCommitBusyMilliseconds = 5;

// `path` is what gets opened and `named` is what errors mention; Create opens a temporary file but
// reports the real one. With SQLITE_OPEN_NOMUTEX the connection must not be used by two threads at
// once.
Database OpenConnection(const fs::path& path, int flags, const fs::path& named, const std::string& what) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  // SQLite usually hands back a connection even when opening fails, so it is given an owner before
  // the result is tested; the error text is also read from it.
  Database db(raw);
  if (rc != SQLITE_OK) throw StoreError(named, "cannot open the " + what + " (" + LastError(raw) + ")");
  sqlite3_busy_timeout(db.get(), kOpenBusyMilliseconds);
  // The file is data, never code.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  // Defensive mode turns off SQL features that can corrupt the file on purpose, such as writing to
  // the schema table.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  return db;
}

// Runs SQL without parameters; the reason of a failure, or "".
std::string Run(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return "";
  // The message is allocated by SQLite, so it is copied before being freed; sqlite3_free accepts
  // null.
  std::string reason = error != nullptr ? error : LastError(db);
  sqlite3_free(error);
  return reason;
}

// A failed prepare shows only as an empty Statement, so callers test it and take the reason from
// LastError.
Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  return Statement(raw);
}

std::int64_t Pragma(sqlite3* db, const char* sql, const fs::path& file, const std::string& notOurs) {
  const Statement s = Prepare(db, sql);
  if (!s) throw StoreError(file, notOurs + " (" + LastError(db) + ")");
  const int rc = sqlite3_step(s.get());
  if (rc == SQLITE_ROW) return sqlite3_column_int64(s.get(), 0);
  if (rc == SQLITE_DONE) return 0;
  throw StoreError(file, notOurs + " (" + LastError(db) + ")");
}

// Checks by reading only, then reads every row.
CounterFile::Values ReadRows(sqlite3* db, const fs::path& file, const std::string& what) {
  const std::string notOurs = "not a Trail Rider " + what;
  if (Pragma(db, "PRAGMA application_id", file, notOurs) != kCounterApplicationId) throw StoreError(file, notOurs);
  const std::int64_t format = Pragma(db, "PRAGMA user_version", file, notOurs);
  if (format != kCounterFormat)
    throw StoreError(file, "the " + what + " is of format " + std::to_string(format) + ", which this build cannot read");
  {
    // The full check: a damaged page that a plain read passes by would take the next
    // write down with it.
    const Statement check = Prepare(db, "PRAGMA integrity_check(1)");
    const int rc = check ? sqlite3_step(check.get()) : SQLITE_ERROR;
    const auto* verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0)) : nullptr;
    if (verdict == nullptr || std::string_view(verdict) != "ok")
      throw StoreError(file, "damaged " + what + " (" + (verdict ? std::string(verdict) : LastError(db)) + ")");
  }
  {
    // Builds one line of text from the table's columns, so a single comparison covers names,
    // types, order and key. The table made by Create gives "name TEXT PRIMARY KEY, value INTEGER";
    // an extra column would lengthen the text and be refused. If counters is a view or absent, no
    // rows pass the WHERE and the result is null.
    const Statement columns =
        Prepare(db, "SELECT group_concat(name || ' ' || upper(type) || iif(pk, ' PRIMARY KEY', ''), ', ') FROM "
                    "(SELECT * FROM pragma_table_info('counters') ORDER BY cid) WHERE "
                    "(SELECT type FROM sqlite_schema WHERE name = 'counters') = 'table'");
    const int rc = columns ? sqlite3_step(columns.get()) : SQLITE_ERROR;
    const auto* found = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0)) : nullptr;
    constexpr std::string_view kExpected = "name TEXT PRIMARY KEY, value INTEGER";
    if (found == nullptr || std::string_view(found) != kExpected)
      throw StoreError(file, notOurs + " (table counters has " + (found ? "columns " + std::string(found) : "no columns") +
                                 "; expected " + std::string(kExpected) + ")");
  }
  // SQLite does not hold a column to its declared type: an INTEGER column can contain the text
  // "abc", which would read as 0. Asking for typeof lets such a row be refused instead.
  const Statement rows = Prepare(db, "SELECT name, value, typeof(value), typeof(name) FROM counters ORDER BY name");
  if (!rows) throw StoreError(file, notOurs + " (" + LastError(db) + ")");
  CounterFile::Values values;
  for (;;) {
    const int rc = sqlite3_step(rows.get());
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) throw StoreError(file, "cannot read the " + what + " (" + LastError(db) + ")");
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
    const std::string nameText = name != nullptr ? name : "";
    const std::string valueType = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 2));
    const std::string nameType = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 3));
    if (nameType != "text") throw StoreError(file, "a row's name is " + nameType + ", not text");
    if (valueType != "integer")
      throw StoreError(file, "\"" + nameText + "\" holds " + valueType + ", not a whole number");
    values[nameText] = sqlite3_column_int64(rows.get(), 1);
  }
  return values;
}

}  // namespace

CounterFile CounterFile::Open(const fs::path& file, std::string what, const Check& check) {
  CounterFile counters(file, std::move(what));
  RemoveStaleTemporaries(file);
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  // A missing file may set the error as well, so type not_found is let through to the case below.
  if (error && status.type() != fs::file_type::not_found)
    throw StoreError(file, "cannot inspect the " + counters.what_ + " (" + error.message() + ")");
  if (!fs::exists(status)) {
    if (check) check(counters);
    return counters;
  }
  if (!fs::is_regular_file(status)) throw StoreError(file, "the " + counters.what_ + " is not a regular file");
  if (fs::file_size(file, error) == 0 && !error) {
    if (check) check(counters);
    return counters;  // made whole on the first Store
  }

  constexpr std::array<std::string_view, 2> kLogFiles{"-wal", "-shm"};
  std::array<bool, kLogFiles.size()> existedBefore{};
  // Noted before the connection exists, because opening a write-ahead-logged file can create both;
  // on failure only those that were not there before are removed.
  for (std::size_t i = 0; i < kLogFiles.size(); ++i) existedBefore[i] = Exists(SideFile(file, kLogFiles[i]));
  // SQLite would play a leftover rollback journal back into the file at the first read, so this
  // test has to come before the connection is opened.
  if (Exists(SideFile(file, "-journal")))
    throw StoreError(file, "not a Trail Rider " + counters.what_ + " (a rollback journal lies beside it)");

  Database db = OpenConnection(file, SQLITE_OPEN_READWRITE, file, counters.what_);
  // Until the checks pass nothing is written, not even a checkpoint on close.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  try {
    counters.values_ = ReadRows(db.get(), file, counters.what_);
    if (check) check(counters);
    // SQLite falls back to read-only when the file is write-protected, even though read-write was
    // asked for; without this test the trouble would first show at a Store.
    if (sqlite3_db_readonly(db.get(), "main") == 1) throw StoreError(file, "the " + counters.what_ + " is read-only");
    if (const std::string r = Run(db.get(), "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL"); !r.empty())
      throw StoreError(file, "cannot use write-ahead logging (" + r + ")");
  } catch (const StoreError&) {
    // The connection is closed first, since it may still be using the side files removed next.
    db.reset();
    for (std::size_t i = 0; i < kLogFiles.size(); ++i)
      if (!existedBefore[i]) RemoveQuietly(SideFile(file, kLogFiles[i]));
    throw;
  }
  // From here on, closing may fold the log back into the main file as usual, and waits drop to the
  // short limit for commits.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_busy_timeout(db.get(), kCommitBusyMilliseconds);
  counters.db_ = std::move(db);
  return counters;
}

// Builds the empty file under a temporary name and moves it into place, so that FILE is
// either absent or whole, even after a crash.
void CounterFile::Create() {
  const fs::path temporary = SideFile(file_, ".new-" + std::to_string(::getpid()));
  const auto removeTemporary = [&temporary] {
    for (std::string_view suffix : {"", "-journal", "-wal", "-shm"}) RemoveQuietly(SideFile(temporary, suffix));
  };
  // A leftover from an earlier process with the same id would already have the table, and CREATE
  // TABLE would fail.
  removeTemporary();
  {
    const Database db = OpenConnection(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, file_, what_);
    // The id, the format and the table go in as one transaction. The journal mode comes after
    // COMMIT because SQLite cannot switch to write-ahead logging inside a transaction. The block
    // then ends so that the connection closes and its log is folded in before the rename moves the
    // main file alone.
    const std::string schema = "BEGIN; PRAGMA application_id = " + std::to_string(kCounterApplicationId) +
                               "; PRAGMA user_version = " + std::to_string(kCounterFormat) +
                               "; CREATE TABLE counters (name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"
                               " WITHOUT ROWID; COMMIT; PRAGMA journal_mode = WAL;";
    if (const std::string r = Run(db.get(), schema.c_str()); !r.empty()) {
      removeTemporary();
      throw StoreError(file_, "cannot create the " + what_ + " (" + r + ")");
    }
  }
  std::error_code error;
  fs::rename(temporary, file_, error);
  removeTemporary();
  if (error) throw StoreError(file_, "cannot create the " + what_ + " (" + error.message() + ")");
  SyncFolder(file_.parent_path());
  // Opened again under the final name because SQLite derives the names of the log files from the
  // path it opened. The synchronous setting belongs to a connection, not to the file, so it is set
  // again here as in Open.
  Database db = OpenConnection(file_, SQLITE_OPEN_READWRITE, file_, what_);
  if (const std::string r = Run(db.get(), "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL"); !r.empty())
    throw StoreError(file_, "cannot use write-ahead logging (" + r + ")");
  sqlite3_busy_timeout(db.get(), kCommitBusyMilliseconds);
  db_ = std::move(db);
}

void CounterFile::Store(const Values& changes) {
  if (changes.empty()) return;
  std::vector<std::string> names;
  for (const auto& [name, value] : changes) names.push_back(name);
  try {
    if (!db_) Create();
  } catch (const StoreError& e) {
    throw StoreWriteError(file_, names, e.what());
  }
  sqlite3* db = db_.get();
  // IMMEDIATE takes the write lock now, so a busy file is noticed within the short wait and before
  // any row is written; there is nothing to roll back yet.
  if (const std::string r = Run(db, "BEGIN IMMEDIATE"); !r.empty()) throw StoreWriteError(file_, names, r);
  const Statement upsert =
      Prepare(db, "INSERT INTO counters (name, value) VALUES (?1, ?2) ON CONFLICT (name) DO UPDATE SET value = ?2");
  std::string failure = upsert ? "" : LastError(db);
  for (auto it = changes.begin(); failure.empty() && it != changes.end(); ++it) {
    sqlite3_reset(upsert.get());
    sqlite3_bind_text(upsert.get(), 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(upsert.get(), 2, it->second);
    if (sqlite3_step(upsert.get()) != SQLITE_DONE) failure = LastError(db);
  }
  // Runs only if every row went in, so the batch is stored whole or not at all.
  if (failure.empty()) failure = Run(db, "COMMIT");
  if (!failure.empty()) {
    // The result is ignored because SQLite may have rolled back by itself, for instance on a full
    // disk. When it has not, a transaction left open would make the next BEGIN fail. The reason
    // was saved in `failure` beforehand, as this call can replace the connection's last error.
    Run(db, "ROLLBACK");
    throw StoreWriteError(file_, names, failure + FullDiskNote(file_, failure));
  }
  for (const auto& [name, value] : changes) values_[name] = value;
}

}  // namespace tr
