#pragma once
// The advertising service: one interstitial placement and one rewarded-video placement.
// The game never asks for an advert to be loaded; the service keeps one ready and the
// game only asks whether it has one.
//
// A run registers its advertising service on the engine (Engine::SetService<AdService>).
// Events reach the handler registered for the placement; registering another handler
// replaces the one before, so a handler registered twice still hears each event once.
// Events may come before the call that caused them returns, or later.

#include <memory>
#include <string>
#include <string_view>

namespace tr {

enum class AdEventKind { Error, Opened, Closed, RewardEarned };

// "Error", "Opened", "Closed", "RewardEarned".
std::string_view AdEventKindName(AdEventKind kind);

// Why an advert failed; empty for events that are not failures.
struct AdError {
  std::string description;
  // The description, or "(no error)" when there is none.
  std::string ToString() const { return description.empty() ? "(no error)" : description; }
};

class AdEventHandler {
 public:
  virtual ~AdEventHandler() = default;
  virtual void OnAdEvent(AdEventKind kind, const AdError& error) = 0;
};

class AdService {
 public:
  virtual ~AdService() = default;

  // May be called again at every menu set-up; the service's configuration is its own.
  virtual void Initialise() = 0;
  // A null handler stops the placement's events.
  virtual void SetInterstitialCallback(std::shared_ptr<AdEventHandler> handler) = 0;
  virtual void SetRewardedVideoCallback(std::shared_ptr<AdEventHandler> handler) = 0;
  // True when an advert of the placement can be shown now.
  virtual bool IsInterstitialLoaded() = 0;
  virtual bool IsRewardedVideoLoaded() = 0;
  // Return at once; the advert covers the game until it closes. Showing what is not
  // loaded reports an Error event instead.
  virtual void ShowInterstitial() = 0;
  virtual void ShowRewardedVideo() = 0;
};

inline std::string_view AdEventKindName(AdEventKind kind) {
  switch (kind) {
    case AdEventKind::Error: return "Error";
    case AdEventKind::Opened: return "Opened";
    case AdEventKind::Closed: return "Closed";
    case AdEventKind::RewardEarned: return "RewardEarned";
  }
  return "Unknown";
}

}  // namespace tr
