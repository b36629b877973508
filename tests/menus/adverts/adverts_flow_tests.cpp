// The advert flow in-process: the pacing by the ride counter, the rewarded video's coins,
// the callbacks kept for the run, and the log lines' tag.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "menus/ad_screen.h"
#include "menus/adverts.h"
#include "platform/core/engine.h"
#include "platform/services/local_ad_service.h"
#include "platform/store/preference_store.h"
#include "run_game.h"
#include "state/pref_keys.h"

namespace tr {
namespace {

// Runs the advert code against a real engine, a store in a temporary folder and the local advert
// service, with the log captured as text. Time is the plain number now: a test sets it and then
// makes a call that lets the service notice.
class AdvertsFlowTest : public ::testing::Test {
 protected:
  // The engine is given addresses only; the fixture owns both objects. Tests swap a registration
  // by calling SetService again, with nullptr to take it away.
  AdvertsFlowTest() {
    engine.SetService<AdService>(&service);
    engine.SetService<AdvertCallbacks>(&callbacks);
  }
  // What the menu's set-up does.
  void SetUpMenu() {
    Adverts::InitializeSdk(engine);
    Adverts::SetDelegates(engine);
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(logText.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  int LinesContaining(const std::string& text) const {
    int n = 0;
    // Counts lines, not occurrences: a line holding the text twice still adds one.
    for (const std::string& line : Lines()) n += line.find(text) != std::string::npos;
    return n;
  }

  // The declaration order matters. The store opens inside data, the log writes to logText, and the
  // engine takes the addresses of both, so each must be built before its user and destroyed after
  // it.
  test::TempFolder data;
  PreferenceStore prefs = PreferenceStore::Open(data.path());
  std::ostringstream logText;
  Log log{logText};
  Engine engine{EngineServices{.prefs = &prefs, .log = &log}};
  double now = 0;
  LocalAdServiceOptions options;
  // The clock function reads now through the fixture on each call, so assigning to now moves the
  // service's time without any waiting.
  LocalAdService service{[this] { return now; }, options};
  AdvertCallbacks callbacks;
};

struct PacingCase {
  const char* name;
  int counter;
  bool quitOperation;  // ShowDefaultAdQuit rather than ShowDefaultAd
  bool shows;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second Test base
// beside the one from AdvertsFlowTest.
class PacingTest : public AdvertsFlowTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(PacingTest, TheCounterDecidesWhetherAnInterstitialIsShown) {
  const PacingCase& c = GetParam();
  SetUpMenu();
  prefs.SetInt(keys::Licznikdoreklamy, c.counter);
  // Late enough for an interstitial to have loaded, so the counter alone decides the outcome.
  now = 2.0;
  (c.quitOperation ? Adverts::ShowDefaultAdQuit : Adverts::ShowDefaultAd)(engine);
  EXPECT_EQ(service.showing().has_value(), c.shows);
  EXPECT_EQ(LinesContaining("Interstitial shown"), c.shows ? 1 : 0) << logText.str();
  if (!c.shows) {
    EXPECT_EQ(logText.str(), "") << "a counter that does not allow it shows and logs nothing";
  }
  EXPECT_EQ(prefs.GetInt(keys::Licznikdoreklamy, -1), c.counter) << "the operations never change the counter";
}

// Counter 0 shows nothing, 1 shows only through the quit operation, and 2 and 3 only through the
// ordinary one. In no row pair do both operations show an advert for the same counter.
INSTANTIATE_TEST_SUITE_P(
    Cases, PacingTest,
    ::testing::Values(PacingCase{"MenuCounter0Ad", 0, false, false}, PacingCase{"MenuCounter0Quit", 0, true, false},
                      PacingCase{"FirstRideAd", 1, false, false}, PacingCase{"FirstRideQuit", 1, true, true},
                      PacingCase{"SecondRideAd", 2, false, true}, PacingCase{"SecondRideQuit", 2, true, false},
                      PacingCase{"ThirdRideAd", 3, false, true}, PacingCase{"ThirdRideQuit", 3, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Counter 1 allows the quit operation, so only the unfinished loading stops it. The whole log is
// compared, which means the set-up must log nothing either.
TEST_F(AdvertsFlowTest, AnAllowedInterstitialThatIsNotReadyLogsOneLine) {
  SetUpMenu();
  prefs.SetInt(keys::Licznikdoreklamy, 1);
  now = 0.5;  // still loading
  Adverts::ShowDefaultAdQuit(engine);
  EXPECT_FALSE(service.showing());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"[Ads] No interstitial cached"}));
}

TEST_F(AdvertsFlowTest, WithoutAVideoWatchingForCoinsChangesNothing) {
  LocalAdServiceOptions noFill;
  noFill.noFill = true;
  LocalAdService empty([this] { return now; }, noFill);
  // Swapped in before SetUpMenu, so the set-up works on the service that has no adverts to offer.
  engine.SetService<AdService>(&empty);
  SetUpMenu();
  prefs.SetInt(keys::Coins, 40);
  // Well past the loading time, so the missing video comes from noFill and not from asking too
  // early.
  now = 10.0;
  EXPECT_FALSE(Adverts::WatchAdForCoins(engine, 25));
  EXPECT_EQ(prefs.GetInt(keys::Coins, -1), 40);
  EXPECT_EQ(prefs.GetInt(keys::Coinpoints, -1), -1) << "not even written";
  EXPECT_EQ(Lines(), (std::vector<std::string>{"[Ads] No rewarded video cached"}));
}

// The coins are paid inside WatchAdForCoins, before the video ends: 40 + 25 = 65 and 300 + 25 =
// 325. Closing it one second later neither takes them back nor adds more.
TEST_F(AdvertsFlowTest, AVideoPaysBothBalancesAtOnceEvenWhenClosedEarly) {
  SetUpMenu();
  prefs.SetInt(keys::Coins, 40);
  prefs.SetInt(keys::Coinpoints, 300);
  now = 1.0;
  EXPECT_TRUE(Adverts::WatchAdForCoins(engine, 25));
  EXPECT_EQ(prefs.GetInt(keys::Coins, 0), 65);
  EXPECT_EQ(prefs.GetInt(keys::Coinpoints, 0), 325);
  ASSERT_TRUE(service.showing());
  EXPECT_EQ(service.showing()->placement, AdPlacement::RewardedVideo);
  now = 2.0;
  EXPECT_TRUE(service.Close());
  EXPECT_EQ(prefs.GetInt(keys::Coins, 0), 65) << "the callbacks credit nothing";
  EXPECT_EQ(LinesContaining("Rewarded video closed"), 1);
  EXPECT_EQ(LinesContaining("reward is due"), 0);
}

// Both balances start unset and read as 0, so one payment gives 10. The reward event at the end is
// only logged; if it paid too, they would show 20.
TEST_F(AdvertsFlowTest, AVideoPlayedToItsEndLogsTheRewardButCreditsOnlyOnce) {
  SetUpMenu();
  now = 1.0;
  ASSERT_TRUE(Adverts::WatchAdForCoins(engine, 10));
  now = 30.0;
  // Lets the service see that the clock has passed the video's end.
  service.Update();
  EXPECT_EQ(prefs.GetInt(keys::Coins, 0), 10);
  EXPECT_EQ(prefs.GetInt(keys::Coinpoints, 0), 10);
  EXPECT_EQ(LinesContaining("RewardedVideoCallback: RewardEarned"), 1);
  EXPECT_EQ(LinesContaining("reward is due"), 1);
}

// The handlers belong to the callback holder and must be the same objects after each set-up, which
// is why pointers are compared.
TEST_F(AdvertsFlowTest, ReturningToTheMenuRegistersTheSameCallbacksAndEachEventIsHeardOnce) {
  SetUpMenu();
  const AdEventHandler* firstInterstitial = service.interstitialCallback();
  const AdEventHandler* firstRewarded = service.rewardedVideoCallback();
  ASSERT_NE(firstInterstitial, nullptr);
  ASSERT_NE(firstRewarded, nullptr);
  SetUpMenu();
  SetUpMenu();
  EXPECT_EQ(service.interstitialCallback(), firstInterstitial);
  EXPECT_EQ(service.rewardedVideoCallback(), firstRewarded);
  EXPECT_EQ(callbacks.interstitial.get(), firstInterstitial);
  // Proves that all three set-ups reached the service, so the unchanged pointers do not come from
  // skipped calls.
  EXPECT_EQ(service.initialiseCount(), 3);

  prefs.SetInt(keys::Licznikdoreklamy, 1);
  now = 1.0;
  Adverts::ShowDefaultAdQuit(engine);
  now = 10.0;
  service.Update();
  // Three registrations still give one line per event; handlers that were added instead of
  // replaced would log each event three times.
  EXPECT_EQ(LinesContaining("InterstitialCallback: Opened"), 1);
  EXPECT_EQ(LinesContaining("Interstitial shown"), 1);
  EXPECT_EQ(LinesContaining("InterstitialCallback: Closed"), 1);
  EXPECT_EQ(LinesContaining("Interstitial closed"), 1);
}

// Walks through a failed show, a full interstitial, a full video, an empty service and no service
// at all, so that lines from many branches land in one log.
TEST_F(AdvertsFlowTest, EveryLogLineOfTheFlowCarriesTheTag) {
  SetUpMenu();
  prefs.SetInt(keys::Licznikdoreklamy, 2);
  Adverts::ShowDefaultAd(engine);  // not cached yet
  // Calling the service directly goes around the readiness check in Adverts and so produces the
  // failure event.
  service.ShowInterstitial();      // an error event
  now = 1.0;
  Adverts::ShowDefaultAd(engine);  // shown, then closed by its end
  now = 10.0;
  Adverts::WatchAdForCoins(engine, 5);
  now = 30.0;
  service.Update();
  LocalAdServiceOptions noFill;
  noFill.noFill = true;
  LocalAdService empty([this] { return now; }, noFill);
  engine.SetService<AdService>(&empty);
  Adverts::WatchAdForCoins(engine, 5);
  // With no advert service registered the three calls below must still return, and whatever they
  // log needs the tag as well.
  engine.SetService<AdService>(nullptr);
  Adverts::InitializeSdk(engine);
  Adverts::SetDelegates(engine);
  Adverts::ShowDefaultAd(engine);

  const std::vector<std::string> lines = Lines();
  // Without this lower bound the loop below would also pass on an empty log.
  ASSERT_GE(lines.size(), 20u) << logText.str();
  for (const std::string& line : lines) EXPECT_TRUE(line.starts_with("[Ads] ")) << line;
  EXPECT_EQ(LinesContaining("Interstitial failed: no advert has loaded yet"), 1) << logText.str();
  // The failed interstitial carries its own error text, so it is not among the five.
  EXPECT_EQ(LinesContaining("(no error)"), 5) << "two interstitial and three video events without an error\n"
                                              << logText.str();
}

TEST_F(AdvertsFlowTest, WithoutAHolderTheCallbacksAreNotRegistered) {
  // Without the holder nothing would keep the handlers for the run, so SetDelegates must log the
  // reason and leave the service without a callback.
  engine.SetService<AdvertCallbacks>(nullptr);
  Adverts::SetDelegates(engine);
  EXPECT_EQ(service.interstitialCallback(), nullptr);
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"[Ads] Cannot register the callbacks: this run keeps no callback holder"}));
}

TEST_F(AdvertsFlowTest, TheScreenMadeForTheFirstAdvertClosesItOnTimeWithoutFurtherCalls) {
  // Services are looked up by type, and the fixture registers this object only as AdService, so
  // the concrete type needs its own entry.
  engine.SetService<LocalAdService>(&service);
  SetUpMenu();
  prefs.SetInt(keys::Licznikdoreklamy, 1);
  now = 1.0;
  Adverts::ShowDefaultAdQuit(engine);
  ASSERT_EQ(engine.FindByName(AdScreen::kObjectName) != nullptr, true);
  // Shown at 1.0, the advert is still open at 5.9 and closed at 6.0, five seconds after it began.
  // Only engine frames run here; the test never calls Update on the service itself.
  now = 5.9;
  engine.RunFrame(1.0 / 60);
  EXPECT_EQ(LinesContaining("Interstitial closed"), 0);
  now = 6.0;
  engine.RunFrame(1.0 / 60);
  EXPECT_EQ(LinesContaining("Interstitial closed"), 1) << logText.str();
}

}  // namespace
}  // namespace tr
