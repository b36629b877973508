/*
 * Pins down where the store keeps its data by default and what opening does when a folder is
 * missing or cannot be made. The environment is shared by the whole process, so the path test
 * changes it through scoped objects; the other tests hand Open a temporary folder.
 */
#include "platform/store/preference_store.h"

#include "store_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace tr {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Sets or unsets an environment variable for one test and restores it afterwards.
class EnvironmentOverride {
 public:
  EnvironmentOverride(const char* name, const char* value) : name_(name) {
    // The old text is copied before Set runs, because setenv may invalidate what getenv returned.
    // A variable that was unset leaves old_ empty, and the destructor then unsets it again.
    if (const char* old = std::getenv(name)) {
      old_ = old;
    }
    Set(value);
  }
  ~EnvironmentOverride() { Set(old_ ? old_->c_str() : nullptr); }
  EnvironmentOverride(const EnvironmentOverride&) = delete;
  EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

 private:
  void Set(const char* value) const {
    if (value != nullptr) {
      setenv(name_, value, 1);
    } else {
      unsetenv(name_);
    }
  }

  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataFolder, FollowsXdgDataHomeOnlyWhenAbsolute) {
  const EnvironmentOverride home("HOME", "/home/rider");
  {
    const EnvironmentOverride xdg("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ(PreferenceStore::DefaultDataFolder(), fs::path("/srv/data/trailrider"));
  }
  // Unset, empty and relative values all fall back to HOME. The cast gives the list one element
  // type; a bare nullptr would stop its deduction.
  for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/data"}) {
    const EnvironmentOverride xdg("XDG_DATA_HOME", ignored);
    EXPECT_EQ(PreferenceStore::DefaultDataFolder(), fs::path("/home/rider/.local/share/trailrider"))
        << (ignored != nullptr ? ignored : "(unset)");
  }
}

TEST(DataFolder, MissingFolderIsCreated) {
  const TempFolder temp;
  const fs::path folder = temp / "a/b/trailrider";
  PreferenceStore::Open(folder).SetInt("Coins", 1);
  EXPECT_TRUE(fs::is_regular_file(folder / "prefs.sqlite"));
  EXPECT_EQ(PreferenceStore::Open(folder).GetInt("Coins"), 1);
}

TEST(DataFolder, FolderThatCannotBeMadeIsReported) {
  const TempFolder temp;
  test::WriteBytes(temp / "taken", "a file, not a folder");
  for (const fs::path& folder : {temp / "taken", temp / "taken/trailrider"}) {
    try {
      PreferenceStore::Open(folder);
      FAIL() << "opened a store in " << folder;
    } catch (const StoreError& error) {
      const std::string message = error.what();
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      EXPECT_EQ(message.rfind(folder.string() + ": ", 0), 0u) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
  EXPECT_EQ(test::ReadBytes(temp / "taken"), "a file, not a folder");
}

}  // namespace
}  // namespace tr
