// The interstitial pacing and the local advert service in real headless runs: the
// course Timer's advert buttons, the advert screen's data, and the no-fill setting.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_game.h"

namespace tr::test {
namespace {

namespace fs = std::filesystem;

// Each test writes a timed script of calls and dumps, plays it through a headless run of the game,
// and checks the dumped values and the error log afterwards. A script sets the ride counter at
// frame 0, asks the Timer for an advert through one of its two calls or by pressing a result panel
// button, then dumps the advert screen's fields a frame or so later. Timing carries the meaning:
// at 60 frames a second an advert takes 60 frames to load, runs for 300 and can be closed after
// 120, so moving a frame number can change what a test proves.
class AdvertsRunTest : public ::testing::Test {
 protected:
  // Starts in the fixture's course (scene 1), which carries a Timer and the advert screen.
  GameRun Run(const std::string& script, int scene = 1) {
    // The scenario goes into the test's own temporary folder and the run gets that folder's data
    // directory, so settings and preferences are not shared between tests. A second call in one
    // test would overwrite the script.
    const fs::path file = folder.Write("ads.scenario", script);
    return RunGame({"--headless", "--flow", FixturePath("adverts/list.json").string(), "--scene", std::to_string(scene),
                    "--data-dir", data.string(), "--script", file.string()});
  }
  // The advert screen's "showing" field at each dump.
  static std::vector<std::string> Showing(const GameRun& run) {
    // Values keep the order of the dumps in the script, which is what lets callers compare the
    // whole list at once. Each dump must carry a string value, because a missing one is not
    // handled here.
    std::vector<std::string> out;
    for (const auto& d : run.dumps("field"))
      if (d["field"] == "showing") out.push_back(d["value"].get<std::string>());
    return out;
  }
  // The search restarts one character after each hit, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  // Members are initialised in declaration order and the data path is built from the folder, so
  // the folder has to stay first.
  TempFolder folder;
  fs::path data = folder / "data";
};

// One value of the ride counter, with what each of the Timer's two advert calls should leave on
// the screen in the same run.
struct RunPacingCase {
  const char* name;
  int counter;
  const char* quitShows;  // what ShowDefaultAdQuit puts on the screen
  const char* adShows;    // what ShowDefaultAd puts on the screen
};

// The fixture already derives from the gtest base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class RunPacingTest : public AdvertsRunTest, public ::testing::WithParamInterface<RunPacingCase> {};

// Frame 90 is 1.5 s in, when the first advert is ready; the second call comes after the
// first advert has ended (5 s) and the next has loaded (1 s).
TEST_P(RunPacingTest, TheTimersAdvertButtonsFollowTheRideCounter) {
  const RunPacingCase& c = GetParam();
  // With counter 1 the first advert runs from frame 90 to 390 and its successor is loaded by 450.
  // The call at 480 therefore finds an advert ready, and showing none can only be the counter's
  // doing.
  GameRun run = Run("0 pref int Licznikdoreklamy " + std::to_string(c.counter) +
                    "\n"
                    "90 call Timer Timer ShowDefaultAdQuit\n"
                    "91 dump field AdScreen/AdScreen showing\n"
                    "480 call Timer Timer ShowDefaultAd\n"
                    "481 dump field AdScreen/AdScreen showing\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Showing(run), (std::vector<std::string>{c.quitShows, c.adShows})) << run.err;
  // A missing advert would also read as "none", so the log must show that no call was turned down
  // for want of one.
  EXPECT_EQ(Count(run.err, "No interstitial cached"), 0) << run.err;
}

// Counter 1 lets only the quit call through, 2 and 3 let only the other one through, and 0 blocks
// both. The names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RunPacingTest,
                         ::testing::Values(RunPacingCase{"Counter0AsInTheMenu", 0, "none", "none"},
                                           RunPacingCase{"FirstRide", 1, "interstitial", "none"},
                                           RunPacingCase{"SecondRide", 2, "none", "interstitial"},
                                           RunPacingCase{"ThirdRide", 3, "none", "interstitial"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdvertsRunTest, TheInterstitialIsReadyAMomentAfterStartUpCountsDownAndClosesItself) {
  // Counter 3 allows ShowDefaultAd, so the failure at frame 10 comes from loading alone. The
  // advert shown at 90 is 10 frames old when Close is refused, 150 frames old (2.5 s) at 240, and
  // past its 300 frames at 400.
  GameRun run =
      Run("0 pref int Licznikdoreklamy 3\n"
          "10 call Timer Timer ShowDefaultAd\n"  // still loading
          "11 dump field AdScreen/AdScreen showing\n"
          "90 call Timer Timer ShowDefaultAd\n"
          "91 dump field AdScreen/AdScreen showing\n"
          "91 dump field AdScreen/AdScreen secondsLeft\n"
          "91 dump field AdScreen/AdScreen closeAvailable\n"
          "91 dump field AdScreen/AdScreen title\n"
          "100 call AdScreen AdScreen Close\n"  // the close button is not offered yet
          "101 dump field AdScreen/AdScreen showing\n"
          "240 dump field AdScreen/AdScreen closeAvailable\n"
          "240 dump field AdScreen/AdScreen secondsLeft\n"
          "400 dump field AdScreen/AdScreen showing\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Showing(run), (std::vector<std::string>{"none", "interstitial", "interstitial", "none"})) << run.err;
  // Only the call at frame 10 found nothing loaded; the one at 90 must not add a second line.
  EXPECT_EQ(Count(run.err, "[Ads] No interstitial cached"), 1) << run.err;
  // The remaining fields follow script order: seconds left, close offered and title at frame 91,
  // then close offered and seconds left at frame 240.
  std::vector<nlohmann::json> values;
  for (const auto& d : run.dumps("field"))
    if (d["field"] != "showing") values.push_back(d["value"]);
  ASSERT_EQ(values.size(), 5u);
  // The screen shows whole seconds rounded up: one frame in, about 4.98 s remain and read as 5,
  // and at frame 240 the remaining 2.5 s read as 3.
  EXPECT_EQ(values[0], 5);
  EXPECT_EQ(values[1], false);
  EXPECT_FALSE(values[2].get<std::string>().empty());
  EXPECT_EQ(values[3], true);
  EXPECT_EQ(values[4], 3);
}

TEST_F(AdvertsRunTest, TheCloseButtonEndsTheInterstitialOnceOffered) {
  // Commands of one frame run in the order written, so the dump at 240 already sees the effect of
  // the Close before it. The advert would otherwise have lasted until frame 390.
  GameRun run =
      Run("0 pref int Licznikdoreklamy 1\n"
          "90 call Timer Timer ShowDefaultAdQuit\n"
          "240 call AdScreen AdScreen Close\n"
          "240 dump field AdScreen/AdScreen showing\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Showing(run), (std::vector<std::string>{"none"})) << run.err;
}

TEST_F(AdvertsRunTest, TheScreenDrawsTheAdvertAndItsCloseButtonOnceOffered) {
  // The two drawing dumps fall on either side of the two-second mark: frame 120 is 0.5 s into the
  // advert and frame 230 is about 2.3 s in. The click at 240 comes well before the advert would
  // end by itself at 390.
  GameRun run =
      Run("0 pref int Licznikdoreklamy 2\n"
          "90 call Timer Timer ShowDefaultAd\n"
          "120 dump field HeadlessGui/HeadlessGui lastPass\n"
          "230 dump field HeadlessGui/HeadlessGui lastPass\n"
          "240 set HeadlessGui/HeadlessGui click \"Close advert\"\n"
          "241 dump field AdScreen/AdScreen showing\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<nlohmann::json> passes;
  for (const auto& d : run.dumps("field"))
    if (d["field"] == "lastPass") passes.push_back(d["value"]);
  ASSERT_EQ(passes.size(), 2u) << run.out;
  // Matches on the start of the text, because the countdown label ends in a number that differs
  // between the two dumps.
  auto has = [](const nlohmann::json& pass, const std::string& kind, const std::string& text) {
    for (const auto& drawn : pass)
      if (drawn["kind"] == kind && drawn["text"].get<std::string>().starts_with(text)) return true;
    return false;
  };
  for (const auto& pass : passes) {
    EXPECT_TRUE(has(pass, "label", "Green Valley")) << pass.dump();
    EXPECT_TRUE(has(pass, "label", "Advert ends in ")) << pass.dump();
  }
  EXPECT_FALSE(has(passes[0], "button", "Close advert")) << "not offered in the first two seconds";
  EXPECT_TRUE(has(passes[1], "button", "Close advert")) << passes[1].dump();
  EXPECT_EQ(Showing(run), (std::vector<std::string>{"none"})) << "the click closed it";
}

TEST_F(AdvertsRunTest, AScreenIsMadeWhenTheSceneHasNoneAndOnlyOneScreenDraws) {
  // Scene 2 starts without an advert screen. The advert opened at frame 90 is still running when
  // scene 1 loads at 130, so the drawing at 140 tests one advert with two screens present.
  GameRun run =
      Run("0 pref int Licznikdoreklamy 1\n"
          "10 dump components AdScreen\n"
          "90 call Timer Timer ShowDefaultAdQuit\n"
          "91 dump components AdScreen\n"
          "120 dump field HeadlessGui/HeadlessGui lastPass\n"
          "130 load 1\n"  // a course that brings its own screen
          "140 dump components AdScreen\n"
          "140 dump field HeadlessGui/HeadlessGui lastPass\n",
          2);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<size_t> screens;
  for (const auto& d : run.dumps("components")) screens.push_back(d["objects"].size());
  // None before the first advert, one made for it, then two: the made screen outlives the scene
  // change and joins the one the course brings.
  EXPECT_EQ(screens, (std::vector<size_t>{0, 1, 2})) << run.out;
  std::vector<int> titles;
  for (const auto& d : run.dumps("field")) {
    // Counts how often the advert's title is drawn in one pass. Two screens drawing the same
    // advert would give 2 for the second dump.
    int n = 0;
    for (const auto& drawn : d["value"]) n += drawn["text"] == "Green Valley";
    titles.push_back(n);
  }
  EXPECT_EQ(titles, (std::vector<int>{1, 1})) << run.out;
}

TEST_F(AdvertsRunTest, TheMenuSceneShowsNothingWithTheCounterAtZero) {
  GameRun run =
      Run("0 pref int Licznikdoreklamy 0\n"
          "90 dump field AdScreen/AdScreen showing\n",
          0);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Showing(run), (std::vector<std::string>{"none"}));
}

TEST_F(AdvertsRunTest, NoFillInTheSettingsFileLeavesEveryAdvertUncachedAndTheFileUntouched) {
  // The odd comment line and spacing are there to be compared byte for byte after the run, which
  // would reveal a file that had been rewritten.
  const std::string settings = "# mine\n[adverts]\nno_fill = true\n";
  folder.Write("data/settings.ini", settings);
  // Counter 1 allows the quit call and frame 120 is twice the loading time, so neither pacing nor
  // loading explains the missing advert. The single log line confirms that the request reached the
  // service.
  GameRun run =
      Run("0 pref int Licznikdoreklamy 1\n"
          "120 call Timer Timer ShowDefaultAdQuit\n"
          "121 dump field AdScreen/AdScreen showing\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Showing(run), (std::vector<std::string>{"none"}));
  EXPECT_EQ(Count(run.err, "[Ads] No interstitial cached"), 1) << run.err;
  EXPECT_EQ(ReadFile(data / "settings.ini"), settings);
}

TEST_F(AdvertsRunTest, AHeadlessRunNeverCreatesTheSettingsFile) {
  // The counter line only gives the run a script to play; what matters is that start-up and
  // shutdown leave no settings file behind.
  GameRun run = Run("0 pref int Licznikdoreklamy 1\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(fs::exists(data / "settings.ini"));
}

TEST_F(AdvertsRunTest, AnUnusableNoFillIsReportedWithFileAndLineAndAdvertsStillCome) {
  folder.Write("data/settings.ini", "[adverts]\nno_fill = sometimes\n");
  GameRun run =
      Run("0 pref int Licznikdoreklamy 1\n"
          "90 call Timer Timer ShowDefaultAdQuit\n"
          "91 dump field AdScreen/AdScreen showing\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The bad value stands on the second line of the file, hence ":2: ", and it must be reported
  // once.
  EXPECT_EQ(Count(run.err, (data / "settings.ini").string() + ":2: "), 1) << run.err;
  EXPECT_EQ(Showing(run), (std::vector<std::string>{"interstitial"}));
}

// One way off a course by a result panel. The trailing defaults describe the phone flow's first
// course, so only the cabinet cases spell them out.
struct ResultPanelCase {
  const char* name;
  int ridesBefore;     // rides started since the menu before this one
  bool lost;           // the clock runs out instead of a win
  const char* button;  // pressed on the result panel
  const char* shows;   // on the advert screen the frame after
  int sceneAfter;
  const char* flow = "phone";
  const char* scene = "1";
};

// Shares the folder and data path of the base fixture, but builds its own command line because the
// flow varies by case and Run is tied to the fixture course.
class ResultPanelAdverts : public AdvertsRunTest, public ::testing::WithParamInterface<ResultPanelCase> {};

// Course 1 of the game itself: the result panels' buttons offer the interstitial as they
// leave the course, paced by the ride counter (this ride included).
TEST_P(ResultPanelAdverts, TheResultPanelsShowTheInterstitialTheCounterAllows) {
  const ResultPanelCase& c = GetParam();
  // The ride itself adds one to this number: 0 rides before behaves as counter 1, where leaving
  // for the menu shows an advert, and 1 behaves as counter 2, where riding again does.
  std::string script = "0 pref int Licznikdoreklamy " + std::to_string(c.ridesBefore) + "\n";
  script += c.lost ? "0 set Timer/Timer Seconds 2\n"  // 0:00 on the second tick, frame 120
                   : "10 activate checkpoint1 0\n10 activate checkpoint2 0\n10 activate checkpoint3 0\n";
  // Frame 200 is late enough for both endings, 80 frames after the clock runs out, and past the
  // first second, so an advert has loaded.
  script += std::string("200 press ") + c.button + "\n";  // the scene it leaves for has no such button
  script += "202 dump field AdScreen/AdScreen showing\n202 dump scene\n";
  const fs::path file = folder.Write("result.scenario", script);
  GameRun run = RunGame(
      {"--headless", "--flow", c.flow, "--scene", c.scene, "--data-dir", data.string(), "--script", file.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The course brings no advert screen: one is made when the first advert shows.
  ASSERT_EQ(run.dumps("field").size(), 1u);
  const nlohmann::json screen = run.dumps("field")[0];
  // With no advert shown there is no screen to read and the dump has no value, so a missing value
  // counts as "none". Showing would not accept that.
  EXPECT_EQ(screen.value("value", "none"), c.shows) << run.err;
  ASSERT_EQ(run.dumps("scene").size(), 1u);
  EXPECT_EQ(run.dumps("scene")[0]["index"], c.sceneAfter);
}

// The first five cases pair each counter value with both exits. The cabinet cases repeat the menu
// exit with the same counters, so the flow alone accounts for the missing advert.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultPanelAdverts,
    ::testing::Values(ResultPanelCase{"MenuAfterTheFirstRide", 0, false, "WinMenuButton", "interstitial", 0},
                      ResultPanelCase{"RideAgainAfterTheFirstRide", 0, false, "WinRestartButton", "none", 1},
                      ResultPanelCase{"RideAgainFromTheSecondRide", 1, false, "WinRestartButton", "interstitial", 1},
                      ResultPanelCase{"MenuFromTheSecondRide", 1, false, "WinMenuButton", "none", 0},
                      ResultPanelCase{"MenuAfterALostFirstRide", 0, true, "LossMenuButton", "interstitial", 0},
                      // A cabinet's ride is paid for: no advert on the way out, whatever the counter.
                      ResultPanelCase{"CabinetMenuAfterTheFirstRide", 0, false, "WinMenuButton", "none", 0, "cabinet", "2"},
                      ResultPanelCase{"CabinetMenuFromTheSecondRide", 1, false, "WinMenuButton", "none", 0, "cabinet", "2"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tr::test
