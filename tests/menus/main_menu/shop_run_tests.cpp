// The shop's purchases in headless runs of the phone menu: the balance test, what is
// stored and shown, the refusal sound and the two-second notices.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_run.h"

namespace tr::test {
namespace {

// Written into the menu's price field at frame 0, so the test does not depend on the prices set in
// the scene.
constexpr int kPrice = 123;
const std::vector<std::string> kNotices = {"Notenoughcoin", "Notenoughcoin2", "Notenoughcoin3"};

// One row describes a refusal and a purchase of the same item. Unused strings are "" and must not
// be null, because the checks read their first character.
struct Purchase {
  const char* operation;
  const char* priceField;
  const char* notice;
  const char* key;  // the stored value a purchase sets
  int value;
  const char* hidden;  // buy button or offer hidden by the purchase
  const char* shown;   // marker shown by it, or ""
  const char* label;   // read-out updated by it, or ""
  const char* labelText;
};

// The values assume a store without earlier purchases. A bought course stores 2, although any
// value from 1 up unlocks it. Level 5 has no row, since it costs nothing and cannot be refused; it
// has a test of its own.
const Purchase kPurchases[] = {
    {"MaxSpeedUpgrade", "TopSpeedCost", "Notenoughcoin3", "TopSpeed", 82, "TopSpeedUp", "", "", ""},
    {"TractionUpgrade", "TractionCost", "Notenoughcoin3", "Traction", 3, "TractionUp", "", "", ""},
    {"BuyEnergy", "Energycost", "Notenoughcoin3", "LiczbaBoostow", 3, "", "", "BoostCount", "3"},
    // The test sets 45 seconds and 2 packs per purchase.
    {"FreetimeStart", "FreeTimecost", "Notenoughcoin", "FreeTime", 45, "TimeBuy", "TimeBuySold", "", ""},
    {"ExtraResetStart", "ExtraResetcost", "Notenoughcoin", "ExtraReset", 2, "ResetBuy", "ResetuySold", "ResetCount",
     "2"},
    {"Level2start", "level2cost", "Notenoughcoin2", "Level2", 2, "Level2objbuy", "Level2obj", "", ""},
    {"Level3start", "level3cost", "Notenoughcoin2", "Level3", 2, "Level3objbuy", "Level3obj", "", ""},
    {"Level4start", "level4cost", "Notenoughcoin2", "Level4", 2, "Level4objbuy", "Level4obj", "", ""},
};

// Asks for the same dumps before the call, after the refusal and after the purchase, so the three
// states can be compared. All three notices are included to catch a wrong one showing.
std::string Dumps(long frame, const Purchase& p) {
  std::string f = std::to_string(frame);
  std::string s = f + " dump prefs\n" + f + " dump field MainMenu/AudioSource lastOneShot\n";
  for (const auto& n : kNotices) s += f + " dump object " + n + "\n";
  for (const char* o : {p.hidden, p.shown})
    if (*o) s += f + " dump object " + o + "\n";
  if (*p.label) s += f + " dump text " + p.label + "\n";
  return s;
}

// One coin short first (refused), then exactly the price (bought).
TEST(Shop, APurchaseNeedsTheWholePriceAndARefusalChangesNothingButShowsItsNoticeForTwoSeconds) {
  // The timing rests on frames of 0.02 s. The refusal is called at frame 3, so frame 98 is 1.9 s
  // later, with the notice still up, and frame 108 is 2.1 s later, with it gone.
  for (const Purchase& p : kPurchases) {
    SCOPED_TRACE(p.operation);
    TempFolder folder;
    const std::string call = std::string(" call MainMenu MenuGlowne ") + p.operation + "\n";
    std::string script = std::string("0 set MainMenu/MenuGlowne ") + p.priceField + " " + std::to_string(kPrice) +
                         "\n0 set MainMenu/MenuGlowne FreeTime 45\n0 set MainMenu/MenuGlowne ExtraResetadd 2\n" +
                         "1 pref int Coins " + std::to_string(kPrice - 1) + "\n";
    script += Dumps(3, p) + "3" + call + Dumps(4, p);
    script += "98 dump object " + std::string(p.notice) + "\n108 dump object " + p.notice + "\n";
    // The coins are written two frames before the call, because the shop tests the price against
    // the copy the menu took in an earlier frame. Written in the same frame, the new balance would
    // come too late and the purchase would be refused.
    script += "110 pref int Coins " + std::to_string(kPrice) + "\n112" + call + Dumps(113, p);
    MenuRun r = RunMenu(folder / "data", script);
    ASSERT_EQ(r.run.exitCode, 0) << r.run.err;

    // Compares the whole store, coins included, with its state just before the call.
    EXPECT_EQ(r.Prefs(4), r.Prefs(3)) << "a refusal stores nothing";
    EXPECT_EQ(r.Field("lastOneShot", 4)["clip"], "refusal");
    EXPECT_FLOAT_EQ(r.Field("lastOneShot", 4)["volumeScale"].get<float>(), 0.7f);
    for (const auto& n : kNotices) EXPECT_EQ(r.Active(n, 4), n == p.notice) << n;
    EXPECT_TRUE(r.Active(p.notice, 98));
    EXPECT_FALSE(r.Active(p.notice, 108));
    // BuyEnergy hides no button, as it can be bought again at once; its row skips this check.
    if (*p.hidden) {
      EXPECT_TRUE(r.Active(p.hidden, 4)) << "a refusal leaves the buttons";
    }

    nlohmann::json after = r.Prefs(113);
    // Exactly the price was there, 123 - 123, so a balance equal to the price is enough.
    EXPECT_EQ(after["Coins"], 0);
    EXPECT_EQ(after[p.key], p.value);
    EXPECT_FALSE(after.contains("Coinpoints")) << "spending never touches the lifetime coins";
    EXPECT_EQ(r.Field("lastOneShot", 113)["clip"], "purchase");
    if (*p.hidden) {
      EXPECT_FALSE(r.Active(p.hidden, 113));
    }
    if (*p.shown) {
      EXPECT_TRUE(r.Active(p.shown, 113));
    }
    if (*p.label) {
      EXPECT_EQ(r.Text(p.label, 113), p.labelText);
    }
  }
}

// FreeTime and ExtraResetadd are set on the menu component as the amounts sold; the stored
// FreeTime and ExtraReset are what the player then owns.
TEST(Shop, RepeatedPurchasesAddEnergyAndResetsButSetTheExtraTime) {
  TempFolder folder;
  const std::string call = " call MainMenu MenuGlowne ";
  std::string script =
      "0 set MainMenu/MenuGlowne Energycost 100\n0 set MainMenu/MenuGlowne FreeTimecost 80\n"
      "0 set MainMenu/MenuGlowne ExtraResetcost 60\n0 set MainMenu/MenuGlowne FreeTime 30\n"
      "0 set MainMenu/MenuGlowne ExtraResetadd 1\n1 pref int Coins 1000\n1 pref int LiczbaBoostow 1\n";
  // All three items are bought in frame 3 and again in frame 5. The final balance of 520 shows
  // that each charge is taken off the stored coins: working from the frame's copy, purchases in
  // one frame would overwrite each other's charge.
  for (const char* op : {"BuyEnergy", "FreetimeStart", "ExtraResetStart"})
    script += "3" + call + op + "\n5" + call + op + "\n";
  script += "6 dump prefs\n6 dump text BoostCount\n6 dump text ResetCount\n";
  MenuRun r = RunMenu(folder / "data", script);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  nlohmann::json prefs = r.Prefs(6);
  // One in stock plus two packs of 3.
  EXPECT_EQ(prefs["LiczbaBoostow"], 7);
  EXPECT_EQ(prefs["FreeTime"], 30) << "set, not added";
  EXPECT_EQ(prefs["ExtraReset"], 2);
  EXPECT_EQ(prefs["Coins"], 1000 - 2 * (100 + 80 + 60));
  EXPECT_EQ(r.Text("BoostCount", 6), "7");
  EXPECT_EQ(r.Text("ResetCount", 6), "2");
}

// Both calls see a balance of 100 and pass, and both charges are taken from the stored value: 100
// - 100 - 100 gives -100, with two packs of 3 energy. This pins the present behaviour, so a change
// to the balance test has to change these numbers too.
TEST(Shop, TwoPurchasesInOneFrameBothPassTheTestAgainstTheFramesBalance) {
  TempFolder folder;
  const std::string call = " call MainMenu MenuGlowne BuyEnergy\n";
  MenuRun r = RunMenu(folder / "data", "0 set MainMenu/MenuGlowne Energycost 100\n1 pref int Coins 100\n3" + call +
                                           "3" + call + "4 dump prefs\n4 dump object Notenoughcoin3\n");
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  // The balance is tested against the menu's copy of the last frame, as the shop has it.
  EXPECT_EQ(r.Prefs(4)["Coins"], -100);
  EXPECT_EQ(r.Prefs(4)["LiczbaBoostow"], 6);
  EXPECT_FALSE(r.Active("Notenoughcoin3", 4));
}

TEST(Shop, TheLastCourseIsFreeEvenWithNoCoins) {
  TempFolder folder;
  MenuRun r =
      RunMenu(folder / "data",
              "3 call MainMenu MenuGlowne Level5start\n4 dump prefs\n4 dump object Level5objbuy\n"
              "4 dump object Level5obj\n4 dump object Notenoughcoin2\n4 dump field MainMenu/AudioSource lastOneShot\n");
  ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
  nlohmann::json prefs = r.Prefs(4);
  EXPECT_EQ(prefs["Level5"], 2);
  // No coins are stored before the call, and the free purchase does not create the key with a 0
  // either.
  EXPECT_FALSE(prefs.contains("Coins")) << "nothing charged";
  EXPECT_FALSE(r.Active("Level5objbuy", 4));
  EXPECT_TRUE(r.Active("Level5obj", 4));
  EXPECT_FALSE(r.Active("Notenoughcoin2", 4));
  EXPECT_EQ(r.Field("lastOneShot", 4)["clip"], "purchase");
}

}  // namespace
}  // namespace tr::test
