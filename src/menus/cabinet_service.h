#pragma once
// The operator's side of the attract and start screens: the service button opens the
// service menu (never once a game is starting), the price of a game is shown, and the
// operator's settings for these screens are applied.
//
// On the first cabinet screen of a run it also gives GlobalControl the credits the
// bookkeeping kept, so a cabinet switched off keeps what was paid for.

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/ui/ui_text.h"

namespace tr {

class CabinetService : public ComponentOf<CabinetService> {
 public:
  static constexpr std::string_view kTypeName = "CabinetService";
  static constexpr std::string_view kServiceButton = "service";

  Ref<UiText> priceText;    // optional: "2 COINS 1 CREDIT", "FREE PLAY"
  std::string pricePrefix;  // written before the price ("INSERT COIN  -  ")
  Ref<UiText> coinsText;    // optional: the coins in towards the next credit
  Ref<AudioSource> music;   // optional: silenced when the attract sound is off
  bool newVisit = false;    // this screen begins a new rider's visit: offer the first difficulty
  std::string serviceScene = "cabinet_service";

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  void OnFrame() override;
  // After GlobalControl, before the screens that read the credits from it.
  int creationOrder() const override { return -900; }
};

}  // namespace tr
