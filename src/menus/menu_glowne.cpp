/*
 * Runs the menu from the stored settings: set-up copies them into fields, the per-frame update
 * reads the changeable ones again and redraws from them, and the button handlers mostly write a
 * setting or a field that a later frame turns into what is visible. The course arrows change
 * numerpoziomu freely, OnFrame turns it into one active panel, and Play looks at the panels rather
 * than the number. Loading then runs as a sequence that holds the new scene back until the
 * read-out has been set to 100%. Set-up has to find the audio source and the tagged text before
 * the shop's handlers use them.
 */
#include "menus/menu_glowne.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "menus/adverts.h"
#include "menus/game_services_ids.h"
#include "menus/game_services_script.h"
#include "platform/core/engine.h"
#include "platform/core/number_format.h"
#include "platform/services/game_services.h"
#include "platform/store/preference_store.h"
#include "platform/ui/ui_image.h"
#include "state/first_run.h"
#include "state/pref_keys.h"

namespace tr {

namespace {

// The selected button of a pair is drawn at full white, the other at half brightness; alpha stays
// 1 so neither turns transparent.
constexpr Color kChosenTint{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kOtherTint{0.5f, 0.5f, 0.5f, 1.0f};
// A background load holds at this progress until its activation is allowed.
constexpr float kLoadReady = 0.9f;

// Throws when the button has no image. The handlers below therefore tint last, when the setting is
// already stored.
void Tint(const Ref<SceneObject>& button, Color c) {
  UiImage* image = button->GetComponent<UiImage>();
  if (!image) throw MissingReference("settings button without an image");
  image->SetTint(c);
}

}  // namespace

std::string LoadingReadout(float progress) {
  const float shown = std::clamp(progress / kLoadReady, 0.0f, 1.0f) * 100.0f;
  return "加载  " + std::to_string(static_cast<int>(RoundHalfEven(shown))) + "%";
}

// The order is the game's: a missing BoostText ends set-up before the advert service
// starts, and GetCoins then stays hidden.
void MenuGlowne::OnCreate() {
  PreferenceStore& prefs = engine().prefs();
  // Hidden first and shown again by the last statement of set-up, so the button appears only after
  // the steps between have succeeded.
  GetCoins->SetActive(false);

  // 0 is tilt and 1 is arrows, the values TiltOn and ArrowOn store.
  TypSterowania = prefs.GetInt(keys::TypSterowania, 0);

  NumerPojazdu = prefs.GetInt(keys::NumerPojazdu, 0);
  if (NumerPojazdu == 0) {
    Pojazd1->SetActive(true);
    Pojazd2->SetActive(false);
  }
  // Any stored value from 1 up shows the second vehicle; a negative one would leave both objects
  // as the scene set them.
  if (NumerPojazdu >= 1) {
    Pojazd1->SetActive(false);
    Pojazd2->SetActive(true);
  }

  // 0 means on, so music plays when nothing has been stored yet. A value other than 0 or 1 leaves
  // the source as the scene set it.
  Muzyka = prefs.GetInt(keys::Muzyka, 0);
  if (Muzyka == 0) MuzykaSource->SetActive(true);
  if (Muzyka == 1) MuzykaSource->SetActive(false);

  // First run: the stock vehicle; the copies catch up in the next frame.
  FirstTime = prefs.GetInt(keys::FirstTime, 0);
  if (FirstTime != 0) {
    TopSpeed = prefs.GetInt(keys::TopSpeed, 0);
    Traction = prefs.GetInt(keys::Traction, 0);
  } else {
    StoreStockVehicle(prefs);
  }

  NumerPozycji = 1;
  engine().device().KeepScreenAwake(true);
  prefs.SetInt(keys::Licznikdoreklamy, 0);

  // Matches numerpoziomu = 1 below, so course 1 is on show even before the first OnFrame.
  Level1->SetActive(true);
  Level2->SetActive(false);
  Level3->SetActive(false);
  Level4->SetActive(false);
  Level5->SetActive(false);
  numerpoziomu = 1;

  // PlayPurchaseSound uses this without a test, so the menu object needs an AudioSource of its own
  // once the shop has clips to play.
  sound = Ref<AudioSource>(object().GetComponent<AudioSource>());

  if (Notenoughcoin) Notenoughcoin->SetActive(false);
  if (Notenoughcoin2) Notenoughcoin2->SetActive(false);

  // What was bought for a ride is for the next ride only.
  prefs.SetInt(keys::ExtraReset, 0);
  prefs.SetInt(keys::FreeTime, 0);

  LiczbaBoostow = prefs.GetInt(keys::LiczbaBoostow, 0);

  BoostText = Ref<SceneObject>(engine().FindWithTag("BoostText"));
  // The can count is drawn here and in BuyEnergy only. OnFrame does not refresh it, so a new
  // writer of LiczbaBoostow has to redraw the text itself.
  IloscPuszek = Ref<UiText>(BoostText->GetComponent<UiText>());
  IloscPuszek->Set(std::to_string(LiczbaBoostow));

  InitializeSdk();
  SetDelegates();

  GetCoins->SetActive(true);
}

// Reads balance, upgrades and unlocks again, so a change stored by another part of the game shows
// within a frame without being announced. The shop's price test compares against the Coins copied
// here.
void MenuGlowne::OnFrame() {
  PreferenceStore& prefs = engine().prefs();
  TopSpeed = prefs.GetInt(keys::TopSpeed, 0);
  Traction = prefs.GetInt(keys::Traction, 0);

  // The shop stores 82 for top speed and 3 for traction, so one purchase passes either threshold
  // and the offer also stays hidden in later runs. Nothing here shows an offer again if the value
  // drops.
  if (TopSpeed >= 80) TopSpeedUp->SetActive(false);
  if (Traction >= 2) TractionUp->SetActive(false);

  // Per frame, not per second: the glide is slower at lower frame rates.
  if (NumerPozycji == 1) Camera->SetPosition(Vector3::MoveTowards(Camera->position(), Menucamera, speed));
  if (NumerPozycji == 2) Camera->SetPosition(Vector3::MoveTowards(Camera->position(), Shopcamera, speed));
  // Chosen after the glide, so the camera sets off one frame after the shop opens or closes.
  // MoveTowards stops at the target instead of overshooting it.
  NumerPozycji = PartsShop->activeSelf() ? 2 : 1;

  Coins = prefs.GetInt(keys::Coins, 0);
  Coinpoints = prefs.GetInt(keys::Coinpoints, 0);
  Cointext->Set(std::to_string(Coins));

  // These calls hide the buy buttons of unlocked courses, and Play depends on that state.
  UpdateCourseUnlock(keys::Level2, level2, Level2objbuy, Level2obj);
  UpdateCourseUnlock(keys::Level3, level3, Level3objbuy, Level3obj);
  UpdateCourseUnlock(keys::Level4, level4, Level4objbuy, Level4obj);
  UpdateCourseUnlock(keys::Level5, level5, Level5objbuy, Level5obj);

  const Ref<SceneObject>* panels[] = {&Level1, &Level2, &Level3, &Level4, &Level5};
  // Only a selection from 1 to 5 touches the panels. Pressing next on course 5 gives 6: no k
  // matches, panel 5 stays on show, and the clamp below restores 5. Previous on course 1 gives 0
  // and ends at 1 in the same way.
  for (int k = 1; k <= 5; ++k) {
    if (numerpoziomu != k) continue;
    for (int i = 1; i <= 5; ++i) (*panels[i - 1])->SetActive(i == k);
  }
  // After the panels: a selection pushed past an end shows nothing new and is pulled back.
  if (numerpoziomu > 4)
    numerpoziomu = 5;
  else if (numerpoziomu <= 1)
    numerpoziomu = 1;

  // Repeated each frame so that the vehicle buttons need only change the field. A stored value
  // such as 2 matches neither test and keeps the second vehicle that set-up chose.
  if (NumerPojazdu == 1) {
    Pojazd2->SetActive(true);
    Pojazd1->SetActive(false);
  }
  if (NumerPojazdu == 0) {
    Pojazd2->SetActive(false);
    Pojazd1->SetActive(true);
  }
}

// The copy is passed by reference so that one body serves level2 to level5. Unlocking goes one
// way: with 0 stored the function returns early and leaves button and content alone, while the 2
// stored by a purchase hides the button and shows the content.
void MenuGlowne::UpdateCourseUnlock(std::string_view key, int& copy, const Ref<SceneObject>& buy,
                                    const Ref<SceneObject>& content) {
  copy = engine().prefs().GetInt(key, 0);
  if (copy < 1) return;
  if (buy) buy->SetActive(false);
  if (content) content->SetActive(true);
}

// The upgrade offers and the settings popup are left out on purpose of the list's effect: they
// keep their own state, so an offer already bought does not come back when the shop closes. The
// listed references are not tested and must be set.
void MenuGlowne::ShowMainView(bool on) {
  for (const Ref<SceneObject>* o :
       {&Logo, &Pasekgorny, &Awards, &Ranking, &Poziomy, &StartButon, &Quit, &GetCoins, &PartsButton, &SettingsButton})
    (*o)->SetActive(on);
}

// The camera is not moved here; OnFrame sees that PartsShop is active and changes the target.
void MenuGlowne::PartsShopActivate() {
  PartsShop->SetActive(true);
  ShowMainView(false);
}

void MenuGlowne::PartsShopDeActivate() {
  PartsShop->SetActive(false);
  ShowMainView(true);
}

void MenuGlowne::SettingsActivate() { SettingsPopup->SetActive(true); }
void MenuGlowne::SettingsDeActivate() { SettingsPopup->SetActive(false); }

// Takes effect at once through the source and at the next start through the stored 0, which
// OnCreate reads.
void MenuGlowne::MusicOn() {
  MuzykaSource->SetActive(true);
  engine().prefs().SetInt(keys::Muzyka, 0);
  Tint(MuzykaOnButton, kChosenTint);
  Tint(MuzykaOffButton, kOtherTint);
}

void MenuGlowne::MusicOff() {
  MuzykaSource->SetActive(false);
  engine().prefs().SetInt(keys::Muzyka, 1);
  Tint(MuzykaOnButton, kOtherTint);
  Tint(MuzykaOffButton, kChosenTint);
}

// Writes the setting only; the TypSterowania field keeps the value read at set-up.
void MenuGlowne::TiltOn() {
  engine().prefs().SetInt(keys::TypSterowania, 0);
  Tint(TiltOnButton, kChosenTint);
  Tint(ArrowOnButton, kOtherTint);
}

void MenuGlowne::ArrowOn() {
  engine().prefs().SetInt(keys::TypSterowania, 1);
  Tint(TiltOnButton, kOtherTint);
  Tint(ArrowOnButton, kChosenTint);
}

// No bounds here: the per-frame update clamps.
void MenuGlowne::NastepnyEtap() { numerpoziomu = numerpoziomu + 1; }
void MenuGlowne::PoprzedniEtap() { numerpoziomu = numerpoziomu - 1; }

// With two vehicles, next and previous set 1 and 0 outright instead of stepping, so repeated
// presses cannot leave the range. OnFrame swaps the objects.
void MenuGlowne::NastepnyPojazd() {
  NumerPojazdu = 1;
  engine().prefs().SetInt(keys::NumerPojazdu, 1);
}

void MenuGlowne::PoprzedniPojazd() {
  NumerPojazdu = 0;
  engine().prefs().SetInt(keys::NumerPojazdu, 0);
}

void MenuGlowne::F_QuitGame() { engine().Quit(); }

// The score goes first, so without an active service the throw ends the handler before the board
// is opened. Coinpoints is the copy from the last frame, widened to the 64 bits the call takes.
void MenuGlowne::UIButtonActivateLeaderboard() {
  GameServicesScript::AddScoreToLeaderboard(engine(), GameServicesIdsOf(engine()).leaderboard_best_players,
                                            static_cast<std::int64_t>(Coinpoints));
  GameServicesScript::ShowLeaderboardsUI(engine());
}

// Looks the service up itself instead of going through GameServicesScript, and throws the same
// kind of error when there is none.
void MenuGlowne::UIButtonShowAchievementsUI() {
  GameServices* service = engine().FindService<GameServices>();
  if (!service) throw MissingReference("no games service in this run");
  service->ShowAchievementsUI();
}

// A course whose buy button is still showing is not loaded. Only one panel is active at
// a time, so at most one load starts.
void MenuGlowne::LoadASceneWhenPlayIsPressed_MainMenu() {
  // Course 1 has no buy button and so no lock test. For the others the lock is the button's active
  // state, not the stored value, so those four buttons must be set even though the unlock code
  // tolerates empty ones.
  if (Level1->activeSelf()) StartSequence("AsynchronousLoad1", AsynchronousLoad(1));
  if (Level2->activeSelf() && !Level2objbuy->activeSelf()) StartSequence("AsynchronousLoad2", AsynchronousLoad(2));
  if (Level3->activeSelf() && !Level3objbuy->activeSelf()) StartSequence("AsynchronousLoad3", AsynchronousLoad(3));
  if (Level4->activeSelf() && !Level4objbuy->activeSelf()) StartSequence("AsynchronousLoad4", AsynchronousLoad(4));
  if (Level5->activeSelf() && !Level5objbuy->activeSelf()) StartSequence("AsynchronousLoad5", AsynchronousLoad(5));
}

TimedSequence MenuGlowne::AsynchronousLoad(int course) {
  if (Loading_Screen) Loading_Screen->SetActive(true);
  // Gives the loading screen a chance to be drawn before the load begins; otherwise the old menu
  // could stay visible while loading starts.
  co_await WaitEndOfFrame();
  auto load = engine().scenes().LoadSceneAsync(course);
  // Must come before the first wait of the loop, or the scene could take over before the read-out
  // reaches 100%.
  load->allowSceneActivation = false;
  while (!load->isDone()) {
    const float p = load->progress();
    if (LoadingText) LoadingText->Set(LoadingReadout(p));
    // An exact comparison, so the progress at which the load is held must be this same float. The
    // text is set just above, so 100% is written before the scene is released.
    if (p == kLoadReady) load->allowSceneActivation = true;
    co_await WaitNextFrame();
  }
}

// These wrappers give the advert functions the engine, so that buttons can reach them as
// operations of this component.
void MenuGlowne::InitializeSdk() { Adverts::InitializeSdk(engine()); }
void MenuGlowne::SetDelegates() { Adverts::SetDelegates(engine()); }
void MenuGlowne::ShowDefaultAd() { Adverts::ShowDefaultAd(engine()); }
void MenuGlowne::ShowDefaultAdQuit() { Adverts::ShowDefaultAdQuit(engine()); }

// The button is hidden only when the advert call returns true; after false it stays for another
// try.
void MenuGlowne::WatchAdForCoins() {
  if (Adverts::WatchAdForCoins(engine(), coinrewarded) && zniknijguzik) zniknijguzik->SetActive(false);
}

// The strings are the names by which fields and operations are reached from outside the class, so
// a member can be renamed in code while its string stays the same.
void MenuGlowne::Describe(FieldBinder& b) {
  b.Field("Logo", Logo);
  b.Field("Pasekgorny", Pasekgorny);
  b.Field("Awards", Awards);
  b.Field("Ranking", Ranking);
  b.Field("Poziomy", Poziomy);
  b.Field("GetCoins", GetCoins);
  b.Field("StartButon", StartButon);
  b.Field("Quit", Quit);
  b.Field("PartsButton", PartsButton);
  b.Field("TopSpeedUp", TopSpeedUp);
  b.Field("TractionUp", TractionUp);
  b.Field("SettingsButton", SettingsButton);
  b.Field("SettingsPopup", SettingsPopup);
  // Copies such as Coins, level2 and TopSpeed are bound too, but set-up or the first frame
  // overwrites them from the stored settings.
  b.Field("Coins", Coins);
  b.Field("Coinpoints", Coinpoints);
  b.Field("Cointext", Cointext);
  b.Field("Notenoughcoin", Notenoughcoin);
  b.Field("Notenoughcoin2", Notenoughcoin2);
  b.Field("Notenoughcoin3", Notenoughcoin3);
  b.Field("bought", bought);
  b.Field("notenough", notenough);
  // OnCreate replaces this reference, and likewise BoostText and IloscPuszek, whatever was bound.
  b.Field("sound", sound);
  b.Field("FreeTime", FreeTime);
  b.Field("FreeTimecost", FreeTimecost);
  b.Field("Camera", Camera);
  b.Field("CameraSpeed", CameraSpeed);
  b.Field("Menucamera", Menucamera);
  b.Field("Shopcamera", Shopcamera);
  b.Field("PartsShop", PartsShop);
  b.Field("NumerPozycji", NumerPozycji);
  b.Field("speed", speed);
  b.Field("TimeBuy", TimeBuy);
  b.Field("TimeBuySold", TimeBuySold);
  b.Field("ExtraReset", ExtraReset);
  b.Field("ExtraResetadd", ExtraResetadd);
  b.Field("ExtraResetcost", ExtraResetcost);
  b.Field("Energycost", Energycost);
  b.Field("LiczbaBoostow", LiczbaBoostow);
  b.Field("ResetText", ResetText);
  b.Field("ResetBuy", ResetBuy);
  b.Field("ResetuySold", ResetuySold);
  b.Field("Loading_Screen", Loading_Screen);
  b.Field("LoadingText", LoadingText);
  b.Field("Level1", Level1);
  b.Field("Level2", Level2);
  b.Field("Level3", Level3);
  b.Field("Level4", Level4);
  b.Field("Level5", Level5);
  b.Field("numerpoziomu", numerpoziomu);
  b.Field("level2", level2);
  b.Field("level3", level3);
  b.Field("level4", level4);
  b.Field("level5", level5);
  // Prices come from these fields alone and default to 0, so a price that is not supplied makes
  // its offer free to anyone with a balance of 0 or more.
  b.Field("level2cost", level2cost);
  b.Field("Level2obj", Level2obj);
  b.Field("Level2objbuy", Level2objbuy);
  b.Field("level3cost", level3cost);
  b.Field("Level3obj", Level3obj);
  b.Field("Level3objbuy", Level3objbuy);
  b.Field("level4cost", level4cost);
  b.Field("Level4obj", Level4obj);
  b.Field("Level4objbuy", Level4objbuy);
  b.Field("level5cost", level5cost);
  b.Field("Level5obj", Level5obj);
  b.Field("Level5objbuy", Level5objbuy);
  b.Field("zniknijguzik", zniknijguzik);
  b.Field("coinrewarded", coinrewarded);
  b.Field("ZerowaczReklamlicznika", ZerowaczReklamlicznika);
  b.Field("MaxSpeedupgrade", MaxSpeedupgrade);
  b.Field("Tractionupgrade", Tractionupgrade);
  b.Field("FirstTime", FirstTime);
  b.Field("TopSpeed", TopSpeed);
  b.Field("TopSpeedCost", TopSpeedCost);
  b.Field("Traction", Traction);
  b.Field("TractionCost", TractionCost);
  b.Field("Muzyka", Muzyka);
  b.Field("MuzykaSource", MuzykaSource);
  b.Field("MuzykaOnButton", MuzykaOnButton);
  b.Field("MuzykaOffButton", MuzykaOffButton);
  b.Field("NumerPojazdu", NumerPojazdu);
  b.Field("Pojazd1", Pojazd1);
  b.Field("Pojazd2", Pojazd2);
  b.Field("TypSterowania", TypSterowania);
  b.Field("TiltOnButton", TiltOnButton);
  b.Field("ArrowOnButton", ArrowOnButton);
  b.Field("BoostText", BoostText);
  b.Field("IloscPuszek", IloscPuszek);

  // The lambdas hold this component's pointer, so the bindings must not be called after it is
  // gone.
  b.Operation("LoadASceneWhenPlayIsPressed_MainMenu", [this] { LoadASceneWhenPlayIsPressed_MainMenu(); });
  b.Operation("F_QuitGame", [this] { F_QuitGame(); });
  b.Operation("UIButtonActivateLeaderboard", [this] { UIButtonActivateLeaderboard(); });
  b.Operation("UIButtonShowAchievementsUI", [this] { UIButtonShowAchievementsUI(); });
  b.Operation("PartsShopActivate", [this] { PartsShopActivate(); });
  b.Operation("PartsShopDeActivate", [this] { PartsShopDeActivate(); });
  b.Operation("SettingsActivate", [this] { SettingsActivate(); });
  b.Operation("SettingsDeActivate", [this] { SettingsDeActivate(); });
  b.Operation("MusicOn", [this] { MusicOn(); });
  b.Operation("MusicOff", [this] { MusicOff(); });
  b.Operation("TiltOn", [this] { TiltOn(); });
  b.Operation("ArrowOn", [this] { ArrowOn(); });
  b.Operation("NastepnyEtap", [this] { NastepnyEtap(); });
  b.Operation("PoprzedniEtap", [this] { PoprzedniEtap(); });
  b.Operation("NastepnyPojazd", [this] { NastepnyPojazd(); });
  b.Operation("PoprzedniPojazd", [this] { PoprzedniPojazd(); });

  b.Operation("MaxSpeedUpgrade", [this] { MaxSpeedUpgrade(); });
  b.Operation("TractionUpgrade", [this] { TractionUpgrade(); });
  b.Operation("BuyEnergy", [this] { BuyEnergy(); });
  b.Operation("FreetimeStart", [this] { FreetimeStart(); });
  b.Operation("ExtraResetStart", [this] { ExtraResetStart(); });
  b.Operation("Level2start", [this] { Level2start(); });
  b.Operation("Level3start", [this] { Level3start(); });
  b.Operation("Level4start", [this] { Level4start(); });
  b.Operation("Level5start", [this] { Level5start(); });

  b.Operation("InitializeSdk", [this] { InitializeSdk(); });
  b.Operation("SetDelegates", [this] { SetDelegates(); });
  b.Operation("ShowDefaultAd", [this] { ShowDefaultAd(); });
  b.Operation("ShowDefaultAdQuit", [this] { ShowDefaultAdQuit(); });
  b.Operation("WatchAdForCoins", [this] { WatchAdForCoins(); });
  b.Operation("ShowRewardedAd", [this] { ShowRewardedAd(); });
}

}  // namespace tr
