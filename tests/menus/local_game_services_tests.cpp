// The local games service: best scores, achievements, its file in the data folder.

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "platform/core/log.h"
#include "platform/services/local_game_services.h"
#include "run_game.h"

namespace tr {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempFolder;

// The helpers below post to this board and, unless told otherwise, this achievement, so most tests
// need no ids of their own.
const std::string kBoard = "CgkI7rider0000best";
const std::string kEasy = "CgkI7rider0001easy";

// Every service a test makes shares the fixture's folder, log and clock. Opening a second one
// therefore stands for starting the game again, with the saved file carrying what is known between
// them.
class LocalServiceTest : public ::testing::Test {
 protected:
  // Initialised and signed in as `user`.
  std::unique_ptr<LocalGameServices> Open(const std::string& user = "alice") {
    auto s = Unopened(user);
    // Initialising has to come first, because a sign-in before it answers false.
    s->Initialise(s->DefaultConfiguration());
    bool signedIn = false;
    s->AuthenticateLocalPlayer([&](bool ok) { signedIn = ok; });
    EXPECT_TRUE(signedIn);
    return s;
  }
  std::unique_ptr<LocalGameServices> Unopened(const std::string& user = "alice") {
    // The clock reads the fixture's `now` each time it is asked, so a test can move time forward
    // under a service that is already open.
    return std::make_unique<LocalGameServices>(data, log, LocalGameServicesOptions{user, [this] { return now; }});
  }
  static bool Score(LocalGameServices& s, std::int64_t score) {
    return Outcome([&](auto done) { s.ReportScore(score, kBoard, done); });
  }
  static bool Progress(LocalGameServices& s, double progress, const std::string& id = kEasy) {
    return Outcome([&](auto done) { s.ReportProgress(id, progress, done); });
  }
  static bool Steps(LocalGameServices& s, int steps) {
    return Outcome([&](auto done) { s.IncrementAchievement(kEasy, steps, done); });
  }
  // Turns a callback into a return value. The callback writes to locals of this function, so it
  // relies on the service answering before the call returns; a missing or repeated answer fails
  // the count.
  template <class F>
  static bool Outcome(F call) {
    int calls = 0;
    bool outcome = false;
    call([&](bool ok) {
      ++calls;
      outcome = ok;
    });
    EXPECT_EQ(calls, 1) << "the callback must come exactly once";
    return outcome;
  }
  // When there is no such row the test is marked as failed and an empty row comes back, so the
  // caller's checks can go on without indexing anything.
  AchievementRow Row(const LocalGameServices& s, const std::string& id = kEasy) const {
    for (const AchievementRow& r : s.AchievementRows()) {
      if (r.achievementId == id) return r;
    }
    ADD_FAILURE() << "no row for " << id;
    return {};
  }
  fs::path file() const { return data / LocalGameServices::kFileName; }
  // Lists every name in the folder, so side files left behind by a save show up. The folder must
  // already exist, or the iterator throws.
  std::set<std::string> FilesInData() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(data)) names.insert(e.path().filename().string());
    return names;
  }

  std::chrono::system_clock::time_point now{std::chrono::seconds{1746093600}};  // 2025-05-01T10:00:00Z
  std::ostringstream logText;
  Log log{logText};
  TempFolder folder;
  // Only the outer folder exists at the start, so the first save has to create this one. The
  // services take the path when they are made, so a test that changes it must do so before opening
  // one.
  fs::path data = folder / "data";
};

TEST_F(LocalServiceTest, SignInIsTheComputersAccountWithAStableIdAndIsRecorded) {
  auto s = Unopened("alice");
  // Starts as true so that the false checked below can only have come from the callback.
  bool outcome = true;
  s->AuthenticateLocalPlayer([&](bool ok) { outcome = ok; });
  EXPECT_FALSE(outcome) << "signing in before the service is initialised";
  EXPECT_EQ(s->LocalUserName(), "");

  s = Open("alice");
  EXPECT_EQ(s->LocalUserName(), "alice");
  EXPECT_EQ(s->LocalUserId(), LocalUserIdFor("alice"));
  EXPECT_NE(LocalUserIdFor("alice"), LocalUserIdFor("bob"));
  EXPECT_FALSE(s->LocalUserUnderage());
  // Read from the file and not from the service: signing in is itself a change that gets saved,
  // with the fixture's clock as its time.
  auto saved = RecordFromText(ReadFile(file()));
  EXPECT_EQ(saved.players.at(LocalUserIdFor("alice")).name, "alice");
  EXPECT_EQ(saved.players.at(LocalUserIdFor("alice")).lastSignIn, "2025-05-01T10:00:00Z");
  EXPECT_TRUE(log.recent().empty());
}

TEST_F(LocalServiceTest, TheAccountNameComesFromUser) {
  const char* before = std::getenv("USER");
  // Copied before setenv, which may invalidate the pointer that getenv returned.
  const std::string saved = before ? before : "";
  setenv("USER", "rider7", 1);
  EXPECT_EQ(LocalAccountName(), "rider7");
  unsetenv("USER");
  EXPECT_FALSE(LocalAccountName().empty());  // the account database, or "player"
  // If the variable was not set before, the unsetenv above has already restored that state.
  if (before) setenv("USER", saved.c_str(), 1);
}

struct Post {
  std::string player;
  std::int64_t score;
};
struct BoardCase {
  const char* name;
  std::vector<Post> posts;
  std::vector<LeaderboardRow> rows;  // as alice sees them
  friend void PrintTo(const BoardCase& c, std::ostream* out) { *out << c.name; }
};

class BestScoreTest : public LocalServiceTest, public ::testing::WithParamInterface<BoardCase> {};

// The order of the posts matters in the cases. Bob's 70 followed by 20 stays 70, and carol and
// alice share rank 2 with 50 each, carol listed first because she posted two minutes earlier.
TEST_P(BestScoreTest, KeepsEachPlayersBestScore) {
  for (const Post& p : GetParam().posts) {
    // A new service for each post means the earlier scores can only come from the file.
    auto s = Open(p.player);  // each post from a fresh start on the same folder
    EXPECT_TRUE(Score(*s, p.score)) << "a lower score is taken too, it just does not count";
    // Gives each post a time of its own, so that "first posted" is well defined for ties.
    now += std::chrono::minutes(1);
  }
  auto alice = Open("alice");
  EXPECT_EQ(alice->LeaderboardRows(kBoard), GetParam().rows);
  // An unknown board gives an empty list, not an error.
  EXPECT_TRUE(alice->LeaderboardRows("another board").empty());
  EXPECT_TRUE(log.recent().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BestScoreTest,
    ::testing::Values(BoardCase{"HigherReplaces", {{"alice", 10}, {"alice", 30}}, {{1, "alice", 30, true}}},
                      BoardCase{"LowerDoesNot", {{"alice", 30}, {"alice", 10}}, {{1, "alice", 30, true}}},
                      BoardCase{"ZeroIsAScore", {{"alice", 0}, {"alice", -5}}, {{1, "alice", 0, true}}},
                      BoardCase{"PlayersRankedTiesShareARankFirstPostedFirst",
                                {{"carol", 50}, {"bob", 70}, {"alice", 50}, {"bob", 20}},
                                {{1, "bob", 70, false}, {2, "carol", 50, false}, {2, "alice", 50, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalServiceTest, UnlockingTwiceKeepsItUnlockedSinceTheFirstTimeAndReportsSuccess) {
  auto s = Open();
  ASSERT_TRUE(Progress(*s, 100.0));
  const std::string afterFirst = ReadFile(file());
  // An hour later, a rewritten unlock time would read 11:00 and be caught below.
  now += std::chrono::hours(1);
  EXPECT_TRUE(Progress(*s, 100.0));
  AchievementRow row = Row(*s);
  EXPECT_TRUE(row.unlocked);
  EXPECT_EQ(row.progress, 100.0);
  EXPECT_EQ(row.unlockedAt, "2025-05-01T10:00:00Z");
  EXPECT_EQ(ReadFile(file()), afterFirst) << "nothing new, nothing written";
  // A report that changes nothing still answers true: true means accepted, not that the record
  // changed.
  EXPECT_TRUE(Progress(*s, 10.0)) << "lower progress after the unlock";
  EXPECT_TRUE(Row(*s).unlocked);
}

// The table runs in order on one service. 40 is kept, 20 does not lower it, 99.9 comes close
// without unlocking, and 250 is cut to 100, which unlocks.
TEST_F(LocalServiceTest, ProgressBelowAHundredDoesNotUnlockAndNeverGoesBack) {
  auto s = Open();
  const struct {
    double report;
    double progress;
    bool unlocked;
  } steps[] = {{40, 40, false}, {20, 40, false}, {99.9, 99.9, false}, {250, 100, true}};
  for (const auto& step : steps) {
    EXPECT_TRUE(Progress(*s, step.report));
    EXPECT_EQ(Row(*s).progress, step.progress) << step.report;
    EXPECT_EQ(Row(*s).unlocked, step.unlocked) << step.report;
  }
  // A progress that is not a number and an empty id are both refused, and neither may leave a row
  // behind, so the count stays at the one achievement used above.
  EXPECT_FALSE(Progress(*s, std::nan(""), "CgkI7rider0003rock"));
  EXPECT_FALSE(Progress(*s, 100, ""));
  EXPECT_EQ(s->AchievementRows().size(), 1u);
}

TEST_F(LocalServiceTest, IncrementsAddStepsWithoutUnlocking) {
  auto s = Open();
  EXPECT_TRUE(Steps(*s, 3));
  EXPECT_TRUE(Steps(*s, 2));
  // Only positive steps are accepted. A refused count leaves the total alone: 3 + 2 stays 5.
  EXPECT_FALSE(Steps(*s, 0));
  EXPECT_FALSE(Steps(*s, -4));
  EXPECT_EQ(Row(*s).steps, 5);
  EXPECT_FALSE(Row(*s).unlocked);
}

// The service is initialised but nobody has signed in. Each report still calls back, with false,
// and not even an empty file is written.
TEST_F(LocalServiceTest, NothingIsRecordedWhileSignedOut) {
  auto s = Unopened();
  s->Initialise(s->DefaultConfiguration());
  EXPECT_FALSE(Score(*s, 10));
  EXPECT_FALSE(Progress(*s, 100));
  EXPECT_FALSE(Steps(*s, 1));
  EXPECT_TRUE(s->AchievementRows().empty());
  EXPECT_FALSE(fs::exists(file()));
}

TEST_F(LocalServiceTest, RecordsSurviveReopening) {
  auto first = Open();
  ASSERT_TRUE(Score(*first, 120));
  ASSERT_TRUE(Progress(*first, 100));
  ASSERT_TRUE(Progress(*first, 40, "CgkI7rider0003rock"));
  ASSERT_TRUE(Steps(*first, 3));
  // A copy, because the service it comes from is destroyed on the next line. From then on the file
  // is the only source for the second service.
  const LocalServicesRecord kept = first->record();
  first.reset();

  auto again = Open();
  EXPECT_EQ(again->record(), kept);
  EXPECT_EQ(again->LeaderboardRows(kBoard), (std::vector<LeaderboardRow>{{1, "alice", 120, true}}));
  ASSERT_EQ(again->AchievementRows().size(), 2u);
  EXPECT_TRUE(Row(*again).unlocked);
  // Progress and steps were reported separately for the same achievement and share one row, which
  // is why there are two rows and not three.
  EXPECT_EQ(Row(*again).steps, 3);
  EXPECT_EQ(Row(*again, "CgkI7rider0003rock").progress, 40);
}

// Every round raises both the score and the progress, so each call really writes; the last one
// reaches 100 and unlocks. After each round the file must hold the service's whole record, not
// just the latest change.
TEST_F(LocalServiceTest, SavesReplaceTheWholeFileAndLeaveNoSideFiles) {
  auto s = Open();
  for (int i = 1; i <= 20; ++i) {
    ASSERT_TRUE(Score(*s, i * 10));
    ASSERT_TRUE(Progress(*s, i * 5.0));
    EXPECT_EQ(FilesInData(), std::set<std::string>{LocalGameServices::kFileName});
    EXPECT_EQ(RecordFromText(ReadFile(file())), s->record());
  }
}

TEST_F(LocalServiceTest, ASaveThatFailsHalfWayLeavesTheSavedFileAsItWas) {
  auto s = Open();
  ASSERT_TRUE(Score(*s, 10));
  const std::string saved = ReadFile(file());
  // The side file's place is taken, so the new text cannot be written.
  fs::path side = file();
  // This must match the name the service gives its side file, process id included. If that naming
  // changes, the save below will succeed and this test will fail.
  side += ".tmp-" + std::to_string(getpid());
  // A folder with something in it cannot be opened for writing, nor cleared away by a plain
  // remove.
  fs::create_directories(side / "blocker");
  EXPECT_FALSE(Score(*s, 20));
  EXPECT_EQ(ReadFile(file()), saved);
  // The score in memory goes back to 10 too, so the service never shows a result that is not in
  // the file.
  EXPECT_EQ(s->LeaderboardRows(kBoard)[0].score, 10);
  ASSERT_EQ(log.recent().size(), 1u) << logText.str();
  fs::remove_all(side);
  // One failed save does not switch saving off: once the obstacle is gone the same score is
  // accepted.
  EXPECT_TRUE(Score(*s, 20)) << "the next save works again";
  EXPECT_EQ(RecordFromText(ReadFile(file())).leaderboards.at(kBoard).at(LocalUserIdFor("alice")).score, 20);
}

TEST_F(LocalServiceTest, AChangeThatCannotBeSavedIsNotKeptAndIsReportedOnce) {
  test::TempFolder other;
  // The parent is an ordinary file, so no folder can be created beneath it.
  data = other.Write("not-a-folder", "x") / "data";  // a folder that can never be made
  auto s = Open();
  EXPECT_TRUE(s->signedIn()) << "signing in is local";
  EXPECT_FALSE(Score(*s, 50));
  EXPECT_FALSE(Progress(*s, 100));
  EXPECT_TRUE(s->LeaderboardRows(kBoard).empty());
  EXPECT_TRUE(s->AchievementRows().empty());
  // The failed saves before this share one log line, so a full or read-only disk does not flood
  // the log.
  ASSERT_EQ(log.recent().size(), 1u) << logText.str();
  EXPECT_NE(log.recent()[0].find(file().string() + ": cannot be saved ("), std::string::npos) << log.recent()[0];
}

// `text` is written to the file as it stands, and `reason` needs to appear only somewhere in the
// logged line.
struct DamagedCase {
  const char* name;
  std::string text;
  const char* reason;  // part of the logged line
  friend void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }
};

class DamagedFileTest : public LocalServiceTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFileTest, IsKeptAsideReportedOnceAndTheServiceStartsAfresh) {
  fs::create_directories(data);
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before the service reads it.
  std::ofstream(file(), std::ios::binary) << GetParam().text;

  auto s = Open();
  ASSERT_EQ(log.recent().size(), 1u) << logText.str();
  const std::string& line = log.recent()[0];
  EXPECT_TRUE(line.starts_with(file().string() + ": damaged (")) << line;
  EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;
  EXPECT_NE(line.find("kept aside as games_services.json.damaged"), std::string::npos) << line;
  // The copy must match byte for byte, so nothing the player had is lost when the service starts
  // afresh.
  EXPECT_EQ(ReadFile(data / "games_services.json.damaged"), GetParam().text);

  EXPECT_TRUE(s->LeaderboardRows(kBoard).empty());
  EXPECT_TRUE(Score(*s, 7));
  // Reads the file twice more, once in the same service and once in a new one. It now holds a good
  // record, so no second report may follow and the score of 7 must survive.
  s->Initialise(s->DefaultConfiguration());
  Open();
  EXPECT_EQ(log.recent().size(), 1u) << logText.str();
  EXPECT_EQ(RecordFromText(ReadFile(file())).leaderboards.at(kBoard).at(LocalUserIdFor("alice")).score, 7);
}

// A complete, valid record that the CutShort case halves, so that case fails only because the end
// is missing.
const std::string kGood =
    R"({"format": 1, "players": {}, "leaderboards": {"b": {"u": {"name": "x", "score": 3, "posted": "t"}}}})";

// The cases fail at different depths: text that is not JSON, JSON that is not an object, a format
// number other than 1, a score given as text, and a progress of 140 where 100 is the limit. For a
// bad value the reason includes the path to it.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFileTest,
    ::testing::Values(
        DamagedCase{"Empty", "", "parse error"}, DamagedCase{"NotJson", "\x01\x02garbage", "parse error"},
        DamagedCase{"CutShort", kGood.substr(0, kGood.size() / 2), "parse error"},
        DamagedCase{
            "WrongKind",
            R"({"format": 1, "players": {}, "leaderboards": {"b": {"u": {"name": "x", "score": "3", "posted": "t"}}}})",
            "leaderboards.\"b\".\"u\".score: not a whole number"},
        DamagedCase{"OutOfRange",
                    R"({"format": 1, "leaderboards": {}, "players": {"u": {"name": "x", "last_sign_in": "t",
                                      "achievements": {"a": {"progress": 140, "steps": 0, "unlocked": null}}}}})",
                    "progress: not from 0 to 100"},
        DamagedCase{"AnotherFormat", R"({"format": 2, "players": {}, "leaderboards": {}})", "format: not 1"},
        DamagedCase{"NotAnObject", "[1, 2]", "not a JSON object"}),
    [](const auto& info) { return std::string(info.param.name); });

// With the usual name taken, the next damaged file gets the suffix -2, so both copies remain.
TEST_F(LocalServiceTest, AnEarlierDamagedCopyIsNeverReplaced) {
  fs::create_directories(data);
  std::ofstream(data / "games_services.json.damaged") << "first";
  std::ofstream(file()) << "second";
  auto s = Open();
  EXPECT_EQ(ReadFile(data / "games_services.json.damaged"), "first");
  EXPECT_EQ(ReadFile(data / "games_services.json.damaged-2"), "second");
}

// Unlike a damaged file, one that cannot be read is not moved aside. Its content is unknown, so
// the service refuses to save over it: the score answers false and the single log line gives the
// reason.
TEST_F(LocalServiceTest, AFileThatCannotBeReadIsLeftAloneAndNothingIsSaved) {
  fs::create_directories(file());  // a folder where the file should be
  auto s = Open();
  EXPECT_FALSE(Score(*s, 5));
  ASSERT_EQ(log.recent().size(), 1u) << logText.str();
  EXPECT_NE(log.recent()[0].find("cannot be read (it is a folder)"), std::string::npos) << log.recent()[0];
  EXPECT_TRUE(fs::is_directory(file()));
}

// One screen is open at a time: asking for the achievements replaces the leaderboard without a
// close in between.
TEST_F(LocalServiceTest, ScreensAreOpenedAndClosed) {
  auto s = Open();
  EXPECT_EQ(s->screen(), ServiceScreen::None);
  s->ShowLeaderboardUI(kBoard);
  EXPECT_EQ(s->screen(), ServiceScreen::Leaderboard);
  EXPECT_EQ(s->screenLeaderboardId(), kBoard);
  s->ShowAchievementsUI();
  EXPECT_EQ(s->screen(), ServiceScreen::Achievements);
  s->CloseScreen();
  EXPECT_EQ(s->screen(), ServiceScreen::None);
}

}  // namespace
}  // namespace tr
