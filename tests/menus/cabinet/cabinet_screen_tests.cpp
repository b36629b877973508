// The cabinet's attract and start screens, run headless on the cabinet fixture.

#include <gtest/gtest.h>

#include <string>

#include "cabinet_run.h"

namespace tr::test {
namespace {

// Scene numbers of the fixture's list. They serve twice, as the --scene a run begins in and as the
// index a scene dump is expected to show, so they must follow the order of cabinet/list.json.
constexpr int kAttract = 0;
constexpr int kStart = 1;
// A start accepted in frame f loads the course at the end of frame f + 1550 (31 s).
constexpr long kInstructionFrames = 1550;

// The start screen's sounds, as its audio source remembers them.
Script& DumpSound(Script& s, long frame) {
  // Both fields are dumped in the same frame because LastClip and SoundCount read them separately.
  // A test may ask those two only about frames it passed here first.
  return s.At(frame, "dump field StartScreen/AudioSource lastOneShot")
      .At(frame, "dump field StartScreen/AudioSource oneShotCount");
}
// Gives an empty string when the field is not an object or has no clip, so an expectation that
// names a clip then fails as a plain mismatch instead of throwing.
std::string LastClip(const CabinetRun& r, long frame) {
  nlohmann::json shot = r.Field(frame, "StartScreen/AudioSource", "lastOneShot");
  return shot.is_object() ? shot.value("clip", "") : "";
}
// There is no fallback here, unlike in LastClip: get<int> throws on a JSON null, so a count that
// was not dumped cannot pass for zero.
int SoundCount(const CabinetRun& r, long frame) {
  return r.Field(frame, "StartScreen/AudioSource", "oneShotCount").get<int>();
}

// The keys fall at frames 2, 20 and 60. At 50 frames a second the second comes 0.36 s after the
// first prompt and must stay silent, while the third comes 1.16 s after it and must prompt again.
TEST(AttractScreen, PromptsOncePerSecondAndACoinMovesOnCarryingTheCredit) {
  // The whole script is written before the game starts and the expectations read the dumps after
  // it has ended. A new expectation therefore needs a matching dump at the same frame.
  Script s;
  s.Tap(2, "a").Tap(20, "b").Tap(60, "c");
  for (long f : {4, 22, 62}) {
    s.At(f, "dump field AttractScreen/AudioSource lastOneShot")
        .At(f, "dump field AttractScreen/AudioSource oneShotCount");
  }
  // The dump at the start of frame 100 still shows the attract screen, because the coin is handled
  // during that frame. The one at 101 already finds the start screen.
  s.Coin(100);
  for (long f : {100, 101}) s.At(f, "dump scene");
  s.At(103, "dump text CreditsText").At(103, "dump object PressPrompt").At(103, "dump object StartPrompt");
  s.At(103, "dump field GlobalControl/GlobalControl licznik").At(103, "dump components GlobalControl");
  CabinetRun r = RunCabinet(kAttract, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  auto count = [&](long f) { return r.Field(f, "AttractScreen/AudioSource", "oneShotCount").get<int>(); };
  EXPECT_EQ(r.Field(4, "AttractScreen/AudioSource", "lastOneShot").value("clip", ""), "insert-coin");
  // The clip and the volume come from the same lastOneShot object. The volume is compared with a
  // tolerance because 0.7 has no exact binary form.
  EXPECT_NEAR(r.Field(4, "AttractScreen/AudioSource", "lastOneShot").value("volumeScale", 0.0), 0.7, 1e-6);
  EXPECT_EQ(count(4), 1);
  EXPECT_EQ(count(22), 1) << "a key within the prompt's second plays nothing";
  EXPECT_EQ(count(62), 2) << "after the second the next key prompts again";

  EXPECT_EQ(r.SceneIndex(100), kAttract);
  EXPECT_EQ(r.SceneIndex(101), kStart);
  EXPECT_EQ(r.Text(103, "CreditsText"), "KREDYTY 1");
  EXPECT_TRUE(r.Active(103, "PressPrompt"));
  EXPECT_FALSE(r.Active(103, "StartPrompt"));
  EXPECT_EQ(r.Field(103, "GlobalControl/GlobalControl", "licznik").get<double>(), 1.0);
  // If the dump lacks its object list, the default is an empty array of size 0, so the check for
  // one holder fails rather than passing by accident.
  EXPECT_EQ(r.At(103, "components").value("objects", nlohmann::json::array()).size(), 1u)
      << "the start screen's own holder removed itself";
}

// Two coins give two credits, then the attract screen is loaded by hand. The credits must survive
// two scene changes, from start to attract and back, which only works if they live outside the
// start screen.
TEST(StartScreen, CreditsLeftOverGoBackAndForthThroughTheHolder) {
  Script s;
  s.At(1, "dump text CreditsText");
  // The coins are tapped in separate frames, 2 and 4, and the dump at 6 leaves the second one time
  // to reach the text.
  s.Coin(2).Coin(4);
  s.At(6, "dump text CreditsText");
  s.At(10, "load 0");
  // The attract screen finds the credits and moves on at once.
  for (long f : {11, 12}) s.At(f, "dump scene");
  s.At(14, "dump text CreditsText").At(14, "dump object PressPrompt");
  CabinetRun r = RunCabinet(kStart, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  EXPECT_EQ(r.Text(1, "CreditsText"), "KREDYTY 0");
  EXPECT_EQ(r.Text(6, "CreditsText"), "KREDYTY 2");
  // The load of frame 10 shows at 11 and the attract screen's own move shows at 12, so that screen
  // lasts a single frame when credits are waiting.
  EXPECT_EQ(r.SceneIndex(11), kAttract);
  EXPECT_EQ(r.SceneIndex(12), kStart);
  EXPECT_EQ(r.Text(14, "CreditsText"), "KREDYTY 2");
  EXPECT_TRUE(r.Active(14, "PressPrompt"));
}

// The first pair of presses is the one that proves the order. If the coin came first, its credit
// would be spent at once, leaving KREDYTY 0 and the wait notice on. The second pair ends at one
// credit in either order, 1 - 1 + 1 or 1 + 1 - 1, and shows what an accepted start switches on.
TEST(StartScreen, StartIsJudgedBeforeTheCoinOfTheSameFrame) {
  Script s;
  // No credit yet: the start is refused, then the coin counts.
  s.Coin(3).StartButton(3);
  s.At(5, "dump text CreditsText").At(5, "dump object WaitNotice").At(5, "dump field StartScreen/StartMenu wrzucone");
  DumpSound(s, 5);
  // With the credit shown: the start spends it, then the coin of that frame adds one.
  s.Coin(10).StartButton(10);
  s.At(12, "dump text CreditsText").At(12, "dump object WaitNotice").At(12, "dump object PressPrompt");
  s.At(12, "dump object PanelHandlebar").At(12, "dump object InstructionBackground");
  s.At(12, "dump field StartScreen/StartMenu wrzucone").At(12, "dump field StartScreen/StartMenu menublok");
  CabinetRun r = RunCabinet(kStart, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  EXPECT_EQ(r.Text(5, "CreditsText"), "KREDYTY 1");
  EXPECT_FALSE(r.Active(5, "WaitNotice"));
  // The value stays at -1 after a refused start and is 1 after an accepted one, as the check at
  // frame 12 shows.
  EXPECT_EQ(r.Field(5, "StartScreen/StartMenu", "wrzucone").get<double>(), -1.0);
  EXPECT_EQ(LastClip(r, 5), "coin-accepted");
  EXPECT_EQ(SoundCount(r, 5), 1) << "a key with a coin counted plays no insert-coin prompt";

  EXPECT_EQ(r.Text(12, "CreditsText"), "KREDYTY 1");
  EXPECT_TRUE(r.Active(12, "WaitNotice"));
  EXPECT_TRUE(r.Active(12, "PressPrompt")) << "a credit is left, so the prompt comes back";
  EXPECT_TRUE(r.Active(12, "PanelHandlebar"));
  EXPECT_TRUE(r.Active(12, "InstructionBackground"));
  EXPECT_EQ(r.Field(12, "StartScreen/StartMenu", "wrzucone").get<double>(), 1.0);
  EXPECT_EQ(r.Field(12, "StartScreen/StartMenu", "menublok").get<double>(), 1.0);
}

// A start that is already under way is not started again: further presses, with
// credits left or not, spend nothing and start no second instruction sequence.
TEST(StartScreen, StartPressesWhileTheGameIsStartingCostNothing) {
  // The later presses come after the first sequence has moved on to the brake panel.
  constexpr long kFirst = 10, kSecond = 400, kThird = 450;
  Script s;
  // Three coins, of which the accepted start spends one. The two left over matter: with none, the
  // later presses would be refused for lack of credit and would prove nothing about the block.
  s.Coin(2).Coin(4).Coin(6);
  s.At(8, "dump field StartScreen/StartMenu menublok");
  s.StartButton(kFirst);
  s.At(kFirst + 2, "dump text CreditsText");
  s.StartButton(kSecond).StartButton(kThird);
  s.At(kThird + 2, "dump text CreditsText").At(kThird + 2, "dump field GlobalControl/GlobalControl licznik");
  // The frames are 362, 402, 662 and 752. The first sequence shows its brake panel 352 frames
  // after its start, so a second one begun at 400 would show the handlebar by 402 and the brake by
  // 752. Both must be absent there.
  for (long f : {kFirst + 352, kSecond + 2, kFirst + 652, kSecond + 352})
    for (const char* o : {"PanelHandlebar", "PanelBrake", "PanelPedals"}) s.At(f, std::string("dump object ") + o);
  // Frame 1510 is 30 s into the sequence, one second before the course loads, so its last panel
  // must still be up.
  s.At(kFirst + 1500, "dump object PanelTimer").At(kFirst + 1500, "dump object PanelGears");
  s.At(kFirst + 1500, "dump object InstructionBackground");
  s.At(kFirst + 1500, "dump field EasyButton/UiImage alpha").At(kFirst + 1500, "dump field NormalButton/UiImage alpha");
  // The course loads at the end of frame 1560. The dump at the start of 1560 must still show the
  // start screen, and the one at 1561 the course.
  for (long f : {kFirst + kInstructionFrames, kFirst + kInstructionFrames + 1}) s.At(f, "dump scene");
  s.At(kFirst + kInstructionFrames + 2, "dump field GlobalControl/GlobalControl licznik");
  CabinetRun r = RunCabinet(kStart, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  EXPECT_EQ(r.Field(8, "StartScreen/StartMenu", "menublok").get<double>(), 0.0) << "open while a start is possible";
  EXPECT_EQ(r.Text(kFirst + 2, "CreditsText"), "KREDYTY 2");
  EXPECT_EQ(r.Text(kThird + 2, "CreditsText"), "KREDYTY 2") << "the later presses spend nothing";
  // The holder's count is checked as well as the text, so a credit taken from one but not from the
  // other would be noticed.
  EXPECT_EQ(r.Field(kThird + 2, "GlobalControl/GlobalControl", "licznik").get<double>(), 2.0);

  EXPECT_TRUE(r.Active(kFirst + 352, "PanelBrake"));
  EXPECT_FALSE(r.Active(kFirst + 352, "PanelHandlebar"));
  // No second sequence: its handlebar never appears beside the first one's brake.
  EXPECT_FALSE(r.Active(kSecond + 2, "PanelHandlebar"));
  EXPECT_TRUE(r.Active(kSecond + 2, "PanelBrake"));
  EXPECT_TRUE(r.Active(kFirst + 652, "PanelPedals"));
  EXPECT_FALSE(r.Active(kFirst + 652, "PanelBrake"));
  EXPECT_FALSE(r.Active(kSecond + 352, "PanelBrake"));
  EXPECT_TRUE(r.Active(kSecond + 352, "PanelPedals"));

  EXPECT_TRUE(r.Active(kFirst + 1500, "PanelTimer"));
  EXPECT_TRUE(r.Active(kFirst + 1500, "InstructionBackground"));
  EXPECT_FALSE(r.Active(kFirst + 1500, "PanelGears"));
  // Never chosen: the tints stay as the scene gave them.
  EXPECT_EQ(r.Field(kFirst + 1500, "EasyButton/UiImage", "alpha").get<double>(), 1.0);
  EXPECT_EQ(r.Field(kFirst + 1500, "NormalButton/UiImage", "alpha").get<double>(), 1.0);

  EXPECT_EQ(r.SceneIndex(kFirst + kInstructionFrames), kStart);
  EXPECT_EQ(r.SceneIndex(kFirst + kInstructionFrames + 1), 2);
  EXPECT_EQ(r.SceneName(kFirst + kInstructionFrames + 1), "easy_course");
  EXPECT_EQ(r.Field(kFirst + kInstructionFrames + 2, "GlobalControl/GlobalControl", "licznik").get<double>(), 2.0)
      << "the credits left wait for the next visit";
}

struct Choice {
  // Kept as text because it is pasted into the script line. Its first character also decides which
  // way the stick is pushed after the start: a leading minus gives "1", anything else "-1".
  const char* axis;
  double wybortrudnosci;
  int course;
  const char* courseName;
  // Name of the button not chosen, which is expected at an alpha of 0.45, while the button in
  // shown keeps full alpha and an untinted white.
  const char* dimmed;
  const char* shown;
};

class CourseChoice : public ::testing::TestWithParam<Choice> {};

// The stick is pushed only from frame 5 to frame 8 and is centred again well before the start at
// 20, so the choice has to hold without the stick being held.
TEST_P(CourseChoice, TheStickPicksTheCourseLoaded31SecondsAfterTheStart) {
  const Choice& c = GetParam();
  constexpr long kStartFrame = 20;
  Script s;
  s.Coin(2);
  s.At(5, std::string("axis Horizontal ") + c.axis).At(8, "axis Horizontal 0");
  s.StartButton(kStartFrame);
  // Frozen from the start on.
  s.At(kStartFrame + 5, std::string("axis Horizontal ") + (c.axis[0] == '-' ? "1" : "-1"));
  // The choice is read from the screen and from the holder, five frames after the stick was pushed
  // the other way. Both must still carry the value from before the start.
  s.At(kStartFrame + 10, "dump field StartScreen/StartMenu wybortrudnosci");
  s.At(kStartFrame + 10, "dump field GlobalControl/GlobalControl wybortrudnosci");
  for (const char* b : {"EasyButton", "NormalButton"})
    s.At(kStartFrame + 10, std::string("dump field ") + b + "/UiImage alpha")
        .At(kStartFrame + 10, std::string("dump field ") + b + "/UiImage color");
  for (long f : {kStartFrame + kInstructionFrames, kStartFrame + kInstructionFrames + 1}) s.At(f, "dump scene");
  CabinetRun r = RunCabinet(kStart, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  const long f = kStartFrame + 10;
  EXPECT_EQ(r.Field(f, "StartScreen/StartMenu", "wybortrudnosci").get<double>(), c.wybortrudnosci);
  EXPECT_EQ(r.Field(f, "GlobalControl/GlobalControl", "wybortrudnosci").get<double>(), c.wybortrudnosci);
  EXPECT_NEAR(r.Field(f, std::string(c.dimmed) + "/UiImage", "alpha").get<double>(), 0.45, 1e-6);
  EXPECT_EQ(r.Field(f, std::string(c.shown) + "/UiImage", "alpha").get<double>(), 1.0);
  EXPECT_EQ(r.Field(f, std::string(c.shown) + "/UiImage", "color"), nlohmann::json({255.0, 255.0, 255.0}));

  EXPECT_EQ(r.SceneIndex(kStartFrame + kInstructionFrames), kStart);
  EXPECT_EQ(r.SceneIndex(kStartFrame + kInstructionFrames + 1), c.course);
  EXPECT_EQ(r.SceneName(kStartFrame + kInstructionFrames + 1), c.courseName);
}

INSTANTIATE_TEST_SUITE_P(LeftIsEasyRightIsNormal, CourseChoice,
                         ::testing::Values(Choice{"-1", 1.0, 2, "easy_course", "NormalButton", "EasyButton"},
                                           Choice{"1", -1.0, 6, "normal_course", "EasyButton", "NormalButton"}));

// The dead zone's edges are double 0.08; the stick's value is a float, widened before the
// comparison. The float nearest 0.08 (0.0799999982) lies inside, the next one up
// (0.0800000057) outside.
TEST(StartScreen, StickDeadZoneAndSelectionSoundLatch) {
  Script s;
  struct Step {
    long frame;
    const char* axis;
  };
  // Every step comes four frames after the last and is dumped two frames after it takes effect, so
  // a new step needs its frame added to the dump list below as well.
  const Step steps[] = {{2, "-1"},           {6, "-0.08"},         {10, "-1"}, {14, "0.08"},
                        {18, "0.080000006"}, {22, "-0.080000006"}, {26, "0"},  {30, "-0.080000006"}};
  // An axis value stays in force until the next axis line, so each step is held for several
  // frames. That is what lets the test see that a held stick sounds only once.
  for (const Step& st : steps) s.At(st.frame, std::string("axis Horizontal ") + st.axis);
  for (long f : {4, 8, 12, 16, 20, 24, 28, 32}) {
    s.At(f, "dump field StartScreen/StartMenu wybortrudnosci").At(f, "dump field StartScreen/StartMenu zagralo");
    DumpSound(s, f);
  }
  // With a credit shown the choice still changes, silently.
  s.At(34, "axis Horizontal 0").Coin(36).At(40, "axis Horizontal 1");
  s.At(42, "dump field StartScreen/StartMenu wybortrudnosci");
  DumpSound(s, 42);
  CabinetRun r = RunCabinet(kStart, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  auto choice = [&](long f) { return r.Field(f, "StartScreen/StartMenu", "wybortrudnosci").get<double>(); };
  auto latch = [&](long f) { return r.Field(f, "StartScreen/StartMenu", "zagralo").get<double>(); };

  EXPECT_EQ(choice(4), 1.0);
  EXPECT_EQ(LastClip(r, 4), "selection");
  EXPECT_EQ(SoundCount(r, 4), 1) << "held left: one sound";
  // The dead zone leaves the choice alone and only clears the latch: 1.0 is still the choice made
  // at frame 2.
  EXPECT_EQ(choice(8), 1.0) << "-0.08 as a float is in the dead zone";
  EXPECT_EQ(latch(8), 0.0);
  EXPECT_EQ(SoundCount(r, 12), 2) << "re-armed by the dead zone";
  EXPECT_EQ(choice(16), 1.0) << "0.08 as a float is in the dead zone";
  EXPECT_EQ(latch(16), 0.0);
  EXPECT_EQ(choice(20), -1.0) << "the next float above 0.08 is a deflection";
  EXPECT_EQ(SoundCount(r, 20), 3);
  EXPECT_EQ(choice(24), 1.0) << "straight across: the choice changes";
  // Sounds so far are one each for the deflections at frames 2, 10 and 18. The move at 22 goes
  // from right to left with the latch still set, so the count stays at 3.
  EXPECT_EQ(SoundCount(r, 24), 3) << "without passing the dead zone no sound";
  EXPECT_EQ(latch(28), 0.0);
  EXPECT_EQ(SoundCount(r, 32), 4);

  EXPECT_EQ(choice(42), -1.0);
  EXPECT_EQ(LastClip(r, 42), "coin-accepted");
  // The coin at frame 36 is the fifth sound. The stick had been centred at 34, so a selection
  // sound at 40 would have made it six.
  EXPECT_EQ(SoundCount(r, 42), 5);
}

TEST(StartScreen, AKeyWithoutCreditHidesTheFilmsPromptsAndRestartsTheScreenAfter15Seconds) {
  Script s;
  // Let the film cycle switch film1 on (5 s), then wake the screen.
  s.At(260, "dump object Film1");
  s.Tap(300, "a");
  s.At(302, "dump object Film1").At(302, "dump object Films");
  DumpSound(s, 302);
  // 15 s are 750 frames, so a key at 300 ends its wait at 1050. The dump at the start of that
  // frame sees the old screen, and 1052 sees the reloaded one.
  s.At(1050, "dump scene").At(1050, "dump object Films");
  s.At(1052, "dump field StartScreen/AudioSource oneShotCount").At(1052, "dump object Films");
  CabinetRun r = RunCabinet(kStart, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  EXPECT_TRUE(r.Active(260, "Film1"));
  EXPECT_FALSE(r.Active(302, "Film1"));
  EXPECT_TRUE(r.Active(302, "Films")) << "without a credit the group hides only after the wait";
  EXPECT_EQ(LastClip(r, 302), "insert-coin");
  EXPECT_EQ(r.SceneIndex(1050), kStart);
  EXPECT_TRUE(r.Active(1050, "Films"));
  // Reloaded at the end of frame 1050: a fresh screen with its films shown and no sound.
  EXPECT_EQ(SoundCount(r, 1052), 0);
  EXPECT_TRUE(r.Active(1052, "Films"));
}

}  // namespace
}  // namespace tr::test

namespace tr::test {
namespace {

// Scene of the fixture whose start screen runs without a GlobalControl. RunCabinet begins in it
// directly, so no earlier screen can bring a holder along.
constexpr int kStartWithoutHolder = 10;

// Without a GlobalControl the creation step ends at its first read of the holder: the
// panels are already hidden and the start flag set, the prompts and the audio source
// are not touched. Every frame still runs up to the copy into the holder.
TEST(StartScreen, WithoutAHolderTheCreationStopsAtItsFirstRead) {
  Script s;
  // The first three objects are hidden before the holder is read and the last two would be handled
  // after it. Finding PressPrompt and WaitNotice still active therefore marks the point where the
  // creation stopped.
  for (const char* o : {"PanelHandlebar", "PanelGears", "Film1", "PressPrompt", "WaitNotice"})
    s.At(3, std::string("dump object ") + o);
  s.At(3, "dump field StartScreen/StartMenu wrzucone").At(3, "dump field StartScreen/StartMenu audio");
  s.At(3, "dump text CreditsText");
  CabinetRun r = RunCabinet(kStartWithoutHolder, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  EXPECT_FALSE(r.Active(3, "PanelHandlebar"));
  EXPECT_FALSE(r.Active(3, "PanelGears"));
  EXPECT_FALSE(r.Active(3, "Film1"));
  EXPECT_EQ(r.Field(3, "StartScreen/StartMenu", "wrzucone").get<double>(), -1.0);
  EXPECT_TRUE(r.Active(3, "PressPrompt"));
  EXPECT_TRUE(r.Active(3, "WaitNotice"));
  EXPECT_TRUE(r.Field(3, "StartScreen/StartMenu", "audio").is_null());
  EXPECT_EQ(r.Text(3, "CreditsText"), "KREDYTY 0") << "the frame's steps before the holder still run";
}

}  // namespace
}  // namespace tr::test

namespace tr::test {
namespace {

TEST(AttractScreen, FilmCycleSwitchesTheFilmsOnAt5And30SecondsAndStartsOverAfter90) {
  Script s;
  // At 50 frames a second the marks at 5, 30 and 90 s are frames 250, 1500 and 4500. The films are
  // dumped two frames on either side of the first two marks.
  for (long f : {2, 248, 252, 1498, 1502, 4502}) s.At(f, "dump object Film1").At(f, "dump object Film2");
  for (long f : {4498, 4503}) s.At(f, "dump field AttractScreen/filmydoujemnego aktywa");
  // Switched off by hand, the first film comes back 5 s into the next cycle.
  s.At(4510, "activate Film1 0");
  // The second cycle begins around frame 4500, so its 5 s mark is near 4750. Film1, switched off
  // at 4510, must still be off at 4740 and on at 4760, which only a new cycle can bring about.
  for (long f : {4740, 4760}) s.At(f, "dump object Film1");
  CabinetRun r = RunCabinet(0, s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  EXPECT_FALSE(r.Active(2, "Film1"));
  EXPECT_FALSE(r.Active(2, "Film2"));
  EXPECT_FALSE(r.Active(248, "Film1"));
  EXPECT_TRUE(r.Active(252, "Film1"));
  EXPECT_FALSE(r.Active(1498, "Film2"));
  EXPECT_TRUE(r.Active(1502, "Film2"));
  EXPECT_EQ(r.Field(4498, "AttractScreen/filmydoujemnego", "aktywa").get<double>(), 2.0);
  EXPECT_EQ(r.Field(4503, "AttractScreen/filmydoujemnego", "aktywa").get<double>(), 2.0) << "a new cycle runs";
  EXPECT_FALSE(r.Active(4740, "Film1"));
  EXPECT_TRUE(r.Active(4760, "Film1"));
  // The cycle never switches them off.
  EXPECT_TRUE(r.Active(4502, "Film1"));
  EXPECT_TRUE(r.Active(4502, "Film2"));
}

}  // namespace
}  // namespace tr::test
