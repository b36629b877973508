#pragma once
// The advert flow shared by the main menu and the course timer: the service's set-up,
// the callbacks (created once per program run), the interstitial pacing by the ride
// counter, and the rewarded video that pays coins.
//
// The run registers its advertising service (AdService) and one AdvertCallbacks holder
// on the engine for the whole run. Every log line of the flow starts with kAdvertsLogTag.

#include <memory>
#include <string_view>

namespace tr {

class Engine;
class AdEventHandler;

inline constexpr std::string_view kAdvertsLogTag = "[Ads] ";

// Keeps the two callback objects for the rest of the program run, so that every menu
// set-up registers the same objects again. Empty until the first SetDelegates.
class AdvertCallbacks {
 public:
  std::shared_ptr<AdEventHandler> interstitial;
  std::shared_ptr<AdEventHandler> rewardedVideo;
};

class Adverts {
 public:
  static void InitializeSdk(Engine& engine);
  static void SetDelegates(Engine& engine);
  // Interstitial when at least two rides were started since the menu set itself up.
  static void ShowDefaultAd(Engine& engine);
  // Interstitial when exactly one ride was started.
  static void ShowDefaultAdQuit(Engine& engine);
  // Shows a rewarded video and credits `coinrewarded` to both balances; false (and
  // nothing credited) when no video is loaded.
  static bool WatchAdForCoins(Engine& engine, int coinrewarded);
};

}  // namespace tr
