// settings.ini as the game rewrites it: only the changed lines, the rest byte for byte;
// and a change made while the player edits the file by hand keeps the player's edit.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/player_settings.h"
#include "platform/core/settings_writer.h"

namespace tr {
namespace {

// Tests settings rewriting at two levels: WithSettingChanges as a plain text-to-text edit, and
// PlayerSettings against a real settings.ini. The first runs a table of before and after texts,
// one test per row. The file tests pass Declare to PlayerSettings so that it knows the keys and
// their ranges, then use Read to compare what landed on disk. Both make a temporary folder of
// their own and remove it at the end.
struct WriterCase {
  const char* name;
  std::string before;
  std::vector<SettingChange> changes;
  std::string after;
};

// GoogleTest finds this by argument-dependent lookup, so a failing row shows its name instead of a
// dump of the struct's bytes.
void PrintTo(const WriterCase& c, std::ostream* out) { *out << c.name; }

class SettingsWriter : public ::testing::TestWithParam<WriterCase> {};

TEST_P(SettingsWriter, ChangesOnlyTheLinesOfTheChangedSettings) {
  EXPECT_EQ(WithSettingChanges(GetParam().before, GetParam().changes), GetParam().after);
}

// Spacing around the equals sign is kept where it exists, but "Music_Volume=80" becomes
// "Music_Volume= 45": a space is added when none followed the sign. An empty value leaves no
// trailing space. A new key goes before the blank line that closes its section, and a text without
// a final newline gets one before a new section. The row names become test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Core, SettingsWriter,
    ::testing::Values(
        WriterCase{"SpacingAndCommentsKept", "# mine\n[audio]\n# loud\nmusic_volume   =   80\nother = 1\n",
                   {{"audio", "music_volume", "45"}}, "# mine\n[audio]\n# loud\nmusic_volume   =   45\nother = 1\n"},
        WriterCase{"SectionAndKeyInAnyCase", "[Audio]\nMusic_Volume=80\n", {{"audio", "music_volume", "45"}},
                   "[Audio]\nMusic_Volume= 45\n"},
        WriterCase{"OnlyTheFirstOfTwoLines", "[a]\nk = 1\nk = 2\n", {{"a", "k", "3"}}, "[a]\nk = 3\nk = 2\n"},
        WriterCase{"TheRightSection", "[a]\nk = 1\n[b]\nk = 1\n", {{"b", "k", "2"}}, "[a]\nk = 1\n[b]\nk = 2\n"},
        WriterCase{"MissingKeyAtTheEndOfItsSection", "[a]\nx = 1\n\n[b]\ny = 2\n", {{"a", "k", "3"}},
                   "[a]\nx = 1\nk = 3\n\n[b]\ny = 2\n"},
        WriterCase{"MissingSectionAtTheEnd", "[a]\nx = 1", {{"b", "k", "3"}}, "[a]\nx = 1\n\n[b]\nk = 3\n"},
        WriterCase{"WindowsLineEndsAndMark", "\xEF\xBB\xBF[a]\r\nk = 1\r\n# note\r\n", {{"a", "k", "2"}},
                   "\xEF\xBB\xBF[a]\r\nk = 2\r\n# note\r\n"},
        WriterCase{"EmptyValue", "[keyboard]\nboost = L\n", {{"keyboard", "boost", ""}}, "[keyboard]\nboost =\n"},
        WriterCase{"CommentedOutLineLeftAlone", "[a]\n# k = 1\n", {{"a", "k", "2"}}, "[a]\n# k = 1\nk = 2\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Declare(SettingsFile& s) {
  s.DeclareInt("audio", "music_volume", 100, 0, 100, "Music.");
  s.DeclareInt("audio", "master_volume", 100, 0, 100, "All.");
}

TEST(PlayerSettings, AFileEditedWhileTheGameRunsKeepsThePlayersEditAndTheGameFollowsIt) {
  const auto folder = std::filesystem::temp_directory_path() / ("trailrider-writer-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const auto file = folder / "settings.ini";
  // The unnamed stream closes at the end of the statement, so the text is on disk before
  // PlayerSettings opens the file.
  std::ofstream(file) << "[audio]\n# mine\nmusic_volume = 80\nmaster_volume = 100\n";
  PlayerSettings settings(file, Declare);
  EXPECT_EQ(settings.Get("audio", "music_volume"), "80");

  std::ofstream(file) << "[audio]\n# mine, edited\nmusic_volume = 30\nmaster_volume = 100\n";  // by hand, meanwhile
  // Set has to take in the file's new text before it writes. Working from the 80 it loaded earlier
  // would undo the player's 30. An empty optional means the change was accepted.
  EXPECT_EQ(settings.Set({{"audio", "master_volume", "60"}}), std::nullopt);
  EXPECT_EQ(Read(file), "[audio]\n# mine, edited\nmusic_volume = 30\nmaster_volume = 60\n");
  EXPECT_EQ(settings.Get("audio", "music_volume"), "30") << "the game reads the edited file again";
  EXPECT_EQ(settings.Get("audio", "master_volume"), "60");

  // 160 lies above the declared maximum of 100, and the value before it, 60, must survive the
  // refusal.
  EXPECT_NE(settings.Set({{"audio", "master_volume", "160"}}), std::nullopt) << "an unusable value is refused";
  EXPECT_EQ(settings.Get("audio", "master_volume"), "60");
  std::filesystem::remove_all(folder);
}

TEST(PlayerSettings, WithoutAFileNothingIsWrittenUntilAChange) {
  const auto folder = std::filesystem::temp_directory_path() / ("trailrider-writer-new-" + std::to_string(getpid()));
  // Process ids are reused, so a folder left by an interrupted run could already hold a
  // settings.ini and spoil the check that none exists.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto file = folder / "settings.ini";
  PlayerSettings settings(file, Declare);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(settings.Set({{"audio", "music_volume", "45"}}), std::nullopt);
  // A second SettingsFile reads the disk afresh, so the checks see what was written and not what
  // PlayerSettings holds in memory.
  SettingsFile check(file);
  Declare(check);
  EXPECT_TRUE(check.Load().empty());
  EXPECT_EQ(check.GetInt("audio", "music_volume"), 45);
  EXPECT_NE(Read(file).find("# Music."), std::string::npos) << "written with every default and comment";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tr
