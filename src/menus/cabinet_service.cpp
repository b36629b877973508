/*
 * Brings the bookkeeping's credits and settings to the screen it sits on, and opens the service
 * menu from there. OnCreate seeds GlobalControl once; OnFrame then refreshes the texts from the
 * CabinetBook and looks at the service button last. Without a book the texts are left alone, but
 * the button still works.
 */
#include "menus/cabinet_service.h"

#include "menus/cabinet_book.h"
#include "menus/start_menu.h"
#include "platform/core/engine.h"
#include "platform/input/input_state.h"
#include "state/global_control.h"

namespace tr {

void CabinetService::OnCreate() {
  CabinetBook* book = CabinetBook::Of(engine());
  if (!book || !GlobalControl::Instance) return;
  GlobalControl& shared = *GlobalControl::Instance;
  // Assigned, not added: a successful claim replaces the count, a refused one leaves it.
  if (book->ClaimStoredCredits()) shared.licznik = static_cast<float>(book->creditsLeft());
  if (newVisit && book->settings().firstDifficulty != 0)
    shared.wybortrudnosci = static_cast<float>(book->settings().firstDifficulty);
}

void CabinetService::OnFrame() {
  const CabinetBook* book = CabinetBook::Of(engine());
  if (book) {
    if (priceText) priceText->Set(pricePrefix + book->PriceText());
    if (coinsText) {
      const int price = book->settings().coinsPerCredit;
      // Blank in free play or at 0; a coinsShort of 1 at a price of 3 reads "COINS 1/3".
      coinsText->Set(book->settings().freePlay || book->coinsShort() == 0
                         ? std::string()
                         : "COINS " + std::to_string(book->coinsShort()) + "/" + std::to_string(price));
    }
    // Tested every frame, so music enabled later is silenced as well.
    if (music && !book->settings().attractSound && music->enabled()) music->SetEnabled(false);
  }

  if (!InputOf(engine()).GetKeyDown(kServiceButton)) return;
  // A game being started has its credit spent already: it goes on to its ride.
  if (const StartMenu* start = object().GetComponent<StartMenu>(); start && start->wrzucone > 0) return;
  engine().scenes().LoadScene(serviceScene);
}

void CabinetService::Describe(FieldBinder& b) {
  b.Field("priceText", priceText);
  b.Field("pricePrefix", pricePrefix);
  b.Field("coinsText", coinsText);
  b.Field("music", music);
  b.Field("newVisit", newVisit);
  b.Field("serviceScene", serviceScene);
}

}  // namespace tr
