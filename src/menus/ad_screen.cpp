#include "menus/ad_screen.h"

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/render/screen.h"
#include "platform/services/local_ad_service.h"
#include "platform/ui/immediate_gui.h"

namespace tr {

namespace {

std::optional<ShownAdvert> Shown(LocalAdService* service) { return service ? service->showing() : std::nullopt; }

const char* PlacementName(AdPlacement placement) {
  return placement == AdPlacement::Interstitial ? "interstitial" : "rewarded video";
}

int WholeSecondsLeft(const ShownAdvert& shown) { return static_cast<int>(std::ceil(shown.secondsLeft - 1e-9)); }

}  // namespace

void AdScreen::EnsureExists(Engine& engine) {
  if (!engine.FindService<LocalAdService>()) return;
  for (SceneObject* o : engine.AllObjects())
    if (o->GetComponent<AdScreen>()) return;
  SceneObject& holder = engine.CreateObject(std::string(kObjectName));
  engine.KeepAcrossLoads(holder);
  holder.AddComponent<AdScreen>();
}

LocalAdService* AdScreen::service() const { return engine().FindService<LocalAdService>(); }

void AdScreen::OnFrame() {
  if (LocalAdService* s = service()) s->Update();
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
  ImmediateGui& gui = ImmediateGuiOf(engine());
  gui.Label({w * 0.1f, h * 0.2f, w * 0.8f, h * 0.15f}, shown->advert.title);
  gui.Label({w * 0.1f, h * 0.4f, w * 0.8f, h * 0.2f}, shown->advert.text);
  const std::string countdown = shown->placement == AdPlacement::RewardedVideo
                                    ? "Reward in " + std::to_string(WholeSecondsLeft(*shown)) + " s"
                                    : "Advert ends in " + std::to_string(WholeSecondsLeft(*shown)) + " s";
  gui.Label({w * 0.1f, h * 0.7f, w * 0.5f, h * 0.08f}, countdown);
  if (shown->closeAvailable && gui.Button({w * 0.7f, h * 0.7f, w * 0.2f, h * 0.08f}, kCloseLabel)) Close();
}

void AdScreen::Close() {
  if (LocalAdService* s = service()) s->Close();
}

void AdScreen::Describe(FieldBinder& b) {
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
