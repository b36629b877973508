// A frame's stored changes are one transaction: all of them are kept, or none.

#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "platform/store/preference_store.h"
#include "run_game.h"
#include "stored_state.h"

namespace tr::test {
namespace {

using namespace std::chrono_literals;

// The store answers 100 - 60 = 40 as soon as the write is made, while a reader of the file still
// finds 100 and no ExtraReset until Commit.
TEST(WriteGroup, ChangesReachTheFileTogetherAtCommit) {
  TempFolder folder;
  PreferenceStore store = PreferenceStore::Open(folder.path());
  store.SetInt("Coins", 100);
  {
    PreferenceStore::WriteGroup frame(store);
    store.SetInt("Coins", store.GetInt("Coins") - 60);
    store.SetInt("ExtraReset", 1);
    EXPECT_EQ(store.GetInt("Coins"), 40) << "reads see the frame's own writes";
    const StoredState midway = ReadStoredState(folder.path());
    EXPECT_EQ(midway.Int("Coins"), 100);
    EXPECT_FALSE(midway.Has("ExtraReset"));
    frame.Commit();
  }
  const StoredState after = ReadStoredState(folder.path());
  EXPECT_EQ(after.Int("Coins"), 40);
  EXPECT_EQ(after.Int("ExtraReset"), 1);
  EXPECT_EQ(PreferenceStore::Open(folder.path()).GetInt("Coins"), 40);
}

// The exception leaves the block before Commit, so destroying the group must undo its writes in
// memory as well as in the file.
TEST(WriteGroup, AFrameThatFailsKeepsNothingOnDiskOrInMemory) {
  TempFolder folder;
  PreferenceStore store = PreferenceStore::Open(folder.path());
  store.SetInt("Coins", 100);
  try {
    PreferenceStore::WriteGroup frame(store);
    store.SetInt("Coins", 0);
    store.SetFloat("kalorie", 3.5f);
    throw std::runtime_error("the frame ends early");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(store.GetInt("Coins"), 100);
  // The default of -1 comes back only when the key is absent, so neither a left-over 3.5 nor a
  // stored 0 could pass.
  EXPECT_EQ(store.GetFloat("kalorie", -1.0f), -1.0f);
  EXPECT_EQ(store.Entries().size(), 1u);
  const StoredState after = ReadStoredState(folder.path());
  EXPECT_EQ(after.Int("Coins"), 100);
  EXPECT_FALSE(after.Has("kalorie"));
  // The store goes on working.
  store.SetInt("Coins", 7);
  EXPECT_EQ(PreferenceStore::Open(folder.path()).GetInt("Coins"), 7);
}

// A forked child plays the game, so that it can die without any clean-up while the parent lives on
// to inspect the folder.
TEST(WriteGroup, AGameKilledInTheMiddleOfAFrameKeepsTheFrameBefore) {
  TempFolder folder;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    try {
      // Opened after the fork, since an SQLite connection must not be carried from a parent into
      // its child.
      PreferenceStore store = PreferenceStore::Open(folder.path());
      {
        PreferenceStore::WriteGroup frame(store);
        store.SetInt("Coins", 1000);
        store.SetInt("Coinpoints", 1000);
        frame.Commit();
      }
      PreferenceStore::WriteGroup frame(store);
      store.SetInt("Coins", 500);  // the price of the upgrade ...
      store.SetInt("TopSpeed", 82);  // ... and the upgrade
      // SIGKILL cannot be caught: no destructor runs, so the open group gets no chance to roll
      // back and the next Open has to cope with what is on disk.
      raise(SIGKILL);
    } catch (const StoreError&) {
      // Leaves without running the test runner's exit handlers in the child. Status 2 means the
      // store failed and 3 that the kill did not happen; either one fails the WIFSIGNALED check.
      _exit(2);
    }
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child status " << status;
  const PreferenceStore store = PreferenceStore::Open(folder.path());
  EXPECT_EQ(store.GetInt("Coins"), 1000);
  EXPECT_EQ(store.GetInt("Coinpoints"), 1000);
  // Price and upgrade are lost together: Coins is back at 1000 and TopSpeed was never stored.
  EXPECT_EQ(store.GetInt("TopSpeed", -1), -1);
}

// Four frames run against one held lock. The first cannot commit and stays in memory, the second
// throws and loses only its own changes, the third fails to commit and joins the first, and the
// fourth, after the lock is gone, stores everything held back.
TEST(WriteGroup, ALockedDatabaseKeepsTheFramesInMemoryAndALaterCommitStoresThemTogether) {
  TempFolder folder;
  PreferenceStore store = PreferenceStore::Open(folder.path(), 50ms);
  store.SetInt("Coins", 100);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "prefs.sqlite").c_str(), &other), SQLITE_OK);
  // This second connection keeps the write lock until its ROLLBACK, so commits made in between
  // fail. ReadStoredState still works meanwhile because it copies the files instead of querying
  // the locked database.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    PreferenceStore::WriteGroup frame(store);
    store.SetInt("Coins", 40);  // a purchase: the price ...
    store.SetInt("TopSpeed", 82);  // ... and the upgrade
    EXPECT_THROW(frame.Commit(), StoreBusyError);
  }
  EXPECT_EQ(store.GetInt("Coins"), 40) << "the frame's changes stay in memory";
  EXPECT_TRUE(store.HasUnsavedChanges());
  try {
    // A later frame, failing on its own: its change goes, the held-back frame stays.
    PreferenceStore::WriteGroup frame(store);
    store.SetInt("Coins", 0);
    store.SetInt("Level2", 2);
    throw std::runtime_error("the frame ends early");
  } catch (const std::runtime_error&) {
  }
  // The undo goes back to the start of the failed frame, which is 40, and not to the 100 still in
  // the file.
  EXPECT_EQ(store.GetInt("Coins"), 40);
  EXPECT_EQ(store.GetInt("Level2", -1), -1);
  {
    PreferenceStore::WriteGroup frame(store);
    store.SetInt("ExtraReset", 1);
    try {
      frame.Commit();
      FAIL() << "committed under another connection's lock";
    } catch (const StoreBusyError& error) {
      // The message names the keys of both held-back frames. Level2 is missing from it because its
      // frame was undone.
      EXPECT_NE(std::string(error.what()).find("cannot store \"Coins\", \"ExtraReset\", \"TopSpeed\" (database is locked)"),
                std::string::npos)
          << error.what();
    }
  }
  StoredState midway = ReadStoredState(folder.path());
  EXPECT_EQ(midway.Int("Coins"), 100);
  EXPECT_FALSE(midway.Has("TopSpeed"));

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  {
    PreferenceStore::WriteGroup frame(store);  // a frame with no changes of its own
    frame.Commit();
  }
  EXPECT_FALSE(store.HasUnsavedChanges());
  const StoredState after = ReadStoredState(folder.path());
  EXPECT_EQ(after.Int("Coins"), 40);
  EXPECT_EQ(after.Int("TopSpeed"), 82);
  EXPECT_EQ(after.Int("ExtraReset"), 1);
  // Level2 belonged to the frame that threw, so it must not return with the held-back changes.
  EXPECT_FALSE(after.Has("Level2"));
}

}  // namespace
}  // namespace tr::test
