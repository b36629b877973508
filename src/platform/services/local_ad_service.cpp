/*
 * Plays one advert at a time by comparing clock readings, with no timer of its own. Show fills
 * showing_, which both placements share, and End empties it and sets when that placement is ready
 * again. End is reached from Close or from Update, which the calls of the AdService interface run
 * first. A handler can therefore hear Closed from inside a mere question such as
 * IsInterstitialLoaded. The functions at the end read the options from the settings file.
 */
#include "platform/services/local_ad_service.h"

#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/settings_file.h"

namespace tr {

namespace {

namespace fs = std::filesystem;

constexpr const char* kNoFillKey = "no_fill";

}  // namespace

LocalAdService::LocalAdService(Clock clock, LocalAdServiceOptions options)
    : clock_(std::move(clock)), options_(options) {
  // The clock is called right here, so it must be callable already. Made at 10 with the default
  // options, both placements are ready at 11.
  const double now = clock_();
  interstitialReadyAt_ = now + options_.loadSeconds;
  rewardedReadyAt_ = now + options_.loadSeconds;
}

const std::vector<HouseAdvert>& LocalAdService::HouseAdverts() {
  static const std::vector<HouseAdvert> kAdverts = {
      {"Green Valley", "Meadows, fords and a long downhill run. Unlock course 2 in the shop."},
      {"Rocky Mountain", "Loose stones and hairpins above the tree line. Unlock course 3 in the shop."},
      {"Hill City", "Over the hills past the village at sundown. Unlock course 4 in the shop."},
      {"The second vehicle", "Heavier, steadier, made for rough ground. Pick it in the main menu."},
      {"Top speed upgrade", "Ride faster on every course, for good. Buy it in the shop."},
      {"Energy cans", "Three boosts for the ride ahead. Buy them in the shop."},
  };
  return kAdverts;
}

void LocalAdService::Initialise() {
  Update();
  ++initialiseCount_;
}

void LocalAdService::SetInterstitialCallback(std::shared_ptr<AdEventHandler> handler) {
  // Catching up before the swap lets an advert that is already over report to the handler it was
  // shown under, not to the new one.
  Update();
  interstitialHandler_ = std::move(handler);
}

void LocalAdService::SetRewardedVideoCallback(std::shared_ptr<AdEventHandler> handler) {
  Update();
  rewardedHandler_ = std::move(handler);
}

bool LocalAdService::IsInterstitialLoaded() {
  Update();
  return Loaded(AdPlacement::Interstitial, clock_());
}

bool LocalAdService::IsRewardedVideoLoaded() {
  Update();
  return Loaded(AdPlacement::RewardedVideo, clock_());
}

void LocalAdService::ShowInterstitial() { Show(AdPlacement::Interstitial); }
void LocalAdService::ShowRewardedVideo() { Show(AdPlacement::RewardedVideo); }

bool LocalAdService::Loaded(AdPlacement placement, double now) const {
  // A showing advert blocks both placements, not just its own.
  if (options_.noFill || showing_) return false;
  return now >= (placement == AdPlacement::Interstitial ? interstitialReadyAt_ : rewardedReadyAt_);
}

void LocalAdService::Show(AdPlacement placement) {
  Update();
  const double now = clock_();
  if (!Loaded(placement, now)) {
    // No fill is named first, as it holds whatever the clock says; a failed show changes neither
    // the ready times nor the advert next in turn.
    std::string why = options_.noFill ? "no fill: the local advert service is set to have no adverts"
                      : showing_      ? "another advert is showing"
                                      : "no advert has loaded yet";
    Deliver(HandlerOf(placement), AdEventKind::Error, {std::move(why)});
    return;
  }
  const std::vector<HouseAdvert>& adverts = HouseAdverts();
  const double length =
      placement == AdPlacement::Interstitial ? options_.interstitialSeconds : options_.rewardedVideoSeconds;
  // Both placements draw from one rotation, which only a successful show moves on: with six
  // adverts, the seventh show brings the first again.
  showing_ = Showing{placement, adverts[nextAdvert_ % adverts.size()], now, now + length};
  ++nextAdvert_;
  // Sent once showing_ is set, so a handler that calls showing() finds the new advert.
  Deliver(HandlerOf(placement), AdEventKind::Opened);
}

void LocalAdService::Update() {
  // Passes the planned end, not the current time, so a late call doesn't delay the next load: with
  // default options an interstitial shown at 10 ends at 15 and is ready at 16, even if Update
  // first runs at 20.
  if (showing_ && clock_() >= showing_->endsAt) End(showing_->endsAt, true);
}

bool LocalAdService::Close() {
  // An advert whose time is up ends here as finished, with any reward, and Close then returns
  // false unless a handler has put up another that can be closed.
  Update();
  std::optional<ShownAdvert> shown = showing();
  if (!shown || !shown->closeAvailable) return false;
  // Closed early, so no reward, and the reload counts from now.
  End(clock_(), false);
  return true;
}

std::optional<ShownAdvert> LocalAdService::showing() {
  Update();
  if (!showing_) return std::nullopt;
  const double now = clock_();
  ShownAdvert shown;
  shown.placement = showing_->placement;
  shown.advert = showing_->advert;
  shown.secondsLeft = showing_->endsAt - now;
  // By default an interstitial shown at 10 can be closed from 12 on.
  shown.closeAvailable = showing_->placement == AdPlacement::RewardedVideo ||
                         now - showing_->shownAt >= options_.interstitialCloseAfterSeconds;
  return shown;
}

void LocalAdService::End(double at, bool finished) {
  // Copied out because the reset below destroys the advert it is read from.
  const AdPlacement placement = showing_->placement;
  // The state is settled before any handler runs, so a handler may show the next advert.
  showing_.reset();
  (placement == AdPlacement::Interstitial ? interstitialReadyAt_ : rewardedReadyAt_) = at + options_.loadSeconds;
  // One handler gets both events, and this copy keeps it alive even if it replaces itself while
  // handling RewardEarned.
  const std::shared_ptr<AdEventHandler> handler = HandlerOf(placement);
  if (finished && placement == AdPlacement::RewardedVideo) Deliver(handler, AdEventKind::RewardEarned);
  Deliver(handler, AdEventKind::Closed);
}

std::shared_ptr<AdEventHandler> LocalAdService::HandlerOf(AdPlacement placement) const {
  return placement == AdPlacement::Interstitial ? interstitialHandler_ : rewardedHandler_;
}

void LocalAdService::Deliver(const std::shared_ptr<AdEventHandler>& handler, AdEventKind kind, AdError error) {
  // Without a handler the event is dropped, not kept for one registered later.
  if (handler) handler->OnAdEvent(kind, error);
}

void DeclareLocalAdServiceSettings(SettingsFile& settings) {
  settings.DescribeSection(kAdvertsSettingsSection,
                           "The local advert service: house adverts for the game's own courses and vehicles.\n"
                           "Nothing is sent anywhere.");
  settings.DeclareBool(kAdvertsSettingsSection, kNoFillKey, false,
                       "true: no advert is ever ready, as when an advert network has nothing to show.");
}

LocalAdServiceOptions ReadLocalAdServiceOptions(const SettingsFile& settings) {
  LocalAdServiceOptions options;
  // Only this option comes from the file; the durations keep their defaults.
  options.noFill = settings.GetBool(kAdvertsSettingsSection, kNoFillKey);
  return options;
}

LocalAdServiceOptions LoadLocalAdServiceOptions(const fs::path& settingsFile, Log& log) {
  // These defaults are the answer whenever the reading callback below isn't run.
  LocalAdServiceOptions options;
  ReadSettingsSection(
      settingsFile, kAdvertsSettingsSection, DeclareLocalAdServiceSettings,
      [&options](const SettingsFile& settings) { options = ReadLocalAdServiceOptions(settings); }, log);
  return options;
}

}  // namespace tr
