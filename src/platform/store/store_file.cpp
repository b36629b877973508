#include "platform/store/store_file.h"

#include "platform/store/data_folder.h"
#include "platform/store/side_files.h"
#include "platform/store/store_error.h"
#include "platform/store/store_schema.h"

#include <sqlite3.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <string>
#include <system_error>
#include <vector>

namespace tr {
namespace {

namespace fs = std::filesystem;
using side_files::Exists;
using side_files::RemoveQuietly;
using side_files::RemoveStaleTemporaries;
using side_files::SideFile;

bool IsNonEmpty(const fs::path& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  return !error && size > 0;
}

// `named` is the file that messages name (the settings database, even while a
// temporary file is being made for it).
Database OpenConnection(const fs::path& file, int flags, std::chrono::milliseconds busyTimeout,
                        const fs::path& named) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  Database db(raw);
  if (rc != SQLITE_OK) {
    throw StoreError(named, "cannot open the settings database (" + LastError(raw) + FullDiskNote(named, LastError(raw)) + ")");
  }
  sqlite3_busy_timeout(db.get(), static_cast<int>(busyTimeout.count()));
  // A settings file is data, never code: no schema-defined functions, no schema tampering.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  return db;
}

void Execute(sqlite3* db, const fs::path& file, const char* sql, std::string_view what) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string reason = error != nullptr ? error : LastError(db);
    sqlite3_free(error);
    throw StoreError(file, std::string(what) + " (" + reason + ")");
  }
}

// Our file is in WAL mode from the moment it exists, so it never has a rollback journal.
void UseWriteAheadLog(sqlite3* db, const fs::path& file) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &raw, nullptr);
  const Statement statement(raw);
  std::string mode;
  if (rc == SQLITE_OK && (rc = sqlite3_step(raw)) == SQLITE_ROW) {
    mode = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
  }
  if (mode != "wal") {
    throw StoreError(
        file, "cannot use write-ahead logging (" + (mode.empty() ? LastError(db) : "journal mode stays " + mode) + ")");
  }
}

// The name of a non-empty side file of FILE with this suffix, or "".
std::string NonEmptySideFile(const fs::path& file, std::string_view suffix) {
  const fs::path side = SideFile(file, suffix);
  return IsNonEmpty(side) ? side.filename().string() : std::string();
}

// Removes a half-made temporary database unless it was installed.
class TemporaryDatabase {
 public:
  explicit TemporaryDatabase(fs::path path) : path_(std::move(path)) { RemoveAll(); }
  ~TemporaryDatabase() { RemoveAll(); }
  TemporaryDatabase(const TemporaryDatabase&) = delete;
  TemporaryDatabase& operator=(const TemporaryDatabase&) = delete;

  const fs::path& Path() const { return path_; }

 private:
  void RemoveAll() const {
    for (const std::string_view suffix : {"", "-journal", "-wal", "-shm"}) {
      RemoveQuietly(SideFile(path_, suffix));
    }
  }

  fs::path path_;
};

// Builds a complete database under a temporary name and moves it into place, so that
// FILE is either absent/empty or a whole settings database, even after a crash.
void CreateStoreFile(const fs::path& file, bool replaceEmptyFile) {
  const TemporaryDatabase temporary(SideFile(file, ".new-" + std::to_string(::getpid())));
  {
    const Database db =
        OpenConnection(temporary.Path(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, std::chrono::milliseconds{0}, file);
    WriteSchema(db.get(), file);
    UseWriteAheadLog(db.get(), file);
  }  // closing checkpoints the log into the file and removes it

  std::error_code error;
  if (replaceEmptyFile) {
    fs::rename(temporary.Path(), file, error);
  } else {
    // A hard link never replaces a file that another copy of the game created meanwhile.
    fs::create_hard_link(temporary.Path(), file, error);
    if (error == std::errc::file_exists) {
      error.clear();  // another copy of the game created it meanwhile: open that one
    } else if (error && !Exists(file)) {
      error.clear();  // a file system without hard links
      fs::rename(temporary.Path(), file, error);
    }
  }
  if (error) {
    throw StoreError(file, "cannot create the settings database (" + error.message() + ")");
  }
  SyncFolder(file.parent_path());
}

OpenedStoreFile OpenExistingFile(const fs::path& file, std::chrono::milliseconds busyTimeout) {
  constexpr std::array<std::string_view, 2> kLogFiles{"-wal", "-shm"};
  std::array<bool, kLogFiles.size()> existedBefore{};
  for (std::size_t i = 0; i < kLogFiles.size(); ++i) {
    existedBefore[i] = Exists(SideFile(file, kLogFiles[i]));
  }

  // Opened without create; until the checks pass nothing is written and the
  // connection must not checkpoint on close.
  Database db = OpenConnection(file, SQLITE_OPEN_READWRITE, busyTimeout, file);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  try {
    CheckSchema(db.get(), file);
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
      throw StoreError(file, "the settings database is read-only");
    }
    Statement upsert = PrepareUpsert(db.get(), file);
    StoredValues values = LoadValues(db.get(), file);

    UseWriteAheadLog(db.get(), file);
    // FULL syncs the log at every commit: a committed value survives a crash and a power loss.
    Execute(db.get(), file, "PRAGMA synchronous = FULL", "cannot set the sync mode");
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {std::move(db), std::move(upsert), std::move(values)};
  } catch (const StoreError&) {
    // Leave a rejected file as we found it: drop only the log files our reading created.
    db.reset();
    for (std::size_t i = 0; i < kLogFiles.size(); ++i) {
      if (!existedBefore[i]) {
        RemoveQuietly(SideFile(file, kLogFiles[i]));
      }
    }
    throw;
  }
}

}  // namespace

OpenedStoreFile OpenStoreFile(const fs::path& file, std::chrono::milliseconds busyTimeout) {
  RemoveStaleTemporaries(file);
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (error && status.type() != fs::file_type::not_found) {
    throw StoreError(file, "cannot inspect the settings database (" + error.message() + ")");
  }
  const bool exists = fs::exists(status);
  if (exists && !fs::is_regular_file(status)) {
    throw StoreError(file, "the settings database is not a regular file");
  }
  std::error_code sizeError;
  const std::uintmax_t size = exists ? fs::file_size(file, sizeError) : 0;
  if (sizeError) {
    throw StoreError(file, "cannot inspect the settings database (" + sizeError.message() + ")");
  }
  if (size == 0) {
    // A new database must not inherit a journal or log that SQLite would replay into it.
    for (const std::string_view suffix : {"-journal", "-wal"}) {
      if (const std::string side = NonEmptySideFile(file, suffix); !side.empty()) {
        throw StoreError(file, std::string(exists ? "the file is empty" : "the file is missing") + ", but " + side +
                                   " is left beside it; move that file aside");
      }
    }
    CreateStoreFile(file, exists);
  } else if (const std::string journal = NonEmptySideFile(file, "-journal"); !journal.empty()) {
    // SQLite would replay a rollback journal into the file while reading it, and ours never has one.
    throw StoreError(file, "not a Trail Rider settings database (" + journal +
                               " beside it is a rollback journal, which Trail Rider never writes)");
  }
  return OpenExistingFile(file, busyTimeout);
}

}  // namespace tr
