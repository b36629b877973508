#pragma once
// The course run's clock and referee. It counts the ride down once a second, credits
// time and pays coins for each checkpoint passed, and ends the ride: a win once all
// three checkpoint objects are switched off, a loss when the clock reaches 0:00.
// It also owns the course's pause, continue, restart and quit buttons, the cabinet's
// coin slot, and the clock, checkpoint and coin read-outs.
//
// Progress is seen only through the checkpoint objects' own active flags: off means
// passed. The checkpoint components switch them off.

#include <array>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_text.h"

namespace tr {

class Timer : public ComponentOf<Timer> {
 public:
  static constexpr std::string_view kTypeName = "Timer";

  // Read-outs.
  Ref<UiText> TimerText;
  Ref<UiText> CzekpointText;
  Ref<UiText> Cointext;
  // The course's checkpoints; inactive means passed.
  Ref<SceneObject> checkpoint1;
  Ref<SceneObject> checkpoint2;
  Ref<SceneObject> checkpoint3;
  Ref<SceneObject> bonus;  // while active, each tick adds 7 s
  Ref<SceneObject> gameOver;
  Ref<SceneObject> endoftime;
  Ref<SceneObject> youWin;
  Ref<SceneObject> check;  // checkpoint notice, hidden on a win
  Ref<SceneObject> pausePanel;
  Ref<SceneObject> yourstats;
  Ref<SceneObject> MonetyAnim;  // shown while a checkpoint reward is being paid
  ClipRef gameover;             // played once on a loss
  ClipRef monety;               // checkpoint rewards and the coin slot

  // Tuning.
  float Minutes = 0;  // clock at the start of the ride, counted down
  float Seconds = 0;
  float easyMinutes = 0;  // added once at the start for the easy choice and the middle band
  float easySeconds = 0;
  float normalMinutes = 0;  // added once at the start for the normal choice
  float normalSeconds = 0;
  float czasdodany = 0;  // minutes credited for each of the first two checkpoints
  int Nagrodacheck = 0;  // coins per checkpoint
  int Wygrana = 0;       // coins for winning the course
  bool Miasto = false;   // free ride: the clock stands still and the arrow is hidden

  // Run state.
  float Minutesup = 0;   // minutes shown: Minutes plus the checkpoint credits
  float Minutesup1 = 0;  // Minutes plus one credit, from the last tick with checkpoint1 passed
  float Zaliczone = 0;   // checkpoints passed, shown as N/3
  int Blokadacheck = 0;  // 0..3: how many checkpoint rewards have been started
  float wybortrudnosci = 0;
  float licznik = 0;  // coin-slot credits
  int FreeTime = 0;   // bought seconds for this ride
  int Coins = 0;      // stored balance as of the last tick
  Ref<SceneObject> Arrow;

  // Creation and every tick: the whole per-second bookkeeping, in a fixed order.
  void Refresh();
  void CountDown();
  void MinusMinute() { Minutes -= 1; }
  void MinusSeconds() { Seconds -= 1; }
  void StopTimer();
  void WinGame();
  void SavePlayer();
  void PauseGame();
  void ContinueGame();
  void RestartGame();
  void EndGame();
  // Interstitial buttons of the result panels, paced by the ride counter.
  void ShowDefaultAd();
  void ShowDefaultAdQuit();

  TimedSequence Wait();
  TimedSequence Checkdodaj();
  TimedSequence waitsec();
  TimedSequence waitsec1();
  TimedSequence waitsec2();

  void Describe(FieldBinder& b) override;
  void OnCreate() override;
  void OnFrame() override;

 private:
  void ApplyDifficulty();
  void UnlockCourseAchievement();
  void ShowStatsAfterEndOfTime();
  bool AnyCheckpointActive() const;

  float kontrolka = 0;  // 1 once the difficulty step has run
  // Checkpoints 1..3 whose reward has been started: each is paid once.
  std::array<bool, 3> rewardStarted_{};
  Ref<AudioSource> audio;
  // Scaled time at which the latest waitsec2 started: while time stands still, further
  // ones would all end together and add nothing but memory.
  double lastStatsWaitStart_ = -1.0;
};

}  // namespace tr
