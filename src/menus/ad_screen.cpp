/*
 * Draws the running advert as a full screen over the game and closes it on a key or a button. Each
 * frame OnFrame first moves the local advert service on, then looks for a closing key;
 * OnImmediateGui asks the same service what is showing and lays out film, texts, countdown and bar
 * from that answer. The screen keeps no advert state of its own: drawing, the described fields and
 * Close go back to the service. EnsureExists needs that service registered beforehand, since
 * without it no screen is made.
 */
#include "menus/ad_screen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/render/screen.h"
#include "platform/services/local_ad_service.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/interface_focus.h"

namespace tr {

namespace {

std::optional<ShownAdvert> Shown(LocalAdService* service) { return service ? service->showing() : std::nullopt; }

const char* PlacementName(AdPlacement placement) {
  return placement == AdPlacement::Interstitial ? "interstitial" : "rewarded video";
}

// Rounds up, so 4.2 seconds left reads 5 and 0 appears only when the time is out. The tiny
// subtraction keeps a value a hair above a whole number, such as 5.0000000001, at 5 instead of 6.
int WholeSecondsLeft(const ShownAdvert& shown) { return static_cast<int>(std::ceil(shown.secondsLeft - 1e-9)); }

// The house adverts' films: the game's own courses, the one the advert is about (the
// meadow for the rest).
const char* FilmFor(const std::string& title) {
  // Must be tested before "City", which a "Hill City" title contains as well; the other way round
  // it would get the film-city picture.
  if (title.find("Hill City") != std::string::npos) return "film-village";
  if (title.find("City") != std::string::npos) return "film-city";
  if (title.find("Mountain") != std::string::npos) return "film-mountain";
  if (title.find("Valley") != std::string::npos) return "film-valley";
  return "film-meadow";
}

double ShownSeconds(const LocalAdService& service, AdPlacement placement) {
  return placement == AdPlacement::RewardedVideo ? service.options().rewardedVideoSeconds
                                                 : service.options().interstitialSeconds;
}

}  // namespace

void AdScreen::EnsureExists(Engine& engine) {
  if (!engine.FindService<LocalAdService>()) return;
  // A carrier counts whether it is live or not, so calling this after each advert leaves at most
  // one screen made here.
  for (SceneObject* o : engine.AllObjects())
    if (o->GetComponent<AdScreen>()) return;
  SceneObject& holder = engine.CreateObject(std::string(kObjectName));
  engine.KeepAcrossLoads(holder);
  holder.AddComponent<AdScreen>();
}

LocalAdService* AdScreen::service() const { return engine().FindService<LocalAdService>(); }

void AdScreen::OnFrame() {
  LocalAdService* s = service();
  if (!s) return;
  // Comes before the showing test, so the keys are judged against the advert's state at this
  // frame's time.
  s->Update();
  if (!s->showing()) return;
  // Return or Escape close it once the close button is offered (Close waits for that).
  const std::optional<UiCommand> key = CoverForKeys(engine());
  if (key && (*key == UiCommand::Press || *key == UiCommand::Back || *key == UiCommand::Pause)) Close();
}

void AdScreen::OnImmediateGui() {
  std::optional<ShownAdvert> shown = Shown(service());
  if (!shown) return;
  // One screen draws: the first live one, so a scene's own screen wins over the kept one.
  for (SceneObject* o : engine().AllObjects()) {
    if (o->IsLive() && o->GetComponent<AdScreen>()) {
      if (o != &object()) return;
      break;
    }
  }
  // The window registers its screen; without one the headless size applies.
  const Screen* registered = engine().FindService<Screen>();
  const Screen screen = registered ? *registered : Screen();
  const float w = static_cast<float>(screen.width());
  const float h = static_cast<float>(screen.height());
  // On a 1080-pixel-high screen u is 1.5, so the 56-unit banner is 84 pixels high.
  const float u = h / 720.0f;  // reference pixels of a 720-pixel-high screen
  ImmediateGui& gui = ImmediateGuiOf(engine());
  const bool rewarded = shown->placement == AdPlacement::RewardedVideo;

  // The advert covers the whole game: a dark screen, a banner, the "film" and the copy.
  gui.Box({0, 0, w, h}, {0.02f, 0.03f, 0.07f, 1.0f}, 0);
  gui.Box({0, 0, w, 56 * u}, {0.52f, 0.26f, 0.76f, 1.0f}, 0);
  gui.StyledLabel({24 * u, 0, w * 0.6f, 56 * u}, rewarded ? "REWARDED VIDEO" : "ADVERT",
                  {GuiTextStyle::Align::MiddleLeft, 28 * u, Color::White()});
  // The 820-unit cap limits the film's height to 369 units. The advert text ends 126 units below
  // the film, at 80 + 369 + 126 = 575 at most, just above the countdown, which starts at 580.
  const float filmW = std::min(w * 0.62f, 820 * u), filmH = filmW * 0.45f;
  const float filmX = (w - filmW) * 0.5f, filmY = 80 * u;
  gui.Box({filmX - 6 * u, filmY - 6 * u, filmW + 12 * u, filmH + 12 * u}, {1, 1, 1, 0.15f}, 12 * u);
  gui.DrawPicture({filmX, filmY, filmW, filmH}, PictureRef{FilmFor(shown->advert.title)});
  gui.StyledLabel({w * 0.08f, filmY + filmH + 20 * u, w * 0.84f, 64 * u}, shown->advert.title,
                  {GuiTextStyle::Align::MiddleCenter, 48 * u, {1.0f, 0.8f, 0.2f, 1.0f}});
  gui.StyledLabel({w * 0.08f, filmY + filmH + 86 * u, w * 0.84f, 40 * u}, shown->advert.text,
                  {GuiTextStyle::Align::MiddleCenter, 26 * u, Color::White()});

  // The countdown: seconds left and a bar running down with them.
  const int left = WholeSecondsLeft(*shown);
  const std::string countdown = rewarded ? "Reward in " + std::to_string(left) + " s"
                                         : "Advert ends in " + std::to_string(left) + " s";
  const float barY = h - 100 * u, barW = w * 0.5f, barX = w * 0.1f;
  gui.StyledLabel({barX, barY - 40 * u, barW, 36 * u}, countdown,
                  {GuiTextStyle::Align::MiddleLeft, 26 * u, {0.8f, 0.85f, 0.95f, 1.0f}});
  // The service can be dereferenced here: shown would be empty, and the method left at the top,
  // had none been found.
  const double total = ShownSeconds(*service(), shown->placement);
  // With 6 of 30 seconds left the share is 0.2. A total of zero gives an empty bar instead of a
  // division by zero, and the clamp keeps the bar inside its track.
  const float share = total > 0 ? static_cast<float>(std::clamp(shown->secondsLeft / total, 0.0, 1.0)) : 0.0f;
  gui.Box({barX, barY, barW, 14 * u}, {1, 1, 1, 0.15f}, 7 * u);
  if (share > 0) gui.Box({barX, barY, barW * share, 14 * u}, {0.52f, 0.26f, 0.76f, 1.0f}, 7 * u);
  if (shown->closeAvailable && gui.Button({w * 0.7f, barY - 44 * u, w * 0.2f, 64 * u}, kCloseLabel)) Close();
}

void AdScreen::Close() {
  // No test of closeAvailable is made here; for the key path in OnFrame that decision lies with
  // the service.
  if (LocalAdService* s = service()) s->Close();
}

void AdScreen::Describe(FieldBinder& b) {
  // Each getter asks the service again when it is read, so a dump shows the advert of that moment;
  // with none showing the fields read "none", empty texts, 0 and false.
  b.Property("showing", [this] {
    std::optional<ShownAdvert> shown = Shown(service());
    return nlohmann::json(shown ? PlacementName(shown->placement) : "none");
  });
  b.Property("title", [this] {
    std::optional<ShownAdvert> shown = Shown(service());
    return nlohmann::json(shown ? shown->advert.title : "");
  });
  b.Property("text", [this] {
    std::optional<ShownAdvert> shown = Shown(service());
    return nlohmann::json(shown ? shown->advert.text : "");
  });
  // Whole seconds, as the countdown shows them.
  b.Property("secondsLeft", [this] {
    std::optional<ShownAdvert> shown = Shown(service());
    return nlohmann::json(shown ? WholeSecondsLeft(*shown) : 0);
  });
  b.Property("closeAvailable", [this] {
    std::optional<ShownAdvert> shown = Shown(service());
    return nlohmann::json(shown && shown->closeAvailable);
  });
  b.Operation("Close", [this] { Close(); });
}

}  // namespace tr
