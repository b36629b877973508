/*
 * Supplies the deleters that release SQLite handles, and the text of a connection's last error.
 */
#include "platform/store/sqlite_handle.h"

#include <sqlite3.h>

namespace tr {

void DatabaseCloser::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }

void StatementFinalizer::operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }

std::string LastError(sqlite3* db) {
  // Opening can yield a null handle when memory runs out.
  const char* message = db != nullptr ? sqlite3_errmsg(db) : nullptr;
  return message != nullptr ? message : "out of memory";
}

}  // namespace tr
