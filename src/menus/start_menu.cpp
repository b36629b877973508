/*
 * Runs the cabinet's start screen: it counts coins, takes the difficulty from the stick, and on
 * the start button plays a timed tutorial before loading the course. OnCreate copies the shared
 * values out of GlobalControl, OnFrame works on those copies, and SavePlayer writes them back at
 * the end of each frame. The field wrzucone separates the phases, -1 while waiting and 1 once a
 * game has been started. The instrukcja sequence ends in StartLevel, while waitfilmc looks after
 * the idle screen and is stopped as soon as a game starts.
 */
#include "menus/start_menu.h"

#include <initializer_list>

#include <nlohmann/json.hpp>

#include "menus/cabinet_book.h"
#include "platform/core/engine.h"
#include "platform/core/number_format.h"
#include "platform/input/input_state.h"
#include "platform/ui/ui_image.h"
#include "state/first_run.h"
#include "state/global_control.h"

namespace tr {
namespace {

// White as the cabinet screens give it: every channel at 255 on a 0..1 scale, which
// renders as full intensity.
Color WhiteAt(float opacity) { return {255.0f, 255.0f, 255.0f, opacity}; }

// The picture must sit on the button's own object; without one this throws rather than leaving the
// choice unmarked.
void Tint(const Ref<UiButton>& button, Color c) {
  UiImage* image = button->object().GetComponent<UiImage>();
  if (!image) throw MissingReference("button without a picture");
  image->SetTint(c);
}

}  // namespace

// Needs GlobalControl::Instance and the scene references to be set already, as they are used here
// without a test.
void StartMenu::OnCreate() {
  for (const Ref<SceneObject>* o :
       {&instrukcjatlo, &kierownica, &hamulec, &pedaly, &przycisk, &przerzutki, &czasomierz, &film2, &film1})
    (*o)->SetActive(false);
  wrzucone = -1;
  mute = 0;
  GlobalControl& shared = *GlobalControl::Instance;
  licznik = shared.licznik;
  wybortrudnosci = shared.wybortrudnosci;
  przejechaneflofull = shared.przejechaneflofull;
  menublok = shared.menublok;
  press->SetActive(false);
  wait->SetActive(false);
  audio = Ref<AudioSource>(object().GetComponent<AudioSource>());
  // Without it a fresh cabinet's vehicle would have a top speed of 0 and never move.
  if (engine().prefs().GetInt(keys::FirstTime, 0) == 0) StoreStockVehicle(engine().prefs());
}

void StartMenu::OnFrame() {
  InputState& input = InputOf(engine());

  const bool freePlay = CabinetBook::FreePlayOn(engine());
  // The start is judged before the coin of the same frame is counted. A game already
  // starting is not started again: a second press must not spend another credit.
  if (input.GetKeyDown("joystick button 3") && press->activeSelf() && wrzucone < 0) {
    wrzucone = 1;
    // Paid here, before the tutorial, and shared by SavePlayer at the end of this same frame. Free
    // play leaves the count alone.
    if (!freePlay) licznik -= 1;
    if (CabinetBook* book = CabinetBook::Of(engine())) book->GameStarted(wybortrudnosci);
    press->SetActive(false);
    mute = 1;
    wait->SetActive(true);
    StartSequence("instrukcja", instrukcja());
  }
  // Coins count in either phase, so one dropped during the tutorial is kept as credit.
  if (input.GetKeyDown("joystick button 0")) {
    audio->PlayOneShot(monety, kSoundVolume);
    licznik += static_cast<float>(CabinetBook::AcceptCoin(engine()));
  }
  // The coin is a key as well, but it has been counted just above: if it raised licznik from 0 to
  // 1, the insert prompt stays silent.
  if (input.anyKeyDown() && wrzucone < 0) {
    film2->SetActive(false);
    film1->SetActive(false);
    if (licznik < 1 && !press->activeSelf() && mute < 0.5f) audio->PlayOneShot(insert, kSoundVolume);
    StartSequence("waitfilmc", waitfilmc());
  }
  // A waitfilmc begun before the coin could otherwise reload this scene in the middle of the
  // 31-second tutorial, because spending the last credit hides press again.
  if (wrzucone > 0) StopSequences("waitfilmc");
  // Comes after the start test, so a coin shows press in its own frame but the game can start from
  // the next frame at the earliest.
  if (licznik > 0 || freePlay) {
    press->SetActive(true);
    start->SetActive(false);
  }

  credits = "KREDYTY " + FormatFixed(licznik, 0);
  creditsText->Set(credits);

  // The axis is read afresh for each test, as the cabinet's stick may move between reads.
  if (static_cast<double>(input.GetAxisRaw("Horizontal")) < -kDeadZone && !wait->activeSelf()) ChooseDifficulty(1);
  // Left chooses 1 and right -1. Once wait is shown the choice is locked, so it cannot change
  // under the tutorial.
  if (static_cast<double>(input.GetAxisRaw("Horizontal")) > kDeadZone && !wait->activeSelf()) ChooseDifficulty(-1);
  // Only a stick back inside the dead zone rearms the selection sound; holding it over plays
  // nothing more.
  if (const double axis = input.GetAxisRaw("Horizontal"); axis < kDeadZone && axis > -kDeadZone) zagralo = 0;

  // The option not chosen is dimmed to 0.45 opacity. At 0 neither branch runs and both buttons
  // keep their tint.
  if (wybortrudnosci > 0) {
    Tint(normalButton, WhiteAt(0.45f));
    Tint(easyButton, WhiteAt(1.0f));
  }
  if (wybortrudnosci < 0) {
    Tint(easyButton, WhiteAt(0.45f));
    Tint(normalButton, WhiteAt(1.0f));
  }

  przejechaneflofull = 0;
  // Is 0 only while press is shown and no game has started, and 1 otherwise.
  menublok = press->activeSelf() && wrzucone < 0 ? 0.0f : 1.0f;
  SavePlayer();
}

// The selection sound comes once per deflection and only while no credit is shown.
void StartMenu::ChooseDifficulty(float choice) {
  wybortrudnosci = choice;
  if (zagralo < 1 && !press->activeSelf()) audio->PlayOneShot(wybor, kSoundVolume);
  zagralo = 1;
}

// Only a negative choice loads the normal course, so an untouched 0 goes to the easy one.
void StartMenu::StartLevel() {
  engine().scenes().LoadScene(wybortrudnosci < 0 ? kNormalCourseScene : kEasyCourseScene);
}

// The counterpart of the copying in OnCreate: a field added to one must be added to the other, or
// its value is lost between scenes.
void StartMenu::SavePlayer() {
  GlobalControl& shared = *GlobalControl::Instance;
  shared.licznik = licznik;
  shared.wybortrudnosci = wybortrudnosci;
  shared.przejechaneflofull = przejechaneflofull;
  shared.menublok = menublok;
}

// Tests the credit once, on entry. With none it waits 15 seconds and, if press is still hidden,
// reloads the scene; with at least one it skips that wait and hides filmy at once for 25 seconds.
TimedSequence StartMenu::waitfilmc() {
  if (licznik < 1) {
    co_await WaitSeconds(15);
    // Nobody paid: start the screen afresh.
    if (!press->activeSelf()) engine().scenes().LoadScene(kStartScreenScene);
  }
  filmy->SetActive(false);
  co_await WaitSeconds(25);
  filmy->SetActive(true);
}

// Shows one picture at a time over instrukcjatlo for 7 + 4 x 6 = 31 seconds, hiding each before
// the next. The last stays up while the course loads.
TimedSequence StartMenu::instrukcja() {
  instrukcjatlo->SetActive(true);
  kierownica->SetActive(true);
  co_await WaitSeconds(7);
  kierownica->SetActive(false);
  hamulec->SetActive(true);
  co_await WaitSeconds(6);
  hamulec->SetActive(false);
  pedaly->SetActive(true);
  co_await WaitSeconds(6);
  pedaly->SetActive(false);
  przycisk->SetActive(true);
  co_await WaitSeconds(6);
  przycisk->SetActive(false);
  czasomierz->SetActive(true);
  co_await WaitSeconds(6);
  StartLevel();
}

void StartMenu::Describe(FieldBinder& b) {
  b.Field("start", start);
  b.Field("press", press);
  b.Field("wait", wait);
  b.Field("film1", film1);
  b.Field("film2", film2);
  b.Field("filmy", filmy);
  b.Field("easy", easy);
  b.Field("normal", normal);
  b.Field("instrukcjatlo", instrukcjatlo);
  b.Field("kierownica", kierownica);
  b.Field("hamulec", hamulec);
  b.Field("pedaly", pedaly);
  b.Field("przycisk", przycisk);
  b.Field("przerzutki", przerzutki);
  b.Field("czasomierz", czasomierz);
  b.Field("monety", monety);
  b.Field("insert", insert);
  b.Field("licznik", licznik);
  b.Field("wybortrudnosci", wybortrudnosci);
  b.Field("przejechaneflofull", przejechaneflofull);
  b.Field("mojwybor", mojwybor);
  b.Field("menublok", menublok);
  b.Field("zagralo", zagralo);
  b.Field("wrzucone", wrzucone);
  b.Field("mute", mute);
  b.Property("audio", [this] { return audio ? nlohmann::json(audio->object().name()) : nlohmann::json(); });
  b.Field("credits", credits);
  b.Field("creditsText", creditsText);
  b.Field("easyButton", easyButton);
  b.Field("normalButton", normalButton);
  b.Field("wybor", wybor);
  b.Operation("StartLevel", [this] { StartLevel(); });
  b.Operation("SavePlayer", [this] { SavePlayer(); });
  b.Operation("waitfilmc", [this] { StartSequence("waitfilmc", waitfilmc()); });
  // Started from here the tutorial bypasses OnFrame's checks: no credit is spent and wrzucone
  // stays as it was.
  b.Operation("instrukcja", [this] { StartSequence("instrukcja", instrukcja()); });
}

}  // namespace tr
