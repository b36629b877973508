#include "course/timer.h"

#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "course/timer_format.h"
#include "menus/adverts.h"
#include "menus/cabinet_book.h"
#include "menus/game_services_ids.h"
#include "menus/game_services_script.h"
#include "platform/core/engine.h"
#include "platform/core/number_format.h"
#include "platform/input/input_state.h"
#include "platform/store/preference_store.h"
#include "state/pref_keys.h"
#include "state/stored_counts.h"

namespace tr {

namespace {

constexpr float kSoundVolume = 0.7f;

// The achievement of the course at that build index; the fifth course has none.
std::optional<std::string> CourseAchievement(const GameServicesIds& ids, int sceneIndex) {
  switch (sceneIndex) {
    case 1: return ids.achievement_easy_trail;
    case 2: return ids.achievement_green_valley;
    case 3: return ids.achievement_rocky_moountain;
    case 4: return ids.achievement_hill_city;
    default: return std::nullopt;
  }
}

}  // namespace

void Timer::OnCreate() {
  // A cabinet game's ride time counts from here.
  if (CabinetBook* book = CabinetBook::Of(engine())) book->RideBegins(engine().time().timeAsDouble());
  Refresh();
}

bool Timer::AnyCheckpointActive() const {
  return checkpoint1->activeSelf() || checkpoint2->activeSelf() || checkpoint3->activeSelf();
}

// The order of these steps is part of the game: the win is judged before the next tick
// is queued, rewards are judged on last tick's Blokadacheck before it moves on, and the
// shown minutes are rebuilt from Minutes every time.
void Timer::Refresh() {
  PreferenceStore& prefs = engine().prefs();
  engine().device().KeepScreenAwake(true);

  Coins = prefs.GetInt(keys::Coins, 0);
  Cointext->Set(std::to_string(Coins));

  MonetyAnim->SetActive(false);
  pausePanel->SetActive(false);

  audio = Ref<AudioSource>(object().GetComponent<AudioSource>());

  yourstats->SetActive(false);

  wybortrudnosci = prefs.GetFloat(keys::wybortrudnosci, 0.0f);
  licznik = prefs.GetFloat(keys::licznik, 0.0f);

  if (AnyCheckpointActive()) youWin->SetActive(false);

  WinGame();

  endoftime->SetActive(false);

  StartSequence("Wait", Wait());

  gameOver->SetActive(false);

  // Each checkpoint passed starts its own reward, once, in whatever order the checkpoints
  // were passed and however many went in one second.
  const bool passed1 = !checkpoint1->activeSelf();
  const bool passed2 = !checkpoint2->activeSelf();
  const bool passed3 = !checkpoint3->activeSelf();
  for (auto [passed, started] : {std::pair{passed1, &rewardStarted_[0]}, std::pair{passed2, &rewardStarted_[1]},
                                 std::pair{passed3, &rewardStarted_[2]}}) {
    if (!passed || *started) continue;
    *started = true;
    StartSequence("Checkdodaj", Checkdodaj());
  }

  // Counted, not tallied tick by tick: each checkpoint passed counts once, so the count
  // never passes 3 and a checkpoint missed before a later one does not inflate it.
  const int passedCount = int{passed1} + int{passed2} + int{passed3};
  if (passedCount > 0) {
    Zaliczone = static_cast<float>(passedCount);
    Blokadacheck = passedCount;
  }
  // The first two checkpoints credit their minutes on top of this tick's Minutes; the
  // third credits none, because passing it ends the course.
  Minutesup = Minutes;
  if (passed1) {
    Minutesup1 = Minutes + czasdodany;
    Minutesup = Minutesup1;
  }
  if (passed2) Minutesup = Minutesup + czasdodany;

  if (bonus->activeSelf()) Seconds = Seconds + 7;

  // Bought time is for one ride only.
  FreeTime = prefs.GetInt(keys::FreeTime, 0);
  prefs.SetInt(keys::FreeTime, 0);

  Arrow = Ref<SceneObject>(engine().FindWithTag("Arrow"));
  if (Miasto && Arrow) Arrow->SetActive(false);
}

// Steps 2 and 3 use the minutes the previous Refresh showed, before a rolled-over minute
// is taken away: that is why 1:00 goes to 0:59 and the loss comes on 0:01 -> 0:00.
void Timer::CountDown() {
  if (Seconds <= 0) {
    Seconds = 60;
    Minutes = Minutes - 1;
  }
  if (Minutesup >= 0 && !Miasto) Seconds = Seconds - 1;
  if (Minutesup <= 0 && Seconds <= 0) {
    StopTimer();
    return;
  }
  Refresh();
}

void Timer::OnFrame() {
  if (kontrolka < 1) ApplyDifficulty();

  // The coin slot counts in every state, paused or after the ride.
  if (InputOf(engine()).GetKeyDown("joystick button 0")) {
    audio->PlayOneShot(monety, kSoundVolume);
    licznik = licznik + 1;
    // On a cabinet the coin is also a credit waiting at the next start screen.
    CabinetBook::CoinElsewhere(engine());
  }

  if (endoftime->activeSelf()) ShowStatsAfterEndOfTime();

  TimerText->Set(ClockText(Minutesup, Seconds));
  CzekpointText->Set(FormatGeneral(Zaliczone) + "/3");
  // The balance read-out follows the store in every frame, not only on the ticks: the
  // win pays and then freezes time, so no tick would ever show what it paid.
  Cointext->Set(std::to_string(engine().prefs().GetInt(keys::Coins, 0)));

  SavePlayer();
}

void Timer::ApplyDifficulty() {
  const float w = wybortrudnosci;
  if (w > 0.5f) {
    Minutes += easyMinutes;
    Seconds += easySeconds;
  }
  if (w < -0.5f) {
    Minutes += normalMinutes;
    Seconds += normalSeconds;
  }
  // The middle band (the default 0 included) is the only one that grants bought time;
  // exactly +-0.5 adds nothing at all.
  if (w > -0.5f && w < 0.5f) {
    Minutes += easyMinutes;
    Seconds = Seconds + easySeconds + static_cast<float>(FreeTime);
  }
  kontrolka = 1;
}

void Timer::ShowStatsAfterEndOfTime() {
  const double now = engine().time().timeAsDouble();
  if (now == lastStatsWaitStart_) return;
  lastStatsWaitStart_ = now;
  StartSequence("waitsec2", waitsec2());
}

void Timer::SavePlayer() {
  engine().prefs().SetFloat(keys::wybortrudnosci, wybortrudnosci);
  engine().prefs().SetFloat(keys::licznik, licznik);
}

void Timer::WinGame() {
  if (AnyCheckpointActive()) return;
  if (CabinetBook* book = CabinetBook::Of(engine())) book->RideEnds(true, engine().time().timeAsDouble());

  // Paid on every winning tick: resuming time after a win (pause, continue) pays again.
  AddEarning(engine().prefs(), Wygrana);

  youWin->SetActive(true);
  check->SetActive(false);
  gameOver->SetActive(false);

  // Freezing time holds the tick chain, so the next tick does not judge the win again.
  engine().time().SetTimeScale(0);

  UnlockCourseAchievement();
}

void Timer::UnlockCourseAchievement() {
  const int scene = engine().scenes().loadedSceneIndex();
  std::optional<std::string> id = CourseAchievement(GameServicesIdsOf(engine()), scene);
  if (!id) return;
  try {
    GameServicesScript::UnlockAchievement(engine(), *id);
  } catch (const MissingReference& e) {
    // Without a signed-in games service the unlock is lost, but the rest of the winning
    // tick (the 3/3 read-out, the queued tick) must still happen.
    engine().log().Line("[GameServices] achievement " + *id + " not unlocked: " + e.what());
  }
}

void Timer::StopTimer() {
  if (CabinetBook* book = CabinetBook::Of(engine())) book->RideEnds(false, engine().time().timeAsDouble());
  Minutes = 0;
  Seconds = 0;
  gameOver->SetActive(true);
  audio->PlayOneShot(gameover, kSoundVolume);
  endoftime->SetActive(true);
  StartSequence("waitsec", waitsec());
}

void Timer::PauseGame() {
  pausePanel->SetActive(true);
  engine().time().SetTimeScale(0);
}

void Timer::ContinueGame() {
  pausePanel->SetActive(false);
  engine().time().SetTimeScale(1);
}

// By build index, not by name: a scene list may repeat a course under several indices,
// and the restarted ride must keep its index (achievement, next course).
void Timer::RestartGame() {
  engine().scenes().LoadScene(engine().scenes().loadedSceneIndex());
  engine().time().SetTimeScale(1);
}

void Timer::EndGame() {
  engine().scenes().LoadScene(0);
  engine().time().SetTimeScale(1);
}

void Timer::ShowDefaultAd() { Adverts::ShowDefaultAd(engine()); }

void Timer::ShowDefaultAdQuit() { Adverts::ShowDefaultAdQuit(engine()); }

TimedSequence Timer::Wait() {
  co_await WaitSeconds(1);
  CountDown();
}

TimedSequence Timer::Checkdodaj() {
  MonetyAnim->SetActive(true);
  audio->PlayOneShot(monety, kSoundVolume);
  co_await WaitSeconds(2);
  MonetyAnim->SetActive(false);
  PreferenceStore& prefs = engine().prefs();
  AddEarning(prefs, Nagrodacheck);
  Coins = prefs.GetInt(keys::Coins, 0);
}

TimedSequence Timer::waitsec() {
  co_await WaitSeconds(11);
  engine().scenes().LoadScene(0);
  engine().time().SetTimeScale(1);
}

TimedSequence Timer::waitsec1() {
  co_await WaitSeconds(3);
  engine().scenes().LoadScene(engine().scenes().loadedSceneIndex() + 1);
}

TimedSequence Timer::waitsec2() {
  co_await WaitSeconds(3);
  yourstats->SetActive(true);
}

void Timer::Describe(FieldBinder& b) {
  b.Field("TimerText", TimerText);
  b.Field("CzekpointText", CzekpointText);
  b.Field("Cointext", Cointext);
  b.Field("checkpoint1", checkpoint1);
  b.Field("checkpoint2", checkpoint2);
  b.Field("checkpoint3", checkpoint3);
  b.Field("bonus", bonus);
  b.Field("gameOver", gameOver);
  b.Field("endoftime", endoftime);
  b.Field("youWin", youWin);
  b.Field("check", check);
  b.Field("pausePanel", pausePanel);
  b.Field("yourstats", yourstats);
  b.Field("MonetyAnim", MonetyAnim);
  b.Field("gameover", gameover);
  b.Field("monety", monety);

  b.Field("Minutes", Minutes);
  b.Field("Seconds", Seconds);
  b.Field("easyMinutes", easyMinutes);
  b.Field("easySeconds", easySeconds);
  b.Field("normalMinutes", normalMinutes);
  b.Field("normalSeconds", normalSeconds);
  b.Field("czasdodany", czasdodany);
  b.Field("Nagrodacheck", Nagrodacheck);
  b.Field("Wygrana", Wygrana);
  b.Field("Miasto", Miasto);

  b.Field("Minutesup", Minutesup);
  b.Field("Minutesup1", Minutesup1);
  b.Field("Zaliczone", Zaliczone);
  b.Field("Blokadacheck", Blokadacheck);
  b.Property("kontrolka", [this] { return nlohmann::json(kontrolka); });
  b.Field("wybortrudnosci", wybortrudnosci);
  b.Field("licznik", licznik);
  b.Field("FreeTime", FreeTime);
  b.Field("Coins", Coins);
  b.Field("Arrow", Arrow);
  b.Property("audio", [this] { return audio ? nlohmann::json(audio->object().name()) : nlohmann::json(); });

  b.Operation("CountDown", [this] { CountDown(); });
  b.Operation("MinusMinute", [this] { MinusMinute(); });
  b.Operation("MinusSeconds", [this] { MinusSeconds(); });
  b.Operation("StopTimer", [this] { StopTimer(); });
  b.Operation("WinGame", [this] { WinGame(); });
  b.Operation("SavePlayer", [this] { SavePlayer(); });
  b.Operation("PauseGame", [this] { PauseGame(); });
  b.Operation("ContinueGame", [this] { ContinueGame(); });
  b.Operation("RestartGame", [this] { RestartGame(); });
  b.Operation("EndGame", [this] { EndGame(); });
  b.Operation("ShowDefaultAd", [this] { ShowDefaultAd(); });
  b.Operation("ShowDefaultAdQuit", [this] { ShowDefaultAdQuit(); });
  // Animation events and buttons may start the sequences too (nothing in the ride starts waitsec1).
  b.Operation("Wait", [this] { StartSequence("Wait", Wait()); });
  b.Operation("Checkdodaj", [this] { StartSequence("Checkdodaj", Checkdodaj()); });
  b.Operation("waitsec", [this] { StartSequence("waitsec", waitsec()); });
  b.Operation("waitsec1", [this] { StartSequence("waitsec1", waitsec1()); });
  b.Operation("waitsec2", [this] { StartSequence("waitsec2", waitsec2()); });
}

}  // namespace tr
