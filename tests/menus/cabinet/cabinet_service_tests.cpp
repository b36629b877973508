// The operator's service menu and what it does to the cabinet: the price of a game, free
// play, the bookkeeping of an evening, its reset, and the input test. Headless runs of
// the real cabinet flow; the bookkeeping is read back with --bookkeeping.

#include <gtest/gtest.h>

#include <string>

#include "cabinet_flow_run.h"

namespace tr::test {
namespace {

// Scene numbers of the real cabinet flow, not of the fixture list: the service menu is 7 here but
// 11 in the fixture.
constexpr int kAttract = 0;
constexpr int kStart = 1;
constexpr int kService = 7;
// Seconds per frame, used to turn frame distances into expected ride times. It must equal the
// --frame-dt that CabinetFolder::Run passes.
constexpr double kFrame = 0.02;

// Builds the script line that runs one of the menu's operations by name, for example "call
// ServiceMenu CabinetServiceMenu AskReset". The tests thus do not depend on where the menu's
// buttons lie or which page is open.
std::string Call(const std::string& operation) { return "call ServiceMenu CabinetServiceMenu " + operation; }

struct Price {
  int raises;  // presses of "+" from one coin a credit
  // Must begin with the price as a single digit, because the expected "COINS 8/9" text takes its
  // last figure from the first character of this string.
  const char* shown;
  int coinsPerCredit;
};

class CabinetPrice : public ::testing::TestWithParam<Price> {};

// The operator sets the price; the attract and start screens show it, and each credit
// takes that many coins, wherever they are inserted.
TEST_P(CabinetPrice, EachCreditTakesThePriceInCoins) {
  const Price& p = GetParam();
  // Both runs and the bookkeeping use this one folder. The price set in the first run reaches the
  // second only through the data saved there.
  CabinetFolder folder;
  Script set;
  // One raise per frame from frame 1. In the case of 12 raises, nine are done before the dump at
  // 10, which would make ten coins without the upper limit of 9. The last three follow the dump,
  // and the second run shows the price still at 9.
  for (int i = 0; i < p.raises; ++i) set.At(1 + i, Call("CoinsPerCreditUp"));
  set.At(10, "dump text ServicePriceText").At(10, "dump text CoinsPerCreditText");
  CabinetRun service = folder.Run(set, {"--scene", std::to_string(kService)});
  ASSERT_EQ(service.run.exitCode, 0) << service.run.err;
  EXPECT_EQ(service.Text(10, "ServicePriceText"), p.shown);
  EXPECT_EQ(service.Text(10, "CoinsPerCreditText"), "COINS PER CREDIT: " + std::to_string(p.coinsPerCredit));

  // Coins one by one on the attract screen: it moves on with the last coin of the price.
  Script s;
  s.At(1, "dump text InsertCoinHint");
  // Coins fall at 4, 8, 12 and so on, with a scene dump two frames after each. For a price of 2
  // that means coins at 4 and 8 and dumps at 6 and 10.
  long f = 4;
  for (int c = 1; c <= p.coinsPerCredit; ++c, f += 4) {
    s.Coin(f);
    s.At(f + 2, "dump scene");
  }
  // After the loop f is already one step past the last coin. For a price of 2 it is 12, so the
  // start screen is read at 14, well after the move that the coin at 8 caused.
  const long onStart = f + 2;
  s.At(onStart, "dump text CreditsText").At(onStart, "dump text PriceText").At(onStart, "dump text CoinsText");
  // One coin short of the next credit on the start screen.
  for (int c = 1; c < p.coinsPerCredit; ++c) s.Coin(onStart + 2 * c);
  // Leaves room after the last of the coins above. For a price of 2 the extra coin falls at 16,
  // this dump at 20, the completing coin at 22 and the final dump at 24. For a price of 1 no extra
  // coin is inserted and the coins text must stay empty.
  const long shortOne = onStart + 2 * p.coinsPerCredit + 2;
  s.At(shortOne, "dump text CreditsText").At(shortOne, "dump text CoinsText");
  s.Coin(shortOne + 2);
  s.At(shortOne + 4, "dump text CreditsText").At(shortOne + 4, "dump text CoinsText");
  CabinetRun r = folder.Run(s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  EXPECT_EQ(r.Text(1, "InsertCoinHint"), std::string("INSERT COIN  -  ") + p.shown);
  // Frame 4 * c + 2 is where the loop above dumped the scene after coin c. Every coin short of the
  // price must leave the attract screen in place.
  for (int c = 1; c < p.coinsPerCredit; ++c) EXPECT_EQ(r.SceneIndex(4 * c + 2), kAttract) << "coin " << c;
  EXPECT_EQ(r.SceneIndex(4 * p.coinsPerCredit + 2), kStart);
  EXPECT_EQ(r.Text(onStart, "CreditsText"), "KREDYTY 1");
  EXPECT_EQ(r.Text(onStart, "PriceText"), p.shown);
  EXPECT_EQ(r.Text(onStart, "CoinsText"), "");
  EXPECT_EQ(r.Text(shortOne, "CreditsText"), "KREDYTY 1");
  EXPECT_EQ(r.Text(shortOne, "CoinsText"),
            p.coinsPerCredit == 1 ? "" : "COINS " + std::to_string(p.coinsPerCredit - 1) + "/" + p.shown[0]);
  EXPECT_EQ(r.Text(shortOne + 4, "CreditsText"), "KREDYTY 2");
  EXPECT_EQ(r.Text(shortOne + 4, "CoinsText"), "");

  const nlohmann::json book = folder.Bookkeeping();
  // Two full credits were paid and no game was started, so for a price of 9 the book holds 18
  // coins, 2 credits given and the same 2 left.
  EXPECT_EQ(book["coins"], 2 * p.coinsPerCredit);
  EXPECT_EQ(book["credits_given"], 2);
  EXPECT_EQ(book["credits_left"], 2);
  EXPECT_EQ(book["coins_short"], 0);
  EXPECT_EQ(book["coins_per_credit"], p.coinsPerCredit);
  EXPECT_EQ(book["coins_for_credits"], 2 * p.coinsPerCredit);
}

// Coins waiting when the price goes down pay for the credits they now make; the book
// still accounts for every coin.
TEST(CabinetService, ALowerPriceTurnsTheCoinsWaitingIntoCredits) {
  CabinetFolder folder;
  Script s;
  s.At(1, Call("CoinsPerCreditUp")).At(2, Call("CoinsPerCreditUp"));  // three coins a credit
  s.Coin(4).Coin(6).Coin(8).Coin(10).Coin(12);                       // a credit and two waiting
  // Dumped one frame before the price goes down, so the value shows the credit from the first
  // three coins alone and the two waiting coins have not counted yet.
  s.At(14, "dump field GlobalControl/GlobalControl licznik");
  s.At(15, Call("CoinsPerCreditDown"));  // two a credit: the two waiting are one
  s.At(18, "dump field GlobalControl/GlobalControl licznik");
  CabinetRun r = folder.Run(s, {"--scene", std::to_string(kService)});
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  EXPECT_EQ(r.Field(14, "GlobalControl/GlobalControl", "licznik"), 1.0);
  EXPECT_EQ(r.Field(18, "GlobalControl/GlobalControl", "licznik"), 2.0);

  const nlohmann::json book = folder.Bookkeeping();
  // The coins for credits must add up to 5, not to 2 credits at the present price of 2, which
  // would be 4. Each credit is booked at the price it was made at.
  EXPECT_EQ(book["coins"], 5);
  EXPECT_EQ(book["credits_given"], 2);
  EXPECT_EQ(book["credits_left"], 2);
  EXPECT_EQ(book["coins_short"], 0);
  EXPECT_EQ(book["coins_for_credits"], 5) << "3 for the first credit, 2 for the second";
}

// The last argument names each case, such as 9CoinsACredit. GoogleTest wants these names unique
// and free of spaces and punctuation, so two cases may not share a coinsPerCredit.
INSTANTIATE_TEST_SUITE_P(OneTwoAndNineCoins, CabinetPrice,
                         ::testing::Values(Price{0, "1 COIN 1 CREDIT", 1}, Price{1, "2 COINS 1 CREDIT", 2},
                                           Price{12, "9 COINS 1 CREDIT", 9}),
                         [](const auto& info) { return std::to_string(info.param.coinsPerCredit) + "CoinsACredit"; });

TEST(CabinetService, FreePlayStartsWithoutACreditAndCountsAFreeGame) {
  CabinetFolder folder;
  Script set;
  set.At(1, Call("ToggleFreePlay")).At(3, "dump text FreePlayButton").At(3, "dump text ServicePriceText");
  CabinetRun service = folder.Run(set, {"--scene", std::to_string(kService)});
  ASSERT_EQ(service.run.exitCode, 0) << service.run.err;
  EXPECT_EQ(service.Text(3, "FreePlayButton"), "FREE PLAY: ON");
  EXPECT_EQ(service.Text(3, "ServicePriceText"), "FREE PLAY");

  constexpr long kStartFrame = 10;
  Script s;
  // A dump at the start of frame 1 shows what frame 0 left, so finding the start screen here means
  // the attract screen lasted one frame.
  s.At(1, "dump scene");
  s.At(5, "dump text CreditsText").At(5, "dump text PriceText").At(5, "dump object PressPrompt");
  s.At(5, "dump object StartPrompt");
  s.StartButton(kStartFrame);
  s.At(kStartFrame + 2, "dump object WaitNotice").At(kStartFrame + 2, "dump text CreditsText");
  // The stick is never touched, so the course expected at frame 1561 is the easy one, scene 2.
  s.At(kStartFrame + kInstructionFrames + 1, "dump scene");
  CabinetRun r = folder.Run(s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  EXPECT_EQ(r.SceneIndex(1), kStart) << "the attract screen moves on in its first frame, without a coin";
  EXPECT_EQ(r.Text(5, "CreditsText"), "KREDYTY 0");
  EXPECT_EQ(r.Text(5, "PriceText"), "FREE PLAY");
  EXPECT_TRUE(r.Active(5, "PressPrompt"));
  EXPECT_FALSE(r.Active(5, "StartPrompt"));
  EXPECT_TRUE(r.Active(kStartFrame + 2, "WaitNotice"));
  EXPECT_EQ(r.Text(kStartFrame + 2, "CreditsText"), "KREDYTY 0");
  EXPECT_EQ(r.SceneIndex(kStartFrame + kInstructionFrames + 1), 2);

  const nlohmann::json book = folder.Bookkeeping();
  EXPECT_EQ(book["free_play"], true);
  // A free game counts both as free and as started, but uses no credit and brings in no coin.
  EXPECT_EQ(book["free_games"], 1);
  EXPECT_EQ(book["games_started"], 1);
  EXPECT_EQ(book["credits_used"], 0);
  EXPECT_EQ(book["coins"], 0);
}

// Attract sound off silences the attract screen's prompt and music; the difficulty
// offered first is the choice each new visit starts with, whatever the last rider chose.
TEST(CabinetService, AttractSoundAndTheFirstDifficultyApplyToEachNewVisit) {
  CabinetFolder folder;
  Script set;
  // Two steps from a fresh folder's setting bring the offer to NORMAL, as the dump at frame 5
  // confirms.
  set.At(1, Call("ToggleAttractSound")).At(2, Call("NextFirstDifficulty")).At(3, Call("NextFirstDifficulty"));
  set.At(5, "dump text AttractSoundButton").At(5, "dump text FirstDifficultyButton");
  CabinetRun service = folder.Run(set, {"--scene", std::to_string(kService)});
  ASSERT_EQ(service.run.exitCode, 0) << service.run.err;
  EXPECT_EQ(service.Text(5, "AttractSoundButton"), "ATTRACT SOUND: OFF");
  EXPECT_EQ(service.Text(5, "FirstDifficultyButton"), "OFFER FIRST: NORMAL");

  Script s;
  // A key that would play the insert-coin prompt with the attract sound on, so a count of 0 at
  // frame 4 is due to the setting and not to a lack of input.
  s.Tap(2, "a");
  s.At(4, "dump field AttractScreen/AudioSource oneShotCount").At(4, "dump field Music/MuzykaKontroler m_MyAudioSource");
  s.Coin(10);
  s.At(13, "dump field StartScreen/StartMenu wybortrudnosci").At(13, "dump field EasyButton/UiImage alpha");
  s.At(20, "axis Horizontal -1").At(24, "axis Horizontal 0");
  s.At(26, "dump field GlobalControl/GlobalControl wybortrudnosci");
  // The credit from frame 10 is still unspent, so the attract screen passes straight on to the
  // start screen and frame 33 sees a new visit.
  s.At(30, "load 0");
  s.At(33, "dump scene").At(33, "dump field StartScreen/StartMenu wybortrudnosci");
  CabinetRun r = folder.Run(s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  EXPECT_EQ(r.Field(4, "AttractScreen/AudioSource", "oneShotCount"), 0) << "no insert-coin prompt";
  // The default is true, so a dump without the enabled entry fails the check instead of looking
  // like silent music.
  EXPECT_EQ(r.Field(4, "Music/MuzykaKontroler", "m_MyAudioSource").value("enabled", true), false);
  EXPECT_EQ(r.Field(13, "StartScreen/StartMenu", "wybortrudnosci"), -1.0);
  EXPECT_NEAR(r.Field(13, "EasyButton/UiImage", "alpha").get<double>(), 0.45, 1e-6);
  EXPECT_EQ(r.Field(26, "GlobalControl/GlobalControl", "wybortrudnosci"), 1.0) << "the rider chose easy";
  EXPECT_EQ(r.SceneIndex(33), kStart);
  EXPECT_EQ(r.Field(33, "StartScreen/StartMenu", "wybortrudnosci"), -1.0) << "a new visit is offered normal";
}

// An evening: three coins, an easy ride won with a coin on its win panel, a normal ride
// lost with a coin during its game-over, and the rider's credits left waiting.
TEST(CabinetService, BookkeepingOfAnEveningMatchesWhatHappened) {
  constexpr long kFirstStart = 10;
  constexpr long kFirstRide = kFirstStart + kInstructionFrames + 1;  // the Timer's first frame
  // The first ride starts at frame 1561, so this is 2061, exactly 10 s of riding. Moving it off a
  // whole second would leave the gates switched off with no tick to judge them in that frame.
  constexpr long kWon = kFirstRide + 500;  // a tick of the clock, which judges the win
  constexpr long kSecondStart = kWon + 150;
  // The second start is at 2211 and its ride begins at 3762. Every later frame is derived from the
  // one before, so changing one distance shifts the rest of the evening along with it.
  constexpr long kSecondRide = kSecondStart + kInstructionFrames + 1;
  constexpr long kLost = kSecondRide + 1010;
  // 700 frames are 14 s. That covers the 11 s of game-over, 550 frames, and leaves 3 s for the
  // attract screen to pass the waiting credits on.
  constexpr long kBackAtStart = kLost + 700;  // 11 s of game-over, then the attract screen
  Script s;
  s.Coin(2).Coin(4).Coin(6).StartButton(kFirstStart);
  s.At(kFirstRide, "dump scene");
  // The argument 0 switches the three checkpoints off, all in the frame of the tick, which takes
  // the place of riding through them.
  for (int gate = 1; gate <= 3; ++gate) s.At(kWon, "activate checkpoint" + std::to_string(gate) + " 0");
  s.Coin(kWon + 40);
  s.At(kWon + 80, "call Timer Timer EndGame");
  s.At(kWon + 90, "dump text CreditsText");
  // The stick is pushed right for ten frames and centred before the second start, so this ride is
  // on the normal course.
  s.At(kWon + 100, "axis Horizontal 1").At(kWon + 110, "axis Horizontal 0");
  s.StartButton(kSecondStart);
  s.At(kSecondRide, "dump scene");
  s.At(kLost, "call Timer Timer StopTimer");
  s.Coin(kLost + 100);
  s.At(kBackAtStart, "dump scene").At(kBackAtStart, "dump text CreditsText");
  CabinetFolder folder;
  CabinetRun r = folder.Run(s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  ASSERT_EQ(r.SceneIndex(kFirstRide), 2);
  EXPECT_EQ(r.Text(kWon + 90, "CreditsText"), "KREDYTY 3") << "2 left and the coin on the win panel";
  ASSERT_EQ(r.SceneIndex(kSecondRide), 6) << "the normal course";
  EXPECT_EQ(r.SceneIndex(kBackAtStart), kStart);
  // The second game spends one of the three credits and the coin during the game-over brings it
  // back to three. Five coins less two games agrees with that.
  EXPECT_EQ(r.Text(kBackAtStart, "CreditsText"), "KREDYTY 3");

  const nlohmann::json book = folder.Bookkeeping();
  // The won ride lasts 500 frames, 10 s, and the lost one 1010 frames, 20.2 s. The total is 30.2 s
  // and the average 15.1 s. One frame of slack is allowed per ride, hence two for the sum and half
  // of that for the average.
  const double wonRide = (kWon - kFirstRide) * kFrame, lostRide = (kLost - kSecondRide) * kFrame;
  // Before any reset the figures since set-up and since the reset must be the same, so one list of
  // checks serves both. The trace prints which of the two failed.
  for (const nlohmann::json& b : {book, book["since_reset"]}) {
    SCOPED_TRACE(b.dump());
    EXPECT_EQ(b["coins"], 5);
    EXPECT_EQ(b["credits_given"], 5);
    EXPECT_EQ(b["credits_used"], 2);
    EXPECT_EQ(b["credits_left"], 3);
    EXPECT_EQ(b["games_started"], 2);
    EXPECT_EQ(b["games_started_easy"], 1);
    EXPECT_EQ(b["games_started_normal"], 1);
    EXPECT_EQ(b["games_won"], 1);
    EXPECT_EQ(b["games_lost"], 1);
    EXPECT_EQ(b["free_games"], 0);
    EXPECT_NEAR(b["ride_seconds"].get<double>(), wonRide + lostRide, 2 * kFrame);
    EXPECT_NEAR(b["average_ride_seconds"].get<double>(), (wonRide + lostRide) / 2, kFrame);
    EXPECT_EQ(b["coins_per_credit"], 1);
    EXPECT_EQ(b["free_play"], false);
  }

  // The reset wants its confirming press: a confirmation without the question does nothing.
  Script reset;
  reset.At(1, Call("ConfirmReset")).At(3, Call("AskReset")).At(4, "dump object ResetPage");
  reset.At(5, Call("ConfirmReset")).At(6, "dump object ResetPage").At(6, "dump object BookPage");
  reset.At(6, "dump text BookTotal0").At(6, "dump text BookReset0").At(6, "dump text ServiceNotice");
  CabinetRun cleared = folder.Run(reset, {"--scene", std::to_string(kService)});
  ASSERT_EQ(cleared.run.exitCode, 0) << cleared.run.err;
  EXPECT_TRUE(cleared.Active(4, "ResetPage"));
  EXPECT_FALSE(cleared.Active(6, "ResetPage"));
  EXPECT_TRUE(cleared.Active(6, "BookPage"));
  // The two columns of the same row, since set-up and since the reset. Only the second may fall to
  // 0.
  EXPECT_EQ(cleared.Text(6, "BookTotal0"), "5");
  EXPECT_EQ(cleared.Text(6, "BookReset0"), "0");
  EXPECT_EQ(cleared.Text(6, "ServiceNotice"), "BOOKKEEPING SINCE RESET CLEARED");

  const nlohmann::json after = folder.Bookkeeping();
  EXPECT_EQ(after["coins"], 5) << "since set-up stays";
  EXPECT_EQ(after["games_won"], 1);
  EXPECT_EQ(after["since_reset"]["coins"], 0);
  EXPECT_EQ(after["since_reset"]["games_started"], 0);
  EXPECT_EQ(after["since_reset"]["ride_seconds"], 0.0);
  // The period since the reset still balances: 3 credits left at the reset, plus none given and
  // less none used, are the 3 left now.
  EXPECT_EQ(after["since_reset"]["credits_left"], 3) << "the credits waiting are not touched";
  EXPECT_EQ(after["since_reset"]["credits_left_at_reset"], 3);
}

// The service button opens the menu from the attract and start screens, not once a game
// is starting; leaving goes back to the attract screen with the credits as they were.
TEST(CabinetService, TheServiceButtonOpensTheMenuFromTheScreensAndLeavingKeepsTheCredits) {
  Script s;
  // The first coin moves the attract screen on and the second is counted on the start screen,
  // which is where the service button is pressed at frame 10.
  s.Coin(2).Coin(4);
  s.At(8, "dump scene");
  s.Tap(10, "service");
  s.At(12, "dump scene").At(12, "dump object BookPage").At(12, "dump text BookTotal3");
  s.Coin(14);  // counted in the menu too
  // Leaving leads to the attract screen at frame 21. With three credits waiting it moves on at
  // once, so the start screen is back at 22.
  s.At(20, Call("Leave"));
  for (long f : {21L, 22L}) s.At(f, "dump scene");
  s.At(24, "dump text CreditsText");
  s.StartButton(30);
  // The start at frame 30 has been accepted by now, so this press has to be ignored and the dump
  // at 42 must not show the service menu.
  s.Tap(40, "service");
  s.At(42, "dump scene");
  CabinetFolder folder;
  CabinetRun r = folder.Run(s);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  EXPECT_EQ(r.SceneIndex(8), kStart);
  EXPECT_EQ(r.SceneIndex(12), kService);
  EXPECT_TRUE(r.Active(12, "BookPage"));
  EXPECT_EQ(r.Text(12, "BookTotal3"), "2") << "credits left";
  EXPECT_EQ(r.SceneIndex(21), kAttract);
  EXPECT_EQ(r.SceneIndex(22), kStart);
  EXPECT_EQ(r.Text(24, "CreditsText"), "KREDYTY 3");
  EXPECT_EQ(r.SceneIndex(42), kStart) << "a game is starting: its instructions go on";
}

TEST(CabinetService, InputTestShowsEachButtonTheStickAndAButtonStuckFor5Seconds) {
  constexpr long kStuckAfter = 250;  // 5 s
  Script s;
  s.At(1, Call("ShowInputTest"));
  // Buttons 3 and 2 are held down, not tapped, until their keyup lines. The first is the button
  // Script::StartButton uses, the second is shown by the menu as the pedals.
  s.At(3, "keydown \"joystick button 3\"").At(3, "keydown \"joystick button 2\"").At(3, "axis Horizontal -0.5");
  s.At(5, "dump text InputStartState").At(5, "dump text InputPedalsState").At(5, "dump text InputCoinState");
  s.At(5, "dump field LampStart/UiImage color").At(5, "dump field LampCoin/UiImage color");
  s.At(5, "dump text AxisText").At(5, "dump field AxisMarker/UiRect offset").At(5, "dump text StuckText");
  // The pedals are let go after 37 frames, under a second, so they must return to "-" and never be
  // reported as stuck.
  s.At(40, "keyup \"joystick button 2\"").At(40, "axis Horizontal 0.08");
  s.At(42, "dump text AxisText").At(42, "dump text InputPedalsState");
  // The start button goes down at frame 3. This dump at 248 is 4.9 s later and the next at 258 is
  // 5.1 s later, so the two lie on either side of the limit.
  s.At(3 + kStuckAfter - 5, "dump text StuckText");
  s.At(3 + kStuckAfter + 5, "dump text StuckText").At(3 + kStuckAfter + 5, "dump text InputStartState");
  s.At(3 + kStuckAfter + 5, "dump field LampStart/UiImage color");
  s.At(300, "keyup \"joystick button 3\"").At(300, "axis Horizontal 1");
  s.At(302, "dump text StuckText").At(302, "dump text InputStartState").At(302, "dump text AxisText");
  s.At(302, "dump field AxisMarker/UiRect offset");
  CabinetFolder folder;
  CabinetRun r = folder.Run(s, {"--scene", std::to_string(kService)});
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

  EXPECT_EQ(r.Text(5, "InputStartState"), "HELD");
  EXPECT_EQ(r.Text(5, "InputPedalsState"), "HELD");
  EXPECT_EQ(r.Text(5, "InputCoinState"), "-");
  EXPECT_NE(r.Field(5, "LampStart/UiImage", "color"), r.Field(5, "LampCoin/UiImage", "color")) << "lit";
  EXPECT_EQ(r.Text(5, "AxisText"), "STICK -0.50  LEFT: EASY");
  // The marker's offset is 300 times the stick's value: -0.5 gives -150 here, and the full
  // deflection at frame 302 gives 300.
  EXPECT_EQ(r.Field(5, "AxisMarker/UiRect", "offset"), nlohmann::json({-150.0, 0.0}));
  EXPECT_EQ(r.Text(5, "StuckText"), "NO BUTTON STUCK");
  EXPECT_EQ(r.Text(42, "AxisText"), "STICK +0.08  DEAD ZONE") << "the start screen's dead zone";
  EXPECT_EQ(r.Text(42, "InputPedalsState"), "-");
  EXPECT_EQ(r.Text(3 + kStuckAfter - 5, "StuckText"), "NO BUTTON STUCK");
  EXPECT_EQ(r.Text(3 + kStuckAfter + 5, "StuckText"), "STUCK: START");
  EXPECT_EQ(r.Text(3 + kStuckAfter + 5, "InputStartState"), "STUCK");
  // Compares the same lamp at two times. A stuck button must have a colour of its own, different
  // from that of a button merely held at frame 5.
  EXPECT_NE(r.Field(3 + kStuckAfter + 5, "LampStart/UiImage", "color"), r.Field(5, "LampStart/UiImage", "color"));
  // Letting the button go at frame 300 is enough to clear the warning, without any operation of
  // the menu.
  EXPECT_EQ(r.Text(302, "StuckText"), "NO BUTTON STUCK");
  EXPECT_EQ(r.Text(302, "InputStartState"), "-");
  EXPECT_EQ(r.Text(302, "AxisText"), "STICK +1.00  RIGHT: NORMAL");
  EXPECT_EQ(r.Field(302, "AxisMarker/UiRect", "offset"), nlohmann::json({300.0, 0.0}));
}

}  // namespace
}  // namespace tr::test
