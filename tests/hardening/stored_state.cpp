/*
 * Loads the preferences database into a plain StoredState that tells a missing, an unreadable and
 * a readable file apart. A missing or empty file returns with exists false, and a failed open or
 * prepare returns early with error set. Otherwise the integrity verdict is gathered first, then
 * the rows of the prefs table, while owning pointers release the connection and statements on each
 * return.
 */
#include "stored_state.h"

#include <sqlite3.h>

#include <memory>
#include <system_error>

#include "run_game.h"

namespace tr::test {

namespace {

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct Finalize {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, CloseDatabase>;
using Stmt = std::unique_ptr<sqlite3_stmt, Finalize>;

Stmt Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  return Stmt(raw);
}

std::string Text(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string(text) : std::string();
}

}  // namespace

StoredState ReadStoredState(const std::filesystem::path& dataFolder) {
  namespace fs = std::filesystem;
  StoredState state;
  const fs::path file = dataFolder / "prefs.sqlite";
  std::error_code ec;
  if (!fs::exists(file, ec) || fs::file_size(file, ec) == 0) return state;
  state.exists = true;

  TempFolder copy;
  // In WAL mode recent commits may exist only in the -wal file, so the main file alone could show
  // older values.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    fs::path from = file;
    from += suffix;
    if (fs::exists(from, ec)) fs::copy_file(from, copy / ("prefs.sqlite" + std::string(suffix)), ec);
  }
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2((copy / "prefs.sqlite").c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  // Owned before rc is checked, because SQLite usually hands back a handle even when opening
  // fails, and it must still be closed.
  Db db(raw);
  if (rc != SQLITE_OK) {
    state.error = raw ? sqlite3_errmsg(raw) : "out of memory";
    return state;
  }
  {
    Stmt check = Prepare(db.get(), "PRAGMA integrity_check");
    if (!check) {
      state.error = sqlite3_errmsg(db.get());
      return state;
    }
    while (sqlite3_step(check.get()) == SQLITE_ROW) {
      if (!state.integrity.empty()) state.integrity += "; ";
      state.integrity += Text(check.get(), 0);
    }
  }
  Stmt rows = Prepare(db.get(), "SELECT key, type, value FROM prefs");
  if (!rows) {
    state.error = sqlite3_errmsg(db.get());
    return state;
  }
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
    StoredEntry e;
    e.type = Text(rows.get(), 1);
    e.isInteger = sqlite3_column_type(rows.get(), 2) == SQLITE_INTEGER;
    // SQLite converts on reading: a stored 3.5 gives intValue 3, floatValue 3.5 and isInteger
    // false.
    e.intValue = sqlite3_column_int64(rows.get(), 2);
    e.floatValue = sqlite3_column_double(rows.get(), 2);
    state.entries[Text(rows.get(), 0)] = e;
  }
  // Rows read before a failing step stay in entries beside the error.
  if (step != SQLITE_DONE) state.error = sqlite3_errmsg(db.get());
  return state;
}

}  // namespace tr::test
