#pragma once
// The advertising service that never leaves the computer: house adverts for the game's
// own courses and vehicles.
//
// - Both placements have an advert ready `loadSeconds` of real time after the service is
//   made, and again that long after each advert closes. With `noFill` nothing is ever
//   ready, so the game's "not cached" paths can be tried.
// - An interstitial covers the game for `interstitialSeconds`; its close button comes
//   after `interstitialCloseAfterSeconds`. A rewarded video counts down
//   `rewardedVideoSeconds` and can be closed at any time; only a video that plays to its
//   end earns the reward.
// - Events: Opened when shown (before ShowX returns), Closed when closed by the close
//   button or at the end, RewardEarned just before Closed when a video ends, Error when
//   something not loaded is shown.
// - Time is pulled from the clock: every call first catches up with it, and the advert
//   screen calls Update every frame so that an advert closes on time. What is showing is
//   data (`showing()`) for the window to draw.
//
// The no-fill switch is the setting `no_fill` of section [adverts] in the engine's
// settings file (settings.ini in the data folder).

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ad_service.h"

namespace tr {

class Log;
class SettingsFile;

struct LocalAdServiceOptions {
  bool noFill = false;
  double loadSeconds = 1.0;
  double interstitialSeconds = 5.0;
  double interstitialCloseAfterSeconds = 2.0;
  double rewardedVideoSeconds = 15.0;
};

enum class AdPlacement { Interstitial, RewardedVideo };

struct HouseAdvert {
  std::string title;
  std::string text;
};

// The advert covering the game, as the window draws it.
struct ShownAdvert {
  AdPlacement placement = AdPlacement::Interstitial;
  HouseAdvert advert;
  double secondsLeft = 0;
  bool closeAvailable = false;
};

class LocalAdService final : public AdService {
 public:
  // Seconds of real time; only differences matter.
  using Clock = std::function<double()>;

  explicit LocalAdService(Clock clock, LocalAdServiceOptions options = {});

  // Nothing to set up locally; counted so that a caller can tell it happened.
  void Initialise() override;
  void SetInterstitialCallback(std::shared_ptr<AdEventHandler> handler) override;
  void SetRewardedVideoCallback(std::shared_ptr<AdEventHandler> handler) override;
  bool IsInterstitialLoaded() override;
  bool IsRewardedVideoLoaded() override;
  void ShowInterstitial() override;
  void ShowRewardedVideo() override;

  // Catches up with the clock: adverts become ready, a shown advert ends on time.
  void Update();
  // The close button; false (and nothing happens) while it is not available.
  bool Close();
  std::optional<ShownAdvert> showing();

  int initialiseCount() const { return initialiseCount_; }
  const LocalAdServiceOptions& options() const { return options_; }
  const AdEventHandler* interstitialCallback() const { return interstitialHandler_.get(); }
  const AdEventHandler* rewardedVideoCallback() const { return rewardedHandler_.get(); }

  // The adverts shown in turn.
  static const std::vector<HouseAdvert>& HouseAdverts();

 private:
  struct Showing {
    AdPlacement placement;
    HouseAdvert advert;
    double shownAt;
    double endsAt;
  };

  bool Loaded(AdPlacement placement, double now) const;
  void Show(AdPlacement placement);
  // Ends the shown advert at `at`; `finished` when it played to its end.
  void End(double at, bool finished);
  std::shared_ptr<AdEventHandler> HandlerOf(AdPlacement placement) const;
  static void Deliver(const std::shared_ptr<AdEventHandler>& handler, AdEventKind kind, AdError error = {});

  Clock clock_;
  LocalAdServiceOptions options_;
  double interstitialReadyAt_;
  double rewardedReadyAt_;
  std::optional<Showing> showing_;
  std::size_t nextAdvert_ = 0;
  int initialiseCount_ = 0;
  std::shared_ptr<AdEventHandler> interstitialHandler_;
  std::shared_ptr<AdEventHandler> rewardedHandler_;
};

inline constexpr const char* kAdvertsSettingsSection = "adverts";

// Declares the [adverts] section on a settings file (for whoever writes the whole file).
void DeclareLocalAdServiceSettings(SettingsFile& settings);
// Reads the options after Load.
LocalAdServiceOptions ReadLocalAdServiceOptions(const SettingsFile& settings);
// The options from an existing settings file, or the defaults when there is none (the
// file is never created or rewritten here). Problems of the [adverts] lines, and a file
// that cannot be read, are logged as "FILE:LINE: message"; other sections are not
// judged here.
LocalAdServiceOptions LoadLocalAdServiceOptions(const std::filesystem::path& settingsFile, Log& log);

}  // namespace tr
