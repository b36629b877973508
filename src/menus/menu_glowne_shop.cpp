// The main menu's shop: upgrades, energy cans, extra time and resets for the next ride,
// and the course unlocks. Every change is read-modify-write on the stored settings at
// the moment of the purchase.

#include <cstdint>
#include <string>

#include "menus/menu_glowne.h"
#include "platform/core/engine.h"
#include "platform/store/preference_store.h"
#include "state/pref_keys.h"
#include "state/stored_counts.h"

namespace tr {

namespace {

constexpr float kShopVolume = 0.7f;
constexpr double kNoticeSeconds = 2.0;

void Charge(PreferenceStore& prefs, int price) { AddToStoredCount(prefs, keys::Coins, -std::int64_t{price}); }

}  // namespace

// The test is against the balance the last frame saw (the menu's copy, refreshed every
// frame), so two purchases in one frame both pass it.
bool MenuGlowne::Affordable(int price, TimedSequence (MenuGlowne::*notice)(), std::string_view noticeName) {
  if (Coins >= price) return true;
  PlayPurchaseSound(notenough);
  StartSequence(std::string(noticeName), (this->*notice)());
  return false;
}

void MenuGlowne::PlayPurchaseSound(const ClipRef& clip) {
  if (clip) sound->PlayOneShot(clip, kShopVolume);
}

void MenuGlowne::MaxSpeedUpgrade() {
  if (!Affordable(TopSpeedCost, &MenuGlowne::Notcoin3, "Notcoin3")) return;
  PreferenceStore& prefs = engine().prefs();
  Charge(prefs, TopSpeedCost);
  prefs.SetInt(keys::TopSpeed, 82);
  PlayPurchaseSound(bought);
  TopSpeedUp->SetActive(false);
}

void MenuGlowne::TractionUpgrade() {
  if (!Affordable(TractionCost, &MenuGlowne::Notcoin3, "Notcoin3")) return;
  PreferenceStore& prefs = engine().prefs();
  Charge(prefs, TractionCost);
  prefs.SetInt(keys::Traction, 3);
  PlayPurchaseSound(bought);
  TractionUp->SetActive(false);
}

void MenuGlowne::BuyEnergy() {
  if (!Affordable(Energycost, &MenuGlowne::Notcoin3, "Notcoin3")) return;
  PreferenceStore& prefs = engine().prefs();
  Charge(prefs, Energycost);
  LiczbaBoostow = AddToStoredCount(prefs, keys::LiczbaBoostow, 3);
  PlayPurchaseSound(bought);
  IloscPuszek = Ref<UiText>(BoostText->GetComponent<UiText>());
  IloscPuszek->Set(std::to_string(LiczbaBoostow));
}

// Set, not added: a second purchase before the ride charges again for the same seconds.
void MenuGlowne::FreetimeStart() {
  if (!Affordable(FreeTimecost, &MenuGlowne::Notcoin, "Notcoin")) return;
  PreferenceStore& prefs = engine().prefs();
  prefs.SetInt(keys::FreeTime, FreeTime);
  Charge(prefs, FreeTimecost);
  if (TimeBuy) TimeBuy->SetActive(false);
  if (TimeBuySold) TimeBuySold->SetActive(true);
  PlayPurchaseSound(bought);
}

void MenuGlowne::ExtraResetStart() {
  if (!Affordable(ExtraResetcost, &MenuGlowne::Notcoin, "Notcoin")) return;
  PreferenceStore& prefs = engine().prefs();
  AddToStoredCount(prefs, keys::ExtraReset, ExtraResetadd);
  Charge(prefs, ExtraResetcost);
  PlayPurchaseSound(bought);
  if (ResetBuy) ResetBuy->SetActive(false);
  if (ResetuySold) ResetuySold->SetActive(true);
  if (ResetText) ResetText->Set(std::to_string(prefs.GetInt(keys::ExtraReset, 0)));
}

void MenuGlowne::UnlockCourse(std::string_view key, int price, const Ref<SceneObject>& buy,
                              const Ref<SceneObject>& content) {
  if (!Affordable(price, &MenuGlowne::Notcoin2, "Notcoin2")) return;
  PreferenceStore& prefs = engine().prefs();
  prefs.SetInt(key, 2);
  Charge(prefs, price);
  if (buy) buy->SetActive(false);
  if (content) content->SetActive(true);
  PlayPurchaseSound(bought);
}

void MenuGlowne::Level2start() { UnlockCourse(keys::Level2, level2cost, Level2objbuy, Level2obj); }
void MenuGlowne::Level3start() { UnlockCourse(keys::Level3, level3cost, Level3objbuy, Level3obj); }
void MenuGlowne::Level4start() { UnlockCourse(keys::Level4, level4cost, Level4objbuy, Level4obj); }

// The last course is a gift: no balance test and no charge.
void MenuGlowne::Level5start() {
  engine().prefs().SetInt(keys::Level5, 2);
  if (Level5objbuy) Level5objbuy->SetActive(false);
  if (Level5obj) Level5obj->SetActive(true);
  PlayPurchaseSound(bought);
}

TimedSequence MenuGlowne::ShowNotice(Ref<SceneObject> notice) {
  if (notice) notice->SetActive(true);
  co_await WaitSeconds(kNoticeSeconds);
  if (notice) notice->SetActive(false);
}

TimedSequence MenuGlowne::Notcoin() { return ShowNotice(Notenoughcoin); }
TimedSequence MenuGlowne::Notcoin2() { return ShowNotice(Notenoughcoin2); }
TimedSequence MenuGlowne::Notcoin3() { return ShowNotice(Notenoughcoin3); }

}  // namespace tr
