/*
 * Exercises the store against real database files: what survives reopening, how a key's type
 * changes, which writes reach the disk, and what happens under a lock, after a kill and with two
 * stores open. Tests that check persistence read through a newly opened store, so the values must
 * come from disk and not from the writer's memory. The temporary folder is declared before the
 * stores, so it is removed after they close.
 */
#include "platform/store/preference_store.h"

#include "store_test_support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>

namespace tr {
namespace {

using namespace std::chrono_literals;
using test::TempFolder;

// Comparing bits tells -0.0f (0x80000000) from 0.0f (0), which == calls equal.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

TEST(PreferenceStore, ValuesSurviveReopening) {
  const TempFolder folder;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float floats[] = {0.1f, -0.0f, FLT_MAX, -FLT_MIN, FLT_TRUE_MIN, std::numeric_limits<float>::infinity(), nan};
  {
    PreferenceStore store = PreferenceStore::Open(folder.Path());
    store.SetInt("Coins", 500);
    store.SetInt("coins", -3);  // keys are case-sensitive
    store.SetInt("min", INT_MIN);
    store.SetInt("max", INT_MAX);
    store.SetInt("", 7);
    store.SetInt("zero", 0);  // writing the default still creates the key
    store.SetInt("Coins", 501);
    for (std::size_t i = 0; i < std::size(floats); ++i) {
      store.SetFloat("f" + std::to_string(i), 0.0f);
      store.SetFloat("f" + std::to_string(i), floats[i]);  // -0.0 over 0.0 is a change
    }
  }
  const PreferenceStore store = PreferenceStore::Open(folder.Path());
  EXPECT_EQ(store.GetInt("Coins"), 501);
  EXPECT_EQ(store.GetInt("coins"), -3);
  EXPECT_EQ(store.GetInt("COINS", 42), 42);
  EXPECT_EQ(store.GetInt("min"), INT_MIN);
  EXPECT_EQ(store.GetInt("max"), INT_MAX);
  EXPECT_EQ(store.GetInt(""), 7);
  EXPECT_EQ(store.GetInt("zero", 9), 0);
  EXPECT_EQ(store.GetInt("never written", 9), 9);
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    // The default 5.0f is not among the written values, so a lost key cannot pass for a stored
    // one.
    const float read = store.GetFloat("f" + std::to_string(i), 5.0f);
    // NaN is unequal even to itself, so the test asks only that it is still a NaN, not that its
    // bits are the same.
    if (std::isnan(floats[i])) {
      EXPECT_TRUE(std::isnan(read)) << i;
    } else {
      EXPECT_EQ(Bits(read), Bits(floats[i])) << i;
    }
  }
}

TEST(PreferenceStore, KeyHoldsTheTypeOfItsLastWrite) {
  const TempFolder folder;
  {
    PreferenceStore store = PreferenceStore::Open(folder.Path());
    store.SetInt("TopSpeed", 76);
    // A read of the other type gives the caller's default and converts nothing: the stored 76 does
    // not come back as 76.0f.
    EXPECT_EQ(store.GetFloat("TopSpeed", -1.0f), -1.0f);
    store.SetFloat("TopSpeed", 82.5f);
    EXPECT_EQ(store.GetInt("TopSpeed", -7), -7);
    store.SetFloat("kalorie", 2.0f);
    store.SetInt("kalorie", 2);  // same number, other type: a change
    store.SetInt("Coins", 10);
  }
  const PreferenceStore store = PreferenceStore::Open(folder.Path());
  EXPECT_EQ(store.GetFloat("TopSpeed"), 82.5f);
  EXPECT_EQ(store.GetInt("TopSpeed", -7), -7);
  EXPECT_EQ(store.GetInt("kalorie"), 2);
  EXPECT_EQ(store.GetFloat("kalorie", -1.0f), -1.0f);

  // Five writes leave three keys, since a write of another type replaces the entry. The order is
  // by character code, not alphabetical without case: 'T' (0x54) sorts before 'k' (0x6b).
  const auto entries = store.Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "Coins");
  EXPECT_EQ(entries[0].type, PreferenceStore::Type::Int);
  EXPECT_EQ(entries[0].intValue, 10);
  EXPECT_EQ(entries[1].key, "TopSpeed");
  EXPECT_EQ(entries[1].type, PreferenceStore::Type::Float);
  EXPECT_EQ(entries[1].floatValue, 82.5f);
  EXPECT_EQ(entries[2].key, "kalorie");
  EXPECT_EQ(entries[2].type, PreferenceStore::Type::Int);
}

TEST(PreferenceStore, UnchangedWriteTouchesNoFile) {
  const TempFolder folder;
  PreferenceStore store = PreferenceStore::Open(folder.Path());
  store.SetInt("Coins", 5);
  store.SetFloat("kalorie", 1.5f);
  // NaN never equals NaN, so a store that compared with == would take each repeat below for a
  // change and write it.
  store.SetFloat("odd", std::numeric_limits<float>::quiet_NaN());
  // While the store is open its writes sit in SQLite's write-ahead log. The last check looks this
  // file up with at(), which throws if it is absent.
  ASSERT_TRUE(std::filesystem::exists(folder / "prefs.sqlite-wal"));

  const auto before = test::SnapshotFolder(folder.Path());
  std::this_thread::sleep_for(20ms);  // past the file system's time-stamp granularity
  for (int i = 0; i < 1000; ++i) {
    store.SetInt("Coins", 5);
    store.SetFloat("kalorie", 1.5f);
    store.SetFloat("odd", std::numeric_limits<float>::quiet_NaN());
  }
  EXPECT_EQ(test::SnapshotFolder(folder.Path()), before);

  // The same comparison sees a real change, so the check above means something.
  store.SetFloat("kalorie", 1.75f);
  const auto after = test::SnapshotFolder(folder.Path());
  EXPECT_NE(after.at("prefs.sqlite-wal"), before.at("prefs.sqlite-wal"));
}

TEST(PreferenceStore, RefusedWriteKeepsTheOldValue) {
  const TempFolder folder;
  PreferenceStore store = PreferenceStore::Open(folder.Path(), 50ms);
  store.SetInt("Coins", 10);
  {
    test::RawDatabase otherCopy(folder / "prefs.sqlite");
    // Takes the write lock at once. In write-ahead mode other connections may still read, but
    // their writes fail until the ROLLBACK.
    otherCopy.Run("BEGIN EXCLUSIVE");

    try {
      store.SetInt("Coins", 20);
      FAIL() << "write under another connection's lock succeeded";
    } catch (const StoreWriteError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find((folder / "prefs.sqlite").string()), std::string::npos) << message;
      EXPECT_NE(message.find("\"Coins\""), std::string::npos) << message;
      EXPECT_NE(message.find("locked"), std::string::npos) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
    // The refused 20 must not show in reads either, or memory and file would disagree. Likewise
    // the refused new key "fresh" must leave no entry, so Coins stays the only one.
    EXPECT_EQ(store.GetInt("Coins"), 10);
    EXPECT_THROW(store.SetFloat("fresh", 1.0f), StoreWriteError);
    EXPECT_EQ(store.GetFloat("fresh", -1.0f), -1.0f);
    EXPECT_EQ(store.Entries().size(), 1u);
    store.SetInt("Coins", 10);  // unchanged: nothing to refuse

    otherCopy.Run("ROLLBACK");
  }
  // The same store must be able to write again once the lock is gone; the second Open confirms
  // that 20 reached the file.
  store.SetInt("Coins", 20);
  EXPECT_EQ(PreferenceStore::Open(folder.Path()).GetInt("Coins"), 20);
}

TEST(PreferenceStore, CommittedWritesSurviveAKilledProcess) {
  const TempFolder folder;
  // The fork comes before this test opens a store, because an SQLite connection must not be
  // carried into a child process.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    try {
      PreferenceStore store = PreferenceStore::Open(folder.Path());
      store.SetInt("Coins", 123);
      store.SetFloat("przejechaneflofull", 4.5f);
      store.SetInt("Coins", 124);
      // SIGKILL cannot be caught, so no destructor runs and the database is never closed in an
      // orderly way.
      raise(SIGKILL);  // while the store is still open
    } catch (const StoreError&) {
      // _exit skips the exit handlers and buffered output inherited from the parent. Code 2 means
      // the store failed and 3 that the signal did not end the child; on Linux the raw status
      // printed below would be 512 or 768.
      _exit(2);
    }
    _exit(3);
  }
  int status = 0;
  // Waiting first makes sure the child is gone, and its file locks with it, before the parent
  // opens the store.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  // The values live only in the log that the killed process left behind.
  ASSERT_TRUE(std::filesystem::exists(folder / "prefs.sqlite-wal"));

  const PreferenceStore store = PreferenceStore::Open(folder.Path());
  EXPECT_EQ(store.GetInt("Coins"), 124);
  EXPECT_EQ(store.GetFloat("przejechaneflofull"), 4.5f);
}

TEST(PreferenceStore, TwoCopiesOfTheGameShareTheFile) {
  const TempFolder folder;
  {
    PreferenceStore first = PreferenceStore::Open(folder.Path());
    PreferenceStore second = PreferenceStore::Open(folder.Path());
    first.SetInt("Coins", 1);
    second.SetInt("Level2", 2);
    // The moved-to store must go on writing through the connection it took over, and destroying
    // the emptied first must not disturb it.
    PreferenceStore moved = std::move(first);
    moved.SetInt("Coinpoints", 3);
  }
  const PreferenceStore store = PreferenceStore::Open(folder.Path());
  EXPECT_EQ(store.GetInt("Coins"), 1);
  EXPECT_EQ(store.GetInt("Level2"), 2);
  EXPECT_EQ(store.GetInt("Coinpoints"), 3);
}

}  // namespace
}  // namespace tr
