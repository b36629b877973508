// The local advert service on a hand-driven clock, and its setting in settings.ini.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/settings_file.h"
#include "platform/services/local_ad_service.h"
#include "run_game.h"

namespace tr {
namespace {

namespace fs = std::filesystem;

// Drives the advert service without a game by moving a plain number that it reads as its clock,
// and records the events it sends as text. The service catches up with that clock whenever it is
// asked something, so a test adds seconds and then queries, shows, closes or updates.
// Interstitials and rewarded videos report to separate recorders, which shows that events reach
// the right listener. The later tests read the no-fill option from a settings file and check both
// the result and what was logged.
class RecordingHandler : public AdEventHandler {
 public:
  // Events become plain strings, with a description appended when there is one: "Opened" on its
  // own, but "Error: another advert is showing" for a refusal. Whole histories can then be
  // compared in order.
  void OnAdEvent(AdEventKind kind, const AdError& error) override {
    events.push_back(std::string(AdEventKindName(kind)) + (error.description.empty() ? "" : ": " + error.description));
  }
  std::vector<std::string> events;
};

// Holds the clock and the two recorders that the service under test is connected to.
class LocalAdServiceTest : public ::testing::Test {
 protected:
  // The clock function captures this fixture, so each change to now is seen by the service at
  // once, and the service must not outlive the fixture.
  LocalAdService Make(LocalAdServiceOptions options = {}) {
    LocalAdService s([this] { return now; }, options);
    return s;
  }
  // The fixture keeps its own share of both handlers so that it can read their events afterwards.
  void Connect(LocalAdService& s) {
    s.SetInterstitialCallback(interstitial);
    s.SetRewardedVideoCallback(rewarded);
  }

  // Starts away from zero, so a service that measured loading from clock zero instead of its own
  // start would have adverts ready too early.
  double now = 100.0;
  std::shared_ptr<RecordingHandler> interstitial = std::make_shared<RecordingHandler>();
  std::shared_ptr<RecordingHandler> rewarded = std::make_shared<RecordingHandler>();
};

TEST_F(LocalAdServiceTest, AdvertsAreReadyASecondAfterStartUpAndASecondAfterEachCloses) {
  LocalAdService s = Make();
  Connect(s);
  s.Initialise();
  now += 0.99;
  EXPECT_FALSE(s.IsInterstitialLoaded());
  EXPECT_FALSE(s.IsRewardedVideoLoaded());
  now += 0.01;
  EXPECT_TRUE(s.IsInterstitialLoaded());
  EXPECT_TRUE(s.IsRewardedVideoLoaded());

  s.ShowInterstitial();
  EXPECT_FALSE(s.IsInterstitialLoaded()) << "the shown advert is used up";
  EXPECT_FALSE(s.IsRewardedVideoLoaded()) << "one advert covers the game at a time";
  // Nothing closes the advert or calls Update here. The next query notices that the five seconds
  // are over, and the following interstitial starts loading from that end, while the unused video
  // is still ready.
  now += 5.0;  // the interstitial ends by itself
  EXPECT_FALSE(s.IsInterstitialLoaded());
  EXPECT_TRUE(s.IsRewardedVideoLoaded());
  now += 1.0;
  EXPECT_TRUE(s.IsInterstitialLoaded());
  EXPECT_EQ(interstitial->events, (std::vector<std::string>{"Opened", "Closed"}));
  EXPECT_TRUE(rewarded->events.empty());
}

TEST_F(LocalAdServiceTest, TheInterstitialCountsDownAndOffersItsCloseButtonAfterTwoSeconds) {
  LocalAdService s = Make();
  Connect(s);
  // Loading runs from construction, so one second is enough even though Initialise is not called.
  now += 1.0;
  s.ShowInterstitial();
  std::optional<ShownAdvert> shown = s.showing();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->placement, AdPlacement::Interstitial);
  EXPECT_FALSE(shown->advert.title.empty());
  EXPECT_FALSE(shown->advert.text.empty());
  EXPECT_DOUBLE_EQ(shown->secondsLeft, 5.0);
  EXPECT_FALSE(shown->closeAvailable);
  // A refused Close returns false and leaves the advert up.
  EXPECT_FALSE(s.Close());
  EXPECT_TRUE(s.showing());

  // Past the two-second mark, with 5.0 - 2.5 = 2.5 seconds left.
  now += 2.5;
  shown = s.showing();
  ASSERT_TRUE(shown);
  EXPECT_DOUBLE_EQ(shown->secondsLeft, 2.5);
  EXPECT_TRUE(shown->closeAvailable);
  EXPECT_TRUE(s.Close());
  EXPECT_FALSE(s.showing());
  EXPECT_FALSE(s.Close()) << "nothing left to close";
  EXPECT_EQ(interstitial->events, (std::vector<std::string>{"Opened", "Closed"}));
}

TEST_F(LocalAdServiceTest, OnlyAVideoPlayedToItsEndEarnsTheReward) {
  LocalAdService s = Make();
  Connect(s);
  now += 1.0;
  s.ShowRewardedVideo();
  ASSERT_TRUE(s.showing());
  EXPECT_TRUE(s.showing()->closeAvailable);
  // The video lasts 15 s: at 14.9 it is still showing, and the last tenth ends it. The reward is
  // reported before the close.
  now += 14.9;
  s.Update();
  EXPECT_TRUE(s.showing());
  now += 0.1;
  s.Update();
  EXPECT_FALSE(s.showing());
  EXPECT_EQ(rewarded->events, (std::vector<std::string>{"Opened", "RewardEarned", "Closed"}));

  // The second video is closed after 3 s. Moving 20 s further passes the point where it would have
  // ended, which shows that no late reward arrives.
  rewarded->events.clear();
  now += 1.0;
  s.ShowRewardedVideo();
  now += 3.0;
  EXPECT_TRUE(s.Close());
  now += 20.0;
  s.Update();
  EXPECT_EQ(rewarded->events, (std::vector<std::string>{"Opened", "Closed"}));
  EXPECT_TRUE(interstitial->events.empty());
}

TEST_F(LocalAdServiceTest, NoFillNeverHasAnAdvertAndShowingOneAnywayIsAnError) {
  LocalAdServiceOptions options;
  options.noFill = true;
  LocalAdService s = Make(options);
  Connect(s);
  s.Initialise();
  // Far longer than the one-second load, so the adverts are not merely late.
  now += 60.0;
  EXPECT_FALSE(s.IsInterstitialLoaded());
  EXPECT_FALSE(s.IsRewardedVideoLoaded());
  s.ShowInterstitial();
  s.ShowRewardedVideo();
  EXPECT_FALSE(s.showing());
  // Exactly one event each: a refused show reports its error without an opening or closing around
  // it.
  ASSERT_EQ(interstitial->events.size(), 1u);
  EXPECT_TRUE(interstitial->events[0].starts_with("Error: no fill")) << interstitial->events[0];
  ASSERT_EQ(rewarded->events.size(), 1u);
  EXPECT_TRUE(rewarded->events[0].starts_with("Error: no fill")) << rewarded->events[0];
}

TEST_F(LocalAdServiceTest, ShowingBeforeLoadedOrOverAnotherAdvertIsAnErrorAndChangesNothing) {
  LocalAdService s = Make();
  Connect(s);
  // The clock has not moved since construction, so nothing can have loaded.
  s.ShowInterstitial();
  EXPECT_EQ(interstitial->events, (std::vector<std::string>{"Error: no advert has loaded yet"}));
  EXPECT_FALSE(s.showing());

  // After this second both kinds are loaded, so the interstitial is refused only because the video
  // is on screen, and the video stays there.
  now += 1.0;
  s.ShowRewardedVideo();
  s.ShowInterstitial();
  EXPECT_EQ(interstitial->events.back(), "Error: another advert is showing");
  ASSERT_TRUE(s.showing());
  EXPECT_EQ(s.showing()->placement, AdPlacement::RewardedVideo);
}

TEST_F(LocalAdServiceTest, ARegisteredCallbackReplacesTheOneBefore) {
  LocalAdService s = Make();
  Connect(s);
  // Connect has already registered the first recorder, which must hear nothing once this one takes
  // its place.
  auto second = std::make_shared<RecordingHandler>();
  s.SetInterstitialCallback(second);
  s.SetInterstitialCallback(second);
  EXPECT_EQ(s.interstitialCallback(), second.get());
  now += 1.0;
  s.ShowInterstitial();
  EXPECT_TRUE(interstitial->events.empty());
  EXPECT_EQ(second->events, (std::vector<std::string>{"Opened"})) << "registered twice, heard once";
}

TEST_F(LocalAdServiceTest, SuccessiveAdvertsGoThroughTheHouseAdverts) {
  // No callbacks are connected, so this also shows that adverts run without a listener.
  LocalAdService s = Make();
  std::vector<std::string> titles;
  for (int i = 0; i < 2; ++i) {
    // Each round is one second of loading and five of showing. Nothing queries the service between
    // rounds, so the second show at 107 works only if loading is counted from the first advert's
    // end at 106, not from when that end is noticed.
    now += 1.0;
    s.ShowInterstitial();
    ASSERT_TRUE(s.showing());
    titles.push_back(s.showing()->advert.title);
    now += 5.0;
  }
  EXPECT_NE(titles[0], titles[1]);
}

// The [adverts] setting.
class AdSettingsTest : public ::testing::Test {
 protected:
  // Order matters here: the path is built from the folder, and the log is built on the text
  // stream, so each must follow what it uses.
  test::TempFolder folder;
  fs::path file = folder / "settings.ini";
  std::ostringstream logText;
  Log log{logText};
};

TEST_F(AdSettingsTest, WithoutASettingsFileTheDefaultsAreUsedAndNoFileIsMade) {
  EXPECT_FALSE(LoadLocalAdServiceOptions(file, log).noFill);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(logText.str(), "");
}

TEST_F(AdSettingsTest, NoFillIsReadFromTheAdvertsSectionAndTheFileIsLeftAlone) {
  // The unrelated section ahead of the advert one must neither be reported nor stop the reader
  // from reaching the setting.
  const std::string text = "[input]\nsomething = 1\n\n[adverts]\n# house adverts\nno_fill = true\n";
  folder.Write("settings.ini", text);
  EXPECT_TRUE(LoadLocalAdServiceOptions(file, log).noFill);
  EXPECT_EQ(test::ReadFile(file), text);
  EXPECT_EQ(logText.str(), "") << "other sections belong to other readers";
}

TEST_F(AdSettingsTest, AnUnusableValueIsReportedWithFileAndLineAndTakesTheDefault) {
  const std::string text = "[adverts]\nno_fill = perhaps\n";
  folder.Write("settings.ini", text);
  EXPECT_FALSE(LoadLocalAdServiceOptions(file, log).noFill);
  const std::string said = logText.str();
  EXPECT_TRUE(said.starts_with(file.string() + ":2: ")) << said;
  // One line break means one message, so the bad value is not reported twice.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(test::ReadFile(file), text);
}

TEST_F(AdSettingsTest, TheDeclaredSectionListsTheSettingWithItsDefault) {
  // No file exists at this path; the default text comes from the declared settings alone.
  SettingsFile settings(file);
  DeclareLocalAdServiceSettings(settings);
  const std::string text = settings.DefaultText();
  EXPECT_NE(text.find("[adverts]"), std::string::npos) << text;
  EXPECT_NE(text.find("no_fill = false"), std::string::npos) << text;
}

}  // namespace
}  // namespace tr
