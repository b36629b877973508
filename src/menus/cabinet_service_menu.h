#pragma once
// The cabinet operator's service menu, opened by the service button from the attract
// and start screens: the bookkeeping since set-up and since the last reset, the
// settings (price, free play, attract sound, the difficulty offered first), the input
// test, and the reset of the bookkeeping, which asks for a confirming press. Settings
// apply at once. Coins inserted meanwhile count as anywhere else; leaving returns to
// the attract screen with the credits as they were.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_text.h"

namespace tr {

class CabinetBook;

class CabinetServiceMenu : public ComponentOf<CabinetServiceMenu> {
 public:
  static constexpr std::string_view kTypeName = "CabinetServiceMenu";
  static constexpr int kAttractScene = 0;

  // The pages; one is shown at a time.
  Ref<SceneObject> bookPage;
  Ref<SceneObject> settingsPage;
  Ref<SceneObject> inputPage;
  Ref<SceneObject> resetPage;  // asks to confirm the reset
  // Bookkeeping: the value of each row, since set-up and since the reset, in the order
  // coins, credits given, used, left, coins towards a credit, games started, easy,
  // normal, free games, won, lost, ride time, average ride.
  RefList<UiText> totalTexts;
  RefList<UiText> sinceResetTexts;
  Ref<UiText> noticeText;  // what the last action did
  // Settings, each shown on its own button, and the price as the start screen shows it.
  Ref<UiText> coinsPerCreditText;
  Ref<UiText> freePlayText;
  Ref<UiText> attractSoundText;
  Ref<UiText> firstDifficultyText;
  Ref<UiText> priceText;

  void ShowBookkeeping();
  void ShowSettings();
  void ShowInputTest();
  void AskReset();
  void ConfirmReset();  // only while the question is shown
  void Leave();
  void CoinsPerCreditDown();
  void CoinsPerCreditUp();
  void ToggleFreePlay();
  void ToggleAttractSound();
  void NextFirstDifficulty();

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  void OnFrame() override;

 private:
  CabinetBook& Book();
  void Show(const Ref<SceneObject>& page);
  void ShowBook(CabinetBook& book);
  void ShowSettingTexts(CabinetBook& book);
  void ChangePrice(int coins);
};

}  // namespace tr
