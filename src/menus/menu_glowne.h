#pragma once
// The phone flow's main menu: coin balance and energy cans, the upgrade offers, course
// and vehicle choice, music and steering settings, the parts shop (with its camera
// glide), the games-service buttons, and Play, which loads the chosen course in the
// background behind a percentage read-out.
//
// Everything that matters between launches lives in the stored settings; the fields
// below are copies refreshed at set-up and every frame. The shop's purchases are in
// menu_glowne_shop.cpp.

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_text.h"

namespace tr {

// The loading read-out for a background load's progress: 0.9 (ready, held back) is 100%.
std::string LoadingReadout(float progress);

class MenuGlowne : public ComponentOf<MenuGlowne> {
 public:
  static constexpr std::string_view kTypeName = "MenuGlowne";

  // Main view, hidden while the shop is open.
  Ref<SceneObject> Logo;
  Ref<SceneObject> Pasekgorny;
  Ref<SceneObject> Awards;
  Ref<SceneObject> Ranking;
  Ref<SceneObject> Poziomy;
  Ref<SceneObject> GetCoins;
  Ref<SceneObject> StartButon;
  Ref<SceneObject> Quit;
  Ref<SceneObject> PartsButton;
  Ref<SceneObject> TopSpeedUp;
  Ref<SceneObject> TractionUp;
  Ref<SceneObject> SettingsButton;
  Ref<SceneObject> SettingsPopup;
  int Coins = 0;
  int Coinpoints = 0;
  Ref<UiText> Cointext;
  Ref<SceneObject> Notenoughcoin;   // may be empty
  Ref<SceneObject> Notenoughcoin2;  // may be empty
  Ref<SceneObject> Notenoughcoin3;  // may be empty
  ClipRef bought;                   // may be empty
  ClipRef notenough;                // may be empty
  Ref<AudioSource> sound;           // the menu object's own source, found at set-up
  int FreeTime = 0;                 // seconds the extra-time purchase grants
  int FreeTimecost = 0;
  Ref<SceneObject> Camera;
  float CameraSpeed = 0;
  Vector3 Menucamera;
  Vector3 Shopcamera;
  Ref<SceneObject> PartsShop;
  int NumerPozycji = 1;          // camera target: 1 main view, 2 shop
  float speed = 1;               // camera glide, world units per frame
  Ref<SceneObject> TimeBuy;      // may be empty
  Ref<SceneObject> TimeBuySold;  // may be empty
  int ExtraReset = 0;
  int ExtraResetadd = 0;
  int ExtraResetcost = 0;
  int Energycost = 0;
  int LiczbaBoostow = 0;
  Ref<UiText> ResetText;            // may be empty
  Ref<SceneObject> ResetBuy;        // may be empty
  Ref<SceneObject> ResetuySold;     // may be empty
  Ref<SceneObject> Loading_Screen;  // may be empty
  Ref<UiText> LoadingText;          // may be empty
  Ref<SceneObject> Level1;
  Ref<SceneObject> Level2;
  Ref<SceneObject> Level3;
  Ref<SceneObject> Level4;
  Ref<SceneObject> Level5;
  int numerpoziomu = 0;  // selected course 1..5
  int level2 = 0;
  int level3 = 0;
  int level4 = 0;
  int level5 = 0;
  int level2cost = 0;
  Ref<SceneObject> Level2obj;  // may be empty
  Ref<SceneObject> Level2objbuy;
  int level3cost = 0;
  Ref<SceneObject> Level3obj;  // may be empty
  Ref<SceneObject> Level3objbuy;
  int level4cost = 0;
  Ref<SceneObject> Level4obj;  // may be empty
  Ref<SceneObject> Level4objbuy;
  int level5cost = 0;          // course 5 is given away: nothing charges it
  Ref<SceneObject> Level5obj;  // may be empty
  Ref<SceneObject> Level5objbuy;
  Ref<SceneObject> zniknijguzik;  // may be empty
  int coinrewarded = 0;
  int ZerowaczReklamlicznika = 0;
  int MaxSpeedupgrade = 6;
  int Tractionupgrade = 0;
  int FirstTime = 0;
  int TopSpeed = 0;
  int TopSpeedCost = 0;
  int Traction = 0;
  int TractionCost = 0;
  int Muzyka = 0;
  Ref<SceneObject> MuzykaSource;
  Ref<SceneObject> MuzykaOnButton;
  Ref<SceneObject> MuzykaOffButton;
  int NumerPojazdu = 0;
  Ref<SceneObject> Pojazd1;
  Ref<SceneObject> Pojazd2;
  int TypSterowania = 0;
  Ref<SceneObject> TiltOnButton;
  Ref<SceneObject> ArrowOnButton;
  Ref<SceneObject> BoostText;  // found at set-up by its tag
  Ref<UiText> IloscPuszek;     // BoostText's text element

  void OnCreate() override;
  void OnFrame() override;
  void Describe(FieldBinder& b) override;

  // Buttons of the main view.
  void LoadASceneWhenPlayIsPressed_MainMenu();
  void F_QuitGame();
  void UIButtonActivateLeaderboard();
  void UIButtonShowAchievementsUI();
  void PartsShopActivate();
  void PartsShopDeActivate();
  void SettingsActivate();
  void SettingsDeActivate();
  void MusicOn();
  void MusicOff();
  void TiltOn();
  void ArrowOn();
  void NastepnyEtap();
  void PoprzedniEtap();
  void NastepnyPojazd();
  void PoprzedniPojazd();

  // The shop (menu_glowne_shop.cpp).
  void MaxSpeedUpgrade();
  void TractionUpgrade();
  void BuyEnergy();
  void FreetimeStart();
  void ExtraResetStart();
  void Level2start();
  void Level3start();
  void Level4start();
  void Level5start();

  // Adverts.
  void InitializeSdk();
  void SetDelegates();
  void ShowDefaultAd();
  void ShowDefaultAdQuit();
  void WatchAdForCoins();
  void ShowRewardedAd() {}

  TimedSequence AsynchronousLoad(int course);
  TimedSequence Notcoin();
  TimedSequence Notcoin2();
  TimedSequence Notcoin3();

 private:
  void ShowMainView(bool on);
  void UpdateCourseUnlock(std::string_view key, int& copy, const Ref<SceneObject>& buy,
                          const Ref<SceneObject>& content);
  // The balance test of a purchase; on refusal plays the refusal sound and starts the notice.
  bool Affordable(int price, TimedSequence (MenuGlowne::*notice)(), std::string_view noticeName);
  void PlayPurchaseSound(const ClipRef& clip);
  void UnlockCourse(std::string_view key, int price, const Ref<SceneObject>& buy, const Ref<SceneObject>& content);
  static TimedSequence ShowNotice(Ref<SceneObject> notice);
};

}  // namespace tr
