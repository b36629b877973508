// The course clock and the ride's outcome, run headless through the game on the run
// fixture (tests/fixtures/run: menu at 0, five identical courses at 1..5).
//
// Timing with --frame-dt 0.02: the timer is created in frame 0, its ticks come in frames
// 50, 100, ... (tick k in frame 50k), and a dump at the start of frame f shows the state
// left by frame f-1. So the read-out after tick k is seen from frame 50k+2 on.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "menus/game_services_ids.h"
#include "run_game.h"
#include "scenario_dumps.h"

namespace tr::test {
namespace {

// Extends ScenarioScript by passing itself as the template argument, so At hands back a Script&
// and the two helpers here chain freely with it. Each helper only appends a frame 0 command;
// nothing runs until RideCourse writes str() to a file and starts the game.
class Script : public ScenarioScript<Script> {
 public:
  // A Timer value as the scene would give it (frame 0 acts before the timer is created).
  Script& Tune(const std::string& field, const std::string& value) {
    // Frame 0 matters: the timer must find the value at its creation. A later write would miss the
    // start-time arithmetic done there.
    return At(0, "set Timer/Timer " + field + " " + value);
  }
  // Written as a float preference before the timer reads it. 0.5 is the neutral choice: it adds no
  // start time and grants no bought seconds, so a ride begins at the scene's plain 1:00. A ride
  // with no stored value does not start neutral, as the difficulty test below shows.
  Script& Difficulty(const std::string& w) { return At(0, "pref float wybortrudnosci " + w); }
};

// Joins the dumps, looked up by frame and name, with the process result they came from. A lookup
// only finds what the script dumped at exactly that frame, so each expectation needs its matching
// dump line.
struct Ride : DumpIndex {
  GameRun run;
  nlohmann::json gamesService;  // the local games service's file after the run; null if none

  nlohmann::json Timer(long frame, const std::string& field) const { return Field(frame, "Timer/Timer", field); }
};

// Runs one scripted ride on the fixture courses and gathers its results. Everything is read before
// returning, because the temporary folder is local to this function. The exit code is not checked
// here, so each test asserts it first, before trusting any dump.
Ride RideCourse(int scene, const Script& script) {
  TempFolder folder;
  auto file = folder.Write("ride.scenario", script.str());
  Ride r;
  // At 0.02 s a frame, 50 frames make one second; the frame numbers in these tests rest on that. A
  // wait of 3 s, for example, is 150 frames.
  r.run = RunGame({"--headless", "--flow", FixturePath("run/list.json").string(), "--scene", std::to_string(scene),
                   "--data-dir", (folder / "data").string(), "--frame-dt", "0.02", "--script", file.string()});
  r.Index(r.run);
  const auto services = folder / "data" / "games_services.json";
  // Without the file the field keeps the null it was constructed with, which Achievements reads as
  // no unlocks.
  if (std::filesystem::exists(services)) r.gamesService = nlohmann::json::parse(ReadFile(services));
  return r;
}

// The clock starts at 60 s, so tick 60 in frame 3000 ends it. The later waits count from there: 3
// s gives frame 3150 and 11 s gives frame 3550, and the dumps at 3145/3155 and 3545/3555 sit five
// frames either side.
TEST(RunTimer, ClockCountsDownFromOneMinuteAndTheLossComesOnTheTickToZero) {
  Script s;
  s.Difficulty("0.5");
  for (const char* o :
       {"gameOver", "endoftime", "youWin", "check", "pausePanel", "yourstats", "MonetyAnim", "GuideArrow"})
    s.At(2, std::string("dump object ") + o);
  // Frame 75 lies between ticks 1 and 2, and 125 between ticks 2 and 3. The dump at 3000 is taken
  // before that frame's tick, so it still shows 0:01, while 3002 shows the result.
  for (long f : {2, 75, 125, 2975, 3000, 3002, 3500}) s.At(f, "dump text TimerText");
  for (long f : {3000, 3002}) s.At(f, "dump object gameOver").At(f, "dump object endoftime");
  s.At(3002, "dump field Timer/AudioSource lastOneShot");
  for (long f : {3145, 3155}) s.At(f, "dump object yourstats");
  for (long f : {3545, 3555}) s.At(f, "dump scene");
  Ride r = RideCourse(1, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  // The first Refresh hides the panels; the checkpoint notice and the arrow stay.
  for (const char* o : {"gameOver", "endoftime", "youWin", "pausePanel", "yourstats", "MonetyAnim"})
    EXPECT_FALSE(r.Active(2, o)) << o;
  EXPECT_TRUE(r.Active(2, "check"));
  EXPECT_TRUE(r.Active(2, "GuideArrow")) << "only a city course hides the arrow";

  EXPECT_EQ(r.Text(2, "TimerText"), "1:00");
  EXPECT_EQ(r.Text(75, "TimerText"), "0:59");
  EXPECT_EQ(r.Text(125, "TimerText"), "0:58");
  EXPECT_EQ(r.Text(2975, "TimerText"), "0:01");
  EXPECT_EQ(r.Text(3000, "TimerText"), "0:01");
  EXPECT_FALSE(r.Active(3000, "gameOver"));

  // Tick 60 (frame 3000) takes 0:01 to 0:00: the loss.
  EXPECT_EQ(r.Text(3002, "TimerText"), "0:00");
  EXPECT_TRUE(r.Active(3002, "gameOver"));
  EXPECT_TRUE(r.Active(3002, "endoftime"));
  nlohmann::json sound = r.Field(3002, "Timer/AudioSource", "lastOneShot");
  EXPECT_EQ(sound.value("clip", ""), "game-over");
  EXPECT_NEAR(sound.value("volumeScale", 0.0), 0.7, 1e-6);
  EXPECT_EQ(r.Text(3500, "TimerText"), "0:00") << "the clock stopped";

  // Statistics 3 s after the end-of-time panel, the main menu 11 s after the loss.
  EXPECT_FALSE(r.Active(3145, "yourstats"));
  EXPECT_TRUE(r.Active(3155, "yourstats"));
  EXPECT_EQ(r.SceneIndex(3545), 1);
  EXPECT_EQ(r.SceneIndex(3555), 0);
  EXPECT_EQ(r.SceneName(3555), "menu");
}

TEST(RunTimer, CheckpointsCreditMinutesAndPayTwoSecondsLaterIntoBothBalances) {
  Script s;
  // Different starting amounts keep the two balances apart: a reward of 10 must give 15 in one and
  // 17 in the other, so writing one over the other would show.
  s.Difficulty("0.5").At(0, "pref int Coins 5").At(0, "pref int Coinpoints 7");
  // Switching a checkpoint object off is how a script passes it. Frame 60 is noticed by tick 2
  // (frame 100) and paid 100 frames later, at 200; frame 310 is noticed by tick 7 (frame 350) and
  // paid at 450. The preference dumps at 199/202 and 449/452 bracket the two payments.
  s.At(60, "activate checkpoint1 0").At(310, "activate checkpoint2 0");
  for (long f : {2, 102, 210, 352})
    s.At(f, "dump text Cointext").At(f, "dump text CzekpointText").At(f, "dump text TimerText");
  s.At(102, "dump object MonetyAnim").At(102, "dump field Timer/AudioSource lastOneShot");
  for (long f : {199, 202, 449, 452}) s.At(f, "dump prefs");
  Ride r = RideCourse(1, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  EXPECT_EQ(r.Text(2, "Cointext"), "5");
  EXPECT_EQ(r.Text(2, "CzekpointText"), "0/3");

  // Tick 2 sees checkpoint1 off: 0:58 plus 2 credited minutes, and the reward starts.
  EXPECT_EQ(r.Text(102, "TimerText"), "2:58");
  EXPECT_EQ(r.Text(102, "CzekpointText"), "1/3");
  EXPECT_TRUE(r.Active(102, "MonetyAnim"));
  EXPECT_EQ(r.Field(102, "Timer/AudioSource", "lastOneShot").value("clip", ""), "coin");

  EXPECT_EQ(r.Pref(199, "Coins"), 5);
  EXPECT_EQ(r.Pref(202, "Coins"), 15);
  EXPECT_EQ(r.Pref(202, "Coinpoints"), 17);
  EXPECT_EQ(r.Text(210, "Cointext"), "15");

  // The second checkpoint credits its minutes on top of the first one's.
  EXPECT_EQ(r.Text(352, "TimerText"), "4:53");
  EXPECT_EQ(r.Text(352, "CzekpointText"), "2/3");
  EXPECT_EQ(r.Pref(449, "Coins"), 15);
  EXPECT_EQ(r.Pref(452, "Coins"), 25);
  EXPECT_EQ(r.Pref(452, "Coinpoints"), 27);
}

// Both objects go off between ticks 1 and 2, so a single tick has to handle them together. The
// clock reads 0:58 plus 2 and 2 minutes, and the balances, starting from an empty store, reach 10
// + 10.
TEST(RunTimer, TwoCheckpointsInTheSameSecondArePaidOneRewardEach) {
  Script s;
  s.Difficulty("0.5").At(60, "activate checkpoint1 0").At(60, "activate checkpoint2 0");
  s.At(102, "dump text TimerText").At(102, "dump text CzekpointText");
  // Frame 400 is well past the payment at 200, so a reward paid twice or a further coin sound
  // would already be visible.
  s.At(400, "dump prefs")
      .At(400, "dump field Timer/AudioSource oneShotCount")
      .At(400, "dump field Timer/Timer Blokadacheck");
  Ride r = RideCourse(1, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  EXPECT_EQ(r.Text(102, "TimerText"), "4:58") << "both checkpoints credit their minutes";
  EXPECT_EQ(r.Text(102, "CzekpointText"), "2/3");
  EXPECT_EQ(r.Pref(400, "Coins"), 20);
  EXPECT_EQ(r.Pref(400, "Coinpoints"), 20);
  EXPECT_EQ(r.Field(400, "Timer/AudioSource", "oneShotCount"), 2) << "a reward sequence and a coin sound each";
  EXPECT_EQ(r.Timer(400, "Blokadacheck"), 2);
}

// A rider who misses the first checkpoint and passes the later ones: each checkpoint
// counts once and pays once, the clock credits only what was passed, and the first
// checkpoint passed late still counts, pays and (with the other two) wins.
TEST(RunTimer, CheckpointsPassedOutOfOrderCountOncePayOnceAndStillWin) {
  Script s;
  s.Difficulty("0.5").At(60, "activate checkpoint2 0").At(60, "activate checkpoint3 0");
  // One dump after each of several ticks: a checkpoint that stays off must not be counted again on
  // the next tick, so the text has to remain 2/3 throughout.
  for (long f : {102, 202, 302, 402}) s.At(f, "dump text CzekpointText").At(f, "dump text TimerText");
  s.At(402, "dump field Timer/Timer Zaliczone").At(402, "dump prefs");
  // Frame 420 falls between ticks 8 and 9, so the win comes in frame 450 and the dumps at 452 see
  // it.
  s.At(420, "activate checkpoint1 0");
  s.At(452, "dump text CzekpointText").At(452, "dump prefs").At(452, "dump object youWin");
  Ride r = RideCourse(1, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  for (long f : {102, 202, 302, 402}) EXPECT_EQ(r.Text(f, "CzekpointText"), "2/3") << "frame " << f;
  EXPECT_EQ(r.Timer(402, "Zaliczone"), 2);
  // The second checkpoint's minutes on this tick's clock; the third credits none.
  EXPECT_EQ(r.Text(102, "TimerText"), "2:58");
  // Six more ticks take 58 to 52 seconds while the minutes stay at 2, so the credit was given
  // once.
  EXPECT_EQ(r.Text(402, "TimerText"), "2:52");
  EXPECT_EQ(r.Pref(402, "Coins"), 20) << "the two checkpoints passed, paid once each";
  EXPECT_EQ(r.Pref(402, "Coinpoints"), 20);

  EXPECT_EQ(r.Text(452, "CzekpointText"), "3/3");
  EXPECT_TRUE(r.Active(452, "youWin"));
  // The third reward of 10 would be due 2 s after tick 9, but the win has stopped time by then,
  // hence 120 and not 130.
  EXPECT_EQ(r.Pref(452, "Coins"), 20 + 100) << "the win; the last checkpoint's reward waits on frozen time";
}

// The same on course 1 itself, passed by progress: checkpoints 2 and 3 go by distance
// while checkpoint 1 is a gate the rider missed.
TEST(RunTimer, OnCourseOneProgressPastTheGateCountsTwoOfThree) {
  // RideCourse always plays the fixture's course list, so this test starts the game itself without
  // --flow. It passes no --frame-dt either, so the 50-frames-a-tick arithmetic used elsewhere
  // should not be applied to its frame numbers.
  TempFolder folder;
  Script s;
  // A progress of 1000 is far enough to pass checkpoints 2 and 3 at once, while checkpoint1 stays
  // active because distance does not switch it off.
  s.At(5, "set Player/WaypointProgressTracker progressDistance 1000");
  for (long f : {62, 121, 182, 302, 602}) s.At(f, "dump text CzekpointText");
  s.At(602, "dump prefs").At(602, "dump object checkpoint1");
  auto file = folder.Write("ride.scenario", s.str());
  GameRun run =
      RunGame({"--headless", "--scene", "1", "--data-dir", (folder / "data").string(), "--script", file.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  DumpIndex d;
  d.Index(run);
  EXPECT_TRUE(d.Active(602, "checkpoint1")) << "the gate was never ridden through";
  for (long f : {62, 121, 182, 302, 602}) EXPECT_EQ(d.Text(f, "CzekpointText"), "2/3") << "frame " << f;
  // Each checkpoint pays 15 on this course, against 10 on the fixture, and the two passed are paid
  // once each.
  EXPECT_EQ(d.Pref(602, "Coins"), 2 * 15);
}

// Checkpoints 3 s apart, so each of the first two rewards is paid before the next tick.
Script ThreeCheckpoints() {
  Script s;
  // Traced through the ticks: frame 60 is seen by tick 2 (100) and paid at 200, frame 210 by tick
  // 5 (250) and paid at 350, frame 360 by tick 8 (400). So a ride built on this script wins in
  // frame 400 with 20 coins already paid. Tests that add commands count from that frame.
  s.Difficulty("0.5")
      .At(60, "activate checkpoint1 0")
      .At(210, "activate checkpoint2 0")
      .At(360, "activate checkpoint3 0");
  return s;
}

TEST(RunTimer, TheThirdCheckpointWinsPaysTheCourseRewardAndFreezesTime) {
  Script s = ThreeCheckpoints();
  // Dropper's height serves as the probe for running time. The pair 395/399 must differ before the
  // win and the pair 402/600 must match after it.
  for (long f : {395, 399, 402, 600}) s.At(f, "dump object Dropper");
  for (long f : {399, 402}) {
    for (const char* o : {"youWin", "check", "gameOver", "MonetyAnim"}) s.At(f, std::string("dump object ") + o);
  }
  for (long f : {402, 600}) s.At(f, "dump text TimerText").At(f, "dump text CzekpointText").At(f, "dump prefs");
  Ride r = RideCourse(1, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  EXPECT_FALSE(r.Active(399, "youWin"));
  EXPECT_TRUE(r.Active(399, "check"));
  EXPECT_NE(r.Height(395, "Dropper"), r.Height(399, "Dropper")) << "time runs before the win";

  EXPECT_TRUE(r.Active(402, "youWin"));
  EXPECT_FALSE(r.Active(402, "check"));
  EXPECT_FALSE(r.Active(402, "gameOver"));
  EXPECT_EQ(r.Text(402, "CzekpointText"), "3/3");
  // Eight ticks leave 52 seconds and the first two checkpoints give 4 minutes; the third adds
  // none.
  EXPECT_EQ(r.Text(402, "TimerText"), "4:52");
  EXPECT_EQ(r.Pref(402, "Coins"), 10 + 10 + 100);
  EXPECT_EQ(r.Pref(402, "Coinpoints"), 10 + 10 + 100);
  // The third checkpoint's reward starts (coins shown) but its wait never ends.
  EXPECT_TRUE(r.Active(402, "MonetyAnim"));

  EXPECT_EQ(r.Height(402, "Dropper"), r.Height(600, "Dropper")) << "time scale 0";
  EXPECT_EQ(r.Text(600, "TimerText"), "4:52");
  EXPECT_EQ(r.Pref(600, "Coins"), 120);
}

// The win at frame 400 froze time, and continuing at 460 lets it run until the next tick about 50
// frames later, near 510. Heights therefore differ between 470 and 480 and match between 520 and
// 600. The third checkpoint's reward needs 100 frames of running time and gets only about half, so
// the total is 120 + 100, without another 10.
TEST(RunTimer, ResumingTimeAfterAWinFreezesItAgainAndPaysTheRewardAgain) {
  Script s = ThreeCheckpoints();
  s.At(450, "press PauseButton").At(460, "press ContinueButton");
  for (long f : {470, 480, 520, 600}) s.At(f, "dump object Dropper");
  s.At(600, "dump prefs").At(600, "dump object youWin");
  Ride r = RideCourse(1, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  EXPECT_NE(r.Height(470, "Dropper"), r.Height(480, "Dropper")) << "continue resumed time";
  EXPECT_EQ(r.Height(520, "Dropper"), r.Height(600, "Dropper")) << "the next tick froze it again";
  EXPECT_TRUE(r.Active(600, "youWin"));
  // The next winning tick pays Wygrana (100) a second time, into both balances.
  EXPECT_EQ(r.Pref(600, "Coins"), 220);
  EXPECT_EQ(r.Pref(600, "Coinpoints"), 220);
}

// Achievement id -> progress, over every player of the local games service's file.
std::map<std::string, double> Achievements(const nlohmann::json& file) {
  // Players are merged into one map, so if two held the same achievement the later one's progress
  // would stand. The null check comes first so that a run which left no file yields an empty map.
  std::map<std::string, double> out;
  if (file.is_null()) return out;
  for (const auto& [id, player] : file["players"].items()) {
    for (const auto& [achievement, a] : player["achievements"].items()) out[achievement] = a["progress"].get<double>();
  }
  return out;
}

TEST(RunTimer, AWinUnlocksTheAchievementOfItsSceneIndexAndNoneForTheFifthCourse) {
  const GameServicesIds ids;
  const std::pair<int, std::string> cases[] = {{1, ids.achievement_easy_trail},
                                               {2, ids.achievement_green_valley},
                                               {3, ids.achievement_rocky_moountain},
                                               {4, ids.achievement_hill_city},
                                               {5, ""}};
  // Each course gets its own ride and data folder, so an unlock from one case cannot leak into the
  // next.
  for (const auto& [scene, id] : cases) {
    SCOPED_TRACE("scene " + std::to_string(scene));
    Script s = ThreeCheckpoints();
    s.At(410, "dump prefs");
    Ride r = RideCourse(scene, s);
    ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
    EXPECT_EQ(r.Pref(410, "Coins"), 120);
    // Checked for the fifth course too: without it, an empty result there could merely mean that
    // the service was never reached.
    ASSERT_FALSE(r.gamesService.is_null()) << "the course signed in to the games service";
    std::map<std::string, double> expected;
    if (!id.empty()) expected[id] = 100.0;
    // Whole maps are compared, so an extra unlock fails just as a missing one does. For the fifth
    // course the expected map is empty.
    EXPECT_EQ(Achievements(r.gamesService), expected);
  }
}

TEST(RunTimer, WithoutAGamesServiceTheWinningTickStillCompletes) {
  Script s = ThreeCheckpoints();
  // Switched off in frame 0, before the timer is created, so the course has no service from the
  // start. The winning tick must still show the panel, pay, update the count and start the last
  // reward.
  s.At(0, "activate GamesService 0");
  s.At(402, "dump text CzekpointText")
      .At(402, "dump object youWin")
      .At(402, "dump object MonetyAnim")
      .At(402, "dump prefs");
  Ride r = RideCourse(1, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  EXPECT_TRUE(r.Active(402, "youWin"));
  EXPECT_EQ(r.Pref(402, "Coins"), 120);
  EXPECT_EQ(r.Text(402, "CzekpointText"), "3/3");
  EXPECT_TRUE(r.Active(402, "MonetyAnim")) << "the third checkpoint's reward still started";
  EXPECT_TRUE(Achievements(r.gamesService).empty());
  // The unlock may fail, but not silently: its id has to appear in the error output.
  EXPECT_NE(r.run.err.find(GameServicesIds{}.achievement_easy_trail), std::string::npos)
      << "the lost unlock is logged: " << r.run.err;
}

TEST(RunTimer, DifficultyBandsAddStartTimeOnceAndOnlyTheMiddleBandGrantsBoughtTime) {
  struct Case {
    std::optional<std::string> w;  // stored "wybortrudnosci"; none: never written
    float minutes, seconds;
    const char* firstSecond;  // the read-out keeps the scene's minutes until the first tick
    const char* afterTick;
  };
  // Scene: 1:00; easy +1:30, normal +2:15; 20 bought seconds.
  const Case cases[] = {
      {"1", 2, 30, "1:30", "2:29"},   {"0.6", 2, 30, "1:30", "2:29"},        {"0.5", 1, 0, "1:00", "0:59"},
      {"0.4", 2, 50, "1:50", "2:49"}, {std::nullopt, 2, 50, "1:50", "2:49"}, {"-0.5", 1, 0, "1:00", "0:59"},
      {"-1", 3, 15, "1:15", "3:14"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("wybortrudnosci " + c.w.value_or("absent"));
    Script s;
    s.Tune("easyMinutes", "1").Tune("easySeconds", "30").Tune("normalMinutes", "2").Tune("normalSeconds", "15");
    s.At(0, "pref int FreeTime 20");
    // The absent case must leave the key unwritten, as a stored 0 would not test the default.
    if (c.w) s.Difficulty(*c.w);
    s.At(2, "dump field Timer/Timer Minutes")
        .At(2, "dump field Timer/Timer Seconds")
        .At(2, "dump field Timer/Timer FreeTime");
    s.At(2, "dump text TimerText").At(2, "dump prefs").At(52, "dump text TimerText");
    Ride r = RideCourse(1, s);
    ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
    EXPECT_EQ(r.Timer(2, "Minutes"), c.minutes);
    EXPECT_EQ(r.Timer(2, "Seconds"), c.seconds);
    EXPECT_EQ(r.Text(2, "TimerText"), c.firstSecond);
    EXPECT_EQ(r.Text(52, "TimerText"), c.afterTick);
    // The timer's own field keeps the 20 whichever band applies, while the stored preference is
    // cleared in every case, including those that grant none of it.
    EXPECT_EQ(r.Timer(2, "FreeTime"), 20);
    EXPECT_EQ(r.Pref(2, "FreeTime"), 0) << "bought time is for one ride only";
    EXPECT_EQ(r.Pref(2, "wybortrudnosci"), c.w ? std::stod(*c.w) : 0.0);
  }
}

TEST(RunTimer, BonusGainsSixSecondsPerSecondAndSecondsAreNeverFoldedIntoMinutes) {
  Script s;
  // With the bonus on, 68 becomes 75 at creation, then each tick nets 6: 81 after tick 1 and 75 +
  // 60 = 135 after tick 10. Switched off at 510, it no longer counts at tick 11, which takes one
  // second away.
  s.Difficulty("0.5").Tune("Minutes", "2").Tune("Seconds", "68").At(0, "activate bonus 1");
  s.At(510, "activate bonus 0");
  for (long f : {2, 52, 502, 552}) s.At(f, "dump text TimerText");
  Ride r = RideCourse(1, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  EXPECT_EQ(r.Text(2, "TimerText"), "2:75") << "the creation Refresh adds the first 7 s";
  EXPECT_EQ(r.Text(52, "TimerText"), "2:81");
  // 135 seconds stay beside the 2 minutes; carrying them over would have shown 4:15.
  EXPECT_EQ(r.Text(502, "TimerText"), "2:135");
  EXPECT_EQ(r.Text(552, "TimerText"), "2:134") << "without the bonus the clock counts down again";
}

TEST(RunTimer, TheCityCourseClockStandsStillAndNeverLoses) {
  Script s;
  s.Difficulty("0.5").Tune("Miasto", "true");
  s.At(2, "dump object GuideArrow").At(52, "dump text TimerText");
  // Frame 3600 is later than both the loss at 3000 and the return to the menu at 3550 that an
  // ordinary 1:00 course would reach, so still being in scene 1 shows that no loss was started.
  s.At(3600, "dump text TimerText")
      .At(3600, "dump object gameOver")
      .At(3600, "dump object endoftime")
      .At(3600, "dump scene");
  Ride r = RideCourse(1, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  EXPECT_FALSE(r.Active(2, "GuideArrow"));
  // The first tick still rolls 1:00 over to 0:60; then the seconds stay.
  EXPECT_EQ(r.Text(52, "TimerText"), "0:60");
  EXPECT_EQ(r.Text(3600, "TimerText"), "0:60");
  EXPECT_FALSE(r.Active(3600, "gameOver"));
  EXPECT_FALSE(r.Active(3600, "endoftime"));
  EXPECT_EQ(r.SceneIndex(3600), 1);
}

TEST(RunTimer, PauseFreezesTheClockContinueResumesItAndTheCoinSlotCountsMeanwhile) {
  Script s;
  s.Difficulty("0.5").At(0, "pref float licznik 2");
  // Frame 75 is halfway from tick 1 to tick 2. The button goes down and up in consecutive frames
  // while time is stopped, which must count as a single coin: 2 becomes 3.
  s.At(75, "press PauseButton").At(150, "keydown \"joystick button 0\"").At(151, "keyup \"joystick button 0\"");
  // Half a second of the tick was left at the pause, so after resuming at 300 the next tick comes
  // near frame 325. The dump at 340 then shows 0:58, where 290 still had 0:59.
  s.At(300, "press ContinueButton");
  s.At(77, "dump object pausePanel").At(302, "dump object pausePanel");
  for (long f : {100, 290, 330, 340}) s.At(f, "dump object Dropper");
  for (long f : {290, 340}) s.At(f, "dump text TimerText");
  s.At(152, "dump field Timer/Timer licznik").At(152, "dump prefs").At(152, "dump field Timer/AudioSource lastOneShot");
  Ride r = RideCourse(1, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  EXPECT_TRUE(r.Active(77, "pausePanel"));
  EXPECT_EQ(r.Height(100, "Dropper"), r.Height(290, "Dropper"));
  EXPECT_EQ(r.Text(290, "TimerText"), "0:59");

  EXPECT_EQ(r.Timer(152, "licznik"), 3);
  // The stored value is checked beside the timer's field, so the coin has to be saved during the
  // pause and not only when time resumes.
  EXPECT_EQ(r.Pref(152, "licznik"), 3.0);
  nlohmann::json sound = r.Field(152, "Timer/AudioSource", "lastOneShot");
  EXPECT_EQ(sound.value("clip", ""), "coin");
  EXPECT_NEAR(sound.value("volumeScale", 0.0), 0.7, 1e-6);

  EXPECT_FALSE(r.Active(302, "pausePanel"));
  EXPECT_NE(r.Height(330, "Dropper"), r.Height(340, "Dropper"));
  EXPECT_EQ(r.Text(340, "TimerText"), "0:58");
}

TEST(RunTimer, RestartAndQuitLeaveThePausedCourseAndLetTimeRunAgain) {
  struct Case {
    const char* button;
    int course;
    int scene;
    const char* name;
  };
  // Courses 3 and 2 are used so that a restart which always opened course 1, or a quit that stayed
  // put, would give the wrong scene.
  for (const Case& c : {Case{"RestartButton", 3, 3, "course3"}, Case{"QuitButton", 2, 0, "menu"}}) {
    SCOPED_TRACE(c.button);
    Script s;
    s.Difficulty("0.5").At(60, "press PauseButton").At(70, std::string("press ") + c.button).At(72, "dump scene");
    // After the menu, open a course to see that time runs.
    if (c.scene == 0) s.At(80, "load 1");
    // The new course starts soon after frame 70, or after 80 through the menu, so exactly one tick
    // has passed by 140. Had the pause outlived the scene change, the text would still be 1:00.
    s.At(140, "dump text TimerText");
    Ride r = RideCourse(c.course, s);
    ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
    EXPECT_EQ(r.SceneIndex(72), c.scene);
    EXPECT_EQ(r.SceneName(72), c.name);
    EXPECT_EQ(r.Text(140, "TimerText"), "0:59") << "a fresh course whose clock ticks";
  }
}

TEST(RunTimer, MinusMinuteAndMinusSecondsChangeTheClock) {
  Script s;
  s.Difficulty("0.5").Tune("Minutes", "2").Tune("Seconds", "30");
  // Both calls land before the first tick at frame 50, so their effect is seen apart from the
  // countdown: 2:30 becomes 1 minute and 29 seconds in the fields. Tick 1 then takes one more
  // second and refreshes the minutes, giving 1:28.
  s.At(10, "call Timer Timer MinusMinute").At(11, "call Timer Timer MinusSeconds");
  s.At(13, "dump field Timer/Timer Minutes").At(13, "dump field Timer/Timer Seconds").At(13, "dump text TimerText");
  s.At(52, "dump text TimerText");
  Ride r = RideCourse(1, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  EXPECT_EQ(r.Timer(13, "Minutes"), 1);
  EXPECT_EQ(r.Timer(13, "Seconds"), 29);
  EXPECT_EQ(r.Text(13, "TimerText"), "2:29") << "the minutes read-out follows at the next tick";
  EXPECT_EQ(r.Text(52, "TimerText"), "1:28");
}

}  // namespace
}  // namespace tr::test
