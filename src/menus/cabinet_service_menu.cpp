/*
 * Runs the operator's menu: Show keeps one of four pages active, and the button operations change
 * the CabinetBook. Each frame OnFrame takes a coin if one came in and rewrites the bookkeeping and
 * setting texts from the book, whichever page is showing, so the operations only change the book
 * and leave those texts to the next refresh. The book is required here: Book throws when the run
 * has none.
 */
#include "menus/cabinet_service_menu.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "menus/cabinet_book.h"
#include "platform/core/engine.h"
#include "platform/input/input_state.h"
#include "state/global_control.h"

namespace tr {
namespace {

// Hours, minutes and seconds ("1:02:03"), or minutes and seconds under an hour ("2:03").
std::string Duration(double seconds) {
  // Adding 0.5 rounds to the nearest second before the hour is tested, so 3599.6 becomes 3600 and
  // reads "1:00:00", not "60:00".
  const auto whole = static_cast<long long>(seconds + 0.5);
  char text[32];
  if (whole >= 3600) {
    // For 3723 s: 3723 / 60 is 62 whole minutes, of which 62 % 60 leaves 2 beside the hour, giving
    // "1:02:03".
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  }
  return text;
}

// The rows of the bookkeeping page, in the order of its texts.
void FillRows(const nlohmann::json& section, RefList<UiText>& texts) {
  // These eleven counts and the two durations after them fill thirteen texts by position, so a key
  // added or moved here needs the same change in both text lists.
  const char* counts[] = {"coins",      "credits_given",      "credits_used",         "credits_left",
                          "coins_short", "games_started",     "games_started_easy",   "games_started_normal",
                          "free_games", "games_won",          "games_lost"};
  std::size_t row = 0;
  // `section` is const, so operator[] cannot create a missing key: each one must be present, and
  // hold a number for get to succeed.
  for (const char* key : counts) texts[row++]->Set(std::to_string(section[key].get<std::int64_t>()));
  texts[row++]->Set(Duration(section["ride_seconds"].get<double>()));
  texts[row++]->Set(Duration(section["average_ride_seconds"].get<double>()));
}

const char* OnOff(bool on) { return on ? "ON" : "OFF"; }

}  // namespace

// Looked up on each call instead of being kept, so the menu holds no pointer of its own to the
// book.
CabinetBook& CabinetServiceMenu::Book() {
  CabinetBook* book = CabinetBook::Of(engine());
  if (!book) throw MissingReference("no cabinet bookkeeping in this run");
  return *book;
}

void CabinetServiceMenu::OnCreate() { Show(bookPage); }

void CabinetServiceMenu::OnFrame() {
  // Coins count here too, and are credits when the cabinet is back at its start screen.
  if (InputOf(engine()).GetKeyDown("joystick button 0")) CabinetBook::CoinElsewhere(engine());
  CabinetBook& book = Book();
  ShowBook(book);
  ShowSettingTexts(book);
}

void CabinetServiceMenu::ShowBook(CabinetBook& book) {
  const nlohmann::json all = book.Json();
  // The totals sit at the top level and the figures since the reset under "since_reset" with the
  // same key names, which lets FillRows serve both.
  FillRows(all, totalTexts);
  FillRows(all["since_reset"], sinceResetTexts);
}

void CabinetServiceMenu::ShowSettingTexts(CabinetBook& book) {
  const CabinetBook::Settings& s = book.settings();
  coinsPerCreditText->Set("COINS PER CREDIT: " + std::to_string(s.coinsPerCredit));
  freePlayText->Set(std::string("FREE PLAY: ") + OnOff(s.freePlay));
  attractSoundText->Set(std::string("ATTRACT SOUND: ") + OnOff(s.attractSound));
  // The sign carries the choice: above 0 is easy, below 0 is normal, and 0 keeps the last choice.
  firstDifficultyText->Set(std::string("OFFER FIRST: ") +
                           (s.firstDifficulty > 0 ? "EASY" : s.firstDifficulty < 0 ? "NORMAL" : "LAST CHOICE"));
  priceText->Set(book.PriceText());
}

void CabinetServiceMenu::Show(const Ref<SceneObject>& page) {
  // Pages are compared by the object they refer to, so one pass turns the wanted page on and the
  // other three off. A new page has to join this list, or Show would never switch it.
  for (const Ref<SceneObject>* p : {&bookPage, &settingsPage, &inputPage, &resetPage}) {
    (*p)->SetActive(p->get() == page.get());
  }
}

void CabinetServiceMenu::ShowBookkeeping() { Show(bookPage); }
void CabinetServiceMenu::ShowSettings() { Show(settingsPage); }
void CabinetServiceMenu::ShowInputTest() { Show(inputPage); }

void CabinetServiceMenu::AskReset() {
  Show(resetPage);
  // Clears the notice of an earlier reset, so that it is not taken for the answer to this
  // question.
  noticeText->Set("");
}

void CabinetServiceMenu::ConfirmReset() {
  // The confirming press counts only where the question was asked.
  if (!resetPage->activeSelf()) return;
  Book().ResetBookkeeping();
  noticeText->Set("BOOKKEEPING SINCE RESET CLEARED");
  // Leaving the question page also closes the guard above: a second confirming press does nothing
  // until AskReset shows the page again.
  Show(bookPage);
}

void CabinetServiceMenu::Leave() { engine().scenes().LoadScene(kAttractScene); }

void CabinetServiceMenu::ChangePrice(int coins) {
  // The return value is the number of credits the waiting coins make at the new price. It is added
  // to `licznik`, since the credits already there must stay.
  const int credits = Book().SetCoinsPerCredit(coins);
  // Coins waiting that now pay for a credit are credits at the next start screen.
  if (credits > 0 && GlobalControl::Instance) GlobalControl::Instance->licznik += static_cast<float>(credits);
}

void CabinetServiceMenu::CoinsPerCreditDown() { ChangePrice(Book().settings().coinsPerCredit - 1); }
void CabinetServiceMenu::CoinsPerCreditUp() { ChangePrice(Book().settings().coinsPerCredit + 1); }
void CabinetServiceMenu::ToggleFreePlay() { Book().SetFreePlay(!Book().settings().freePlay); }
void CabinetServiceMenu::ToggleAttractSound() { Book().SetAttractSound(!Book().settings().attractSound); }

// Last choice, then easy, then normal, and round again.
void CabinetServiceMenu::NextFirstDifficulty() {
  const int now = Book().settings().firstDifficulty;
  // By value: 0 gives 1, 1 gives -1, and -1 gives 0.
  Book().SetFirstDifficulty(now == 0 ? 1 : now > 0 ? -1 : 0);
}

void CabinetServiceMenu::Describe(FieldBinder& b) {
  b.Field("bookPage", bookPage);
  b.Field("settingsPage", settingsPage);
  b.Field("inputPage", inputPage);
  b.Field("resetPage", resetPage);
  b.Field("totalTexts", totalTexts);
  b.Field("sinceResetTexts", sinceResetTexts);
  b.Field("noticeText", noticeText);
  b.Field("coinsPerCreditText", coinsPerCreditText);
  b.Field("freePlayText", freePlayText);
  b.Field("attractSoundText", attractSoundText);
  b.Field("firstDifficultyText", firstDifficultyText);
  b.Field("priceText", priceText);
  b.Operation("ShowBookkeeping", [this] { ShowBookkeeping(); });
  b.Operation("ShowSettings", [this] { ShowSettings(); });
  b.Operation("ShowInputTest", [this] { ShowInputTest(); });
  b.Operation("AskReset", [this] { AskReset(); });
  b.Operation("ConfirmReset", [this] { ConfirmReset(); });
  b.Operation("Leave", [this] { Leave(); });
  b.Operation("CoinsPerCreditDown", [this] { CoinsPerCreditDown(); });
  b.Operation("CoinsPerCreditUp", [this] { CoinsPerCreditUp(); });
  b.Operation("ToggleFreePlay", [this] { ToggleFreePlay(); });
  b.Operation("ToggleAttractSound", [this] { ToggleAttractSound(); });
  b.Operation("NextFirstDifficulty", [this] { NextFirstDifficulty(); });
}

}  // namespace tr
