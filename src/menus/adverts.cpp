/*
 * Stands between the game and its advertising service, which each call looks up on the engine
 * anew, with a log line when it is missing. InitializeSdk and SetDelegates set the service up. The
 * show functions ask whether an advert is loaded, start it and then make sure a screen exists to
 * draw it. The callbacks just write log lines about what the service reports; the coins are paid
 * in WatchAdForCoins itself.
 */
#include "menus/adverts.h"

#include <string>

#include "menus/ad_screen.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/ad_service.h"
#include "platform/store/preference_store.h"
#include "state/pref_keys.h"
#include "state/stored_counts.h"

namespace tr {

namespace {

void Say(Log& log, std::string_view text) { log.Line(std::string(kAdvertsLogTag) + std::string(text)); }

// The first line names the callback and the event; the error's text follows on a line
// of its own, tagged like every other line.
void SayEvent(Log& log, std::string_view callback, AdEventKind kind, const AdError& error) {
  // Say puts the tag at the start of its text alone, so the part after the line break has to bring
  // its own.
  Say(log, std::string(callback) + ": " + std::string(AdEventKindName(kind)) + "\n" + std::string(kAdvertsLogTag) +
               error.ToString());
}

class InterstitialCallback final : public AdEventHandler {
 public:
  explicit InterstitialCallback(Log& log) : log_(log) {}
  void OnAdEvent(AdEventKind kind, const AdError& error) override {
    SayEvent(log_, "InterstitialCallback", kind, error);
    switch (kind) {
      case AdEventKind::Error: Say(log_, "Interstitial failed: " + error.ToString()); break;
      case AdEventKind::Opened: Say(log_, "Interstitial shown"); break;
      case AdEventKind::Closed: Say(log_, "Interstitial closed"); break;
      // Other kinds have their event line from SayEvent already and get no sentence of their own.
      default: break;
    }
  }

 private:
  // Not owned: this is the engine's log, and it has to outlive the callback, which AdvertCallbacks
  // keeps from one menu to the next.
  Log& log_;
};

// Logs only: the coins were credited when the video was asked for.
class RewardedVideoCallback final : public AdEventHandler {
 public:
  explicit RewardedVideoCallback(Log& log) : log_(log) {}
  void OnAdEvent(AdEventKind kind, const AdError& error) override {
    SayEvent(log_, "RewardedVideoCallback", kind, error);
    switch (kind) {
      case AdEventKind::Opened: Say(log_, "Rewarded video shown"); break;
      case AdEventKind::Closed: Say(log_, "Rewarded video closed"); break;
      case AdEventKind::RewardEarned: Say(log_, "Rewarded video watched to the end: the reward is due"); break;
      case AdEventKind::Error: Say(log_, "Rewarded video failed: " + error.ToString()); break;
    }
  }

 private:
  Log& log_;
};

// Shows an interstitial if one is ready; the counter test is the caller's.
void ShowInterstitialIfCached(Engine& engine) {
  AdService* ads = engine.FindService<AdService>();
  if (ads && ads->IsInterstitialLoaded()) {
    ads->ShowInterstitial();
    // Adds a screen only where the run has a local advert service; with another kind of service
    // this changes nothing.
    AdScreen::EnsureExists(engine);
    return;
  }
  Say(engine.log(), ads ? "No interstitial cached" : "No interstitial cached: this run has no advertising service");
}

}  // namespace

void Adverts::InitializeSdk(Engine& engine) {
  AdService* ads = engine.FindService<AdService>();
  if (!ads) {
    Say(engine.log(), "Cannot initialise: this run has no advertising service");
    return;
  }
  ads->Initialise();
}

void Adverts::SetDelegates(Engine& engine) {
  AdService* ads = engine.FindService<AdService>();
  AdvertCallbacks* callbacks = engine.FindService<AdvertCallbacks>();
  // Both are needed before anything is registered. When both are missing, the log line names the
  // service.
  if (!ads || !callbacks) {
    Say(engine.log(), ads ? "Cannot register the callbacks: this run keeps no callback holder"
                          : "Cannot register the callbacks: this run has no advertising service");
    return;
  }
  // Creation happens once, but the registration below it is repeated on every call.
  if (!callbacks->interstitial) callbacks->interstitial = std::make_shared<InterstitialCallback>(engine.log());
  ads->SetInterstitialCallback(callbacks->interstitial);
  if (!callbacks->rewardedVideo) callbacks->rewardedVideo = std::make_shared<RewardedVideoCallback>(engine.log());
  ads->SetRewardedVideoCallback(callbacks->rewardedVideo);
}

void Adverts::ShowDefaultAd(Engine& engine) {
  // A counter never stored reads as 0 and shows nothing. The counter is only read here, so
  // lowering it is up to other code.
  if (engine.prefs().GetInt(keys::Licznikdoreklamy, 0) < 2) return;
  ShowInterstitialIfCached(engine);
}

void Adverts::ShowDefaultAdQuit(Engine& engine) {
  // Complements ShowDefaultAd: a count of 0 shows neither, 1 shows this one, and 2 or more shows
  // the other, so no count satisfies both.
  if (engine.prefs().GetInt(keys::Licznikdoreklamy, 0) != 1) return;
  ShowInterstitialIfCached(engine);
}

bool Adverts::WatchAdForCoins(Engine& engine, int coinrewarded) {
  AdService* ads = engine.FindService<AdService>();
  // Leaves before the balances are touched, so a caller that gets false may simply offer the video
  // again.
  if (!ads || !ads->IsRewardedVideoLoaded()) {
    Say(engine.log(),
        ads ? "No rewarded video cached" : "No rewarded video cached: this run has no advertising service");
    return false;
  }
  ads->ShowRewardedVideo();
  AdScreen::EnsureExists(engine);
  // Credited on request, not on the reward event: closing the video early still pays.
  PreferenceStore& prefs = engine.prefs();
  AddEarning(prefs, coinrewarded);
  return true;
}

}  // namespace tr
