/*
 * Checks how PreferenceStore::Open treats files it should refuse and files it should accept. Each
 * bad case is a recipe that writes prefs.sqlite into a new temporary folder; the parameterised
 * test snapshots that folder, opens it and compares the error message and the folder with what was
 * there before. The remaining tests open a hand-written database in the right format, a missing
 * file and an empty one. A new kind of damage needs just another row in the table.
 */
#include "platform/store/preference_store.h"

#include "store_test_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <random>

namespace tr {
namespace {

namespace fs = std::filesystem;
using test::RunSql;
using test::TempFolder;

// The settings file format, written out by hand as another tool would.
const std::string kOurSchema =
    "PRAGMA application_id = 1414681156;"  // 0x54525244
    "PRAGMA user_version = 1;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN ('int', 'float')),"
    " value NOT NULL);";

// The fixed seed makes the bytes the same on every run, so a failing case can be repeated.
std::string RandomBytes(std::size_t count) {
  std::mt19937 generator(7);
  std::string bytes(count, '\0');
  for (char& byte : bytes) {
    byte = static_cast<char>(generator() & 0xff);
  }
  return bytes;
}

// A settings database of ours that spans many pages.
void BigSettingsDatabase(const fs::path& file) {
  // The returned store is dropped at once and so destroyed before RunSql opens the same file. Open
  // is called for the prefs table it creates, which the INSERT needs.
  PreferenceStore::Open(file.parent_path());
  RunSql(file,
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
         " INSERT INTO prefs SELECT 'key' || i, 'int', i FROM n;");
}

// `make` gets the path of a prefs.sqlite that does not exist yet, in an empty folder, and may put
// further files beside it.
struct DamagedCase {
  const char* name;
  std::function<void(const fs::path& file)> make;
  const char* reason;  // part of the expected message
};

// Reasons are matched as substrings, so a row may give just the telling part. The numeric rows
// hold values SQLite itself can store: 5000000000 is beyond the 32-bit limit of 2147483647, and
// 1e300 is beyond a float's, about 3.4e38.
const DamagedCase kDamagedCases[] = {
    {"random bytes", [](const fs::path& f) { test::WriteBytes(f, RandomBytes(8192)); },
     "not a Trail Rider settings database (file is not a database)"},
    {"short text", [](const fs::path& f) { test::WriteBytes(f, "hello\n"); }, "not a Trail Rider settings database"},
    {"truncated database",
     [](const fs::path& f) {
       BigSettingsDatabase(f);
       // Keeps SQLite's 100-byte header whole, so the file can still be recognised as ours, but
       // cuts off most of the 2000 rows.
       fs::resize_file(f, 8192);
     },
     "damaged settings database"},
    {"database truncated inside its header",
     [](const fs::path& f) {
       BigSettingsDatabase(f);
       // The application id sits at byte 68 of the header, so 60 bytes end before it and the file
       // cannot be told to be ours.
       fs::resize_file(f, 60);
     },
     "not a Trail Rider settings database"},
    {"another program's database",
     [](const fs::path& f) {
       // No application_id is set, so it keeps SQLite's default of 0, which the message prints.
       RunSql(f, "CREATE TABLE notes(id INTEGER PRIMARY KEY, text); INSERT INTO notes VALUES(1, 'x');");
     },
     "not a Trail Rider settings database (application id 0x00000000, expected 0x54525244)"},
    {"another program's database in WAL mode",
     [](const fs::path& f) {
       // WAL mode is recorded in the file, so even reading it can create -wal and -shm files; the
       // folder comparison would notice them.
       RunSql(f, "PRAGMA journal_mode = WAL; CREATE TABLE notes(text); INSERT INTO notes VALUES('x');");
     },
     "application id 0x00000000"},
    {"our table shape under another application id",
     [](const fs::path& f) {
       RunSql(f, kOurSchema + "PRAGMA application_id = 305419896;");  // 0x12345678
     },
     "application id 0x12345678"},
    {"no prefs table but other tables",
     [](const fs::path& f) {
       RunSql(f, "PRAGMA application_id = 1414681156; PRAGMA user_version = 1; CREATE TABLE scores(name, points);");
     },
     "not a Trail Rider settings database (it has no prefs table)"},
    {"prefs table of the wrong shape",
     [](const fs::path& f) {
       RunSql(f,
              "PRAGMA application_id = 1414681156; PRAGMA user_version = 1;"
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);");
     },
     "table prefs has columns key TEXT PRIMARY KEY, value"},
    {"row with an unknown type",
     [](const fs::path& f) {
       // Leaves out kOurSchema's CHECK, which would refuse 'bool' at the INSERT and never let the
       // bad row into the file.
       RunSql(f,
              "PRAGMA application_id = 1414681156; PRAGMA user_version = 1;"
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);"
              "INSERT INTO prefs VALUES('Coins', 'bool', 1);");
     },
     "damaged settings database (row \"Coins\": type 'bool' is neither int nor float)"},
    {"int row holding text",
     [](const fs::path& f) { RunSql(f, kOurSchema + "INSERT INTO prefs VALUES('Coins', 'int', 'many');"); },
     "row \"Coins\": int value is not a 32-bit integer"},
    {"int row out of range",
     [](const fs::path& f) { RunSql(f, kOurSchema + "INSERT INTO prefs VALUES('Coins', 'int', 5000000000);"); },
     "row \"Coins\": int value is not a 32-bit integer"},
    {"float row beyond float range",
     [](const fs::path& f) { RunSql(f, kOurSchema + "INSERT INTO prefs VALUES('kalorie', 'float', 1e300);"); },
     "row \"kalorie\": float value is not a 32-bit float"},
    {"key with a line break",
     [](const fs::path& f) {
       // char(10) puts a real line break in the key; the message must show it escaped to stay on
       // one line. The text value in an int row is what gets the row reported.
       RunSql(f, kOurSchema + "INSERT INTO prefs VALUES('two' || char(10) || 'lines', 'int', 'x');");
     },
     "row \"two\\x0alines\""},
    {"newer format", [](const fs::path& f) { RunSql(f, kOurSchema + "PRAGMA user_version = 2;"); },
     "written by a newer Trail Rider (format 2, this build reads format 1)"},
    {"pending rollback journal",
     [](const fs::path& f) {
       RunSql(f, kOurSchema);
       fs::path journal = f;
       // += extends the file name itself, giving prefs.sqlite-journal, the name SQLite looks for;
       // / would make a path below the file.
       test::WriteBytes(journal += "-journal", RandomBytes(512));
     },
     "rollback journal"},
    {"empty file with a leftover log",
     [](const fs::path& f) {
       test::WriteBytes(f, "");
       fs::path log = f;
       // An empty file alone opens as a fresh store, so the leftover log is what must cause the
       // refusal.
       test::WriteBytes(log += "-wal", RandomBytes(4096));
     },
     "empty, but prefs.sqlite-wal is left beside it"},
};

void PrintTo(const DamagedCase& damaged, std::ostream* out) { *out << damaged.name; }

class DamagedFile : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedFile, IsReportedInOneLineAndLeftUntouched) {
  const TempFolder folder;
  const fs::path file = folder / "prefs.sqlite";
  GetParam().make(file);
  // Taken after `make`, so a journal or log the case itself planted counts as part of the expected
  // contents.
  const auto before = test::SnapshotFolder(folder.Path());

  // The second attempt shows that the first refusal neither repaired nor changed anything that
  // alters the answer.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      PreferenceStore::Open(folder.Path());
      FAIL() << "opened a bad settings file";
    } catch (const StoreWriteError& error) {
      FAIL() << "reported as a write error: " << error.what();
    } catch (const StoreError& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message;
      EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
    // Same bytes, same time stamps, and no -wal/-shm or temporary file left behind.
    EXPECT_EQ(test::SnapshotFolder(folder.Path()), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Store, DamagedFile, testing::ValuesIn(kDamagedCases),
                         [](const testing::TestParamInfo<DamagedCase>& info) {
                           // GoogleTest allows only letters, digits and underscores here, so
                           // "short text" becomes short_text. Case names must still differ after
                           // this replacement.
                           std::string name;
                           for (const char c : std::string(info.param.name)) {
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

TEST(SettingsFile, HandWrittenFileInTheSameFormatOpens) {
  const TempFolder folder;
  // The value column has no declared type, so 'nan' stays text. SQLite turns a real NaN into NULL,
  // which NOT NULL would refuse.
  RunSql(folder / "prefs.sqlite", kOurSchema +
                                      "INSERT INTO prefs VALUES('Coins', 'int', 500), ('kalorie', 'float', 2.5),"
                                      " ('odd', 'float', 'nan');");
  const PreferenceStore store = PreferenceStore::Open(folder.Path());
  EXPECT_EQ(store.GetInt("Coins"), 500);
  EXPECT_EQ(store.GetFloat("kalorie"), 2.5f);
  EXPECT_TRUE(std::isnan(store.GetFloat("odd")));
}

TEST(SettingsFile, MissingOrEmptyFileBecomesAFreshStore) {
  for (const bool emptyFileFirst : {false, true}) {
    const TempFolder folder;
    if (emptyFileFirst) {
      test::WriteBytes(folder / "prefs.sqlite", "");
    }
    {
      // The inner scope closes this store before the file is reopened below, so the value read
      // there must come from disk.
      PreferenceStore store = PreferenceStore::Open(folder.Path());
      EXPECT_TRUE(store.Entries().empty());
      store.SetInt("FirstTime", 1);
    }
    EXPECT_EQ(PreferenceStore::Open(folder.Path()).GetInt("FirstTime"), 1);
    // Closed cleanly: only the database itself, no temporary or log files.
    const auto files = test::SnapshotFolder(folder.Path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.begin()->first, "prefs.sqlite");
  }
}

}  // namespace
}  // namespace tr
