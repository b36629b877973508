/*
 * Counts a coin cabinet's coins, credits, games and ride time and keeps its settings, all as named
 * whole numbers in one counter file. Open checks the stored values before a book is built from
 * them. From then on each change passes through Set, which updates the memory copy and marks the
 * name as pending, and CommitChanges stores the pending names together. A game runs from
 * GameStarted through RideBegins to RideEnds, and two flags make the ride calls do nothing out of
 * that order. The static helpers give fixed answers when the engine has no book.
 */
#include "menus/cabinet_book.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/store/store_error.h"
#include "state/global_control.h"

namespace tr {
namespace {

// Counted twice: in total (plain names) and since the last reset ("since_reset." names).
constexpr std::string_view kCounters[] = {"coins",      "coins_for_credits", "credits_given", "credits_used",
                                          "free_games", "games_easy",        "games_normal",  "games_won",
                                          "games_lost", "ride_ms"};
constexpr std::string_view kSinceReset = "since_reset.";
// Kept once: the coins waiting for a credit, and what waited when the book was reset.
constexpr std::string_view kCoinsShort = "coins_short";
// Shares the since-reset prefix but is not in kCounters, so the loop in ResetBookkeeping does not
// zero it.
constexpr std::string_view kCreditsAtReset = "since_reset.credits_left_at_reset";
constexpr std::string_view kCoinsShortAtReset = "since_reset.coins_short_at_reset";

constexpr std::string_view kCoinsPerCredit = "setting.coins_per_credit";
constexpr std::string_view kFreePlay = "setting.free_play";
constexpr std::string_view kAttractSound = "setting.attract_sound";
constexpr std::string_view kFirstDifficulty = "setting.first_difficulty";

// Serves both as the ceiling at which Add stops and as the "no upper limit" mark in CheckRange.
constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();

std::string Name(std::string_view prefix, std::string_view counter) {
  return std::string(prefix) + std::string(counter);
}

std::int64_t Read(const CounterFile::Values& v, std::string_view name, std::int64_t def) {
  auto it = v.find(name);
  return it == v.end() ? def : it->second;
}

// A name that is not stored passes, which lets a new, empty file open; the readers then fall back
// to their defaults.
void CheckRange(const CounterFile& file, std::string_view name, std::int64_t low, std::int64_t high) {
  auto it = file.values().find(name);
  if (it == file.values().end() || (it->second >= low && it->second <= high)) return;
  throw StoreError(file.File(), "\"" + std::string(name) + "\" holds " + std::to_string(it->second) +
                                    ", which the cabinet never stores (it keeps " + std::to_string(low) + " to " +
                                    (high == kMost ? std::string("any count") : std::to_string(high)) + ")");
}

std::string FirstDifficultyName(int choice) {
  return choice > 0 ? "easy" : choice < 0 ? "normal" : "last choice";
}

}  // namespace

CabinetBook CabinetBook::Open(const std::filesystem::path& dataFolder) {
  // Checked before anything touches the file, so a rejected one stays as it was.
  const auto check = [](const CounterFile& file) {
    for (std::string_view c : kCounters) {
      CheckRange(file, c, 0, kMost);
      CheckRange(file, Name(kSinceReset, c), 0, kMost);
    }
    CheckRange(file, kCoinsPerCredit, kMinCoinsPerCredit, kMaxCoinsPerCredit);
    CheckRange(file, kFreePlay, 0, 1);
    CheckRange(file, kAttractSound, 0, 1);
    CheckRange(file, kFirstDifficulty, -1, 1);
    // Read after its own range check, so price - 1 lies between 0 and 8. Waiting coins must be
    // fewer than one credit costs: at a price of 3, the values 0 to 2 pass.
    const std::int64_t price = Read(file.values(), kCoinsPerCredit, 1);
    CheckRange(file, kCoinsShort, 0, price - 1);
    CheckRange(file, kCreditsAtReset, 0, kMost);
    // Checked against the highest price, not the current one, because the price may have changed
    // since the reset.
    CheckRange(file, kCoinsShortAtReset, 0, kMaxCoinsPerCredit - 1);
    const std::int64_t given = Read(file.values(), "credits_given", 0), used = Read(file.values(), "credits_used", 0);
    // The credits left are given minus used, so such a file would yield a negative number of
    // credits.
    if (used > given)
      throw StoreError(file.File(), "more credits used than given (\"credits_used\" " + std::to_string(used) +
                                        ", \"credits_given\" " + std::to_string(given) + ")");
  };
  return CabinetBook(CounterFile::Open(dataFolder / kFileName, "cabinet bookkeeping database", check));
}

// file_ is declared before values_ and so is set first; the values are copied from the member
// because the parameter has been moved from.
CabinetBook::CabinetBook(CounterFile file) : file_(std::move(file)), values_(file_.values()) {
  // A stored price is at least 1, so 0 can only mean that none was stored, and the price becomes
  // 1.
  settings_.coinsPerCredit = static_cast<int>(Get(kCoinsPerCredit) == 0 ? 1 : Get(kCoinsPerCredit));
  settings_.freePlay = Read(values_, kFreePlay, 0) != 0;
  settings_.attractSound = Read(values_, kAttractSound, 1) != 0;
  settings_.firstDifficulty = static_cast<int>(Read(values_, kFirstDifficulty, 0));
}

CabinetBook* CabinetBook::Of(Engine& engine) { return engine.FindService<CabinetBook>(); }

int CabinetBook::AcceptCoin(Engine& engine) {
  CabinetBook* book = Of(engine);
  return book ? book->CoinInserted() : 1;
}

bool CabinetBook::FreePlayOn(Engine& engine) {
  const CabinetBook* book = Of(engine);
  return book && book->settings().freePlay;
}

bool CabinetBook::AttractSoundOn(Engine& engine) {
  const CabinetBook* book = Of(engine);
  return !book || book->settings().attractSound;
}

void CabinetBook::CoinElsewhere(Engine& engine) {
  // Tested before AcceptCoin, so outside the cabinet flow the coin does not reach the book either.
  if (!GlobalControl::Instance) return;
  GlobalControl::Instance->licznik += static_cast<float>(AcceptCoin(engine));
}

std::int64_t CabinetBook::Get(std::string_view name) const { return Read(values_, name, 0); }

void CabinetBook::Set(const std::string& name, std::int64_t value) {
  values_[name] = value;
  // Setting the same name again before a commit replaces the waiting value, so just the latest one
  // is stored.
  pending_[name] = value;
}

void CabinetBook::Add(std::string_view counter, std::int64_t amount) {
  for (const std::string& name : {std::string(counter), Name(kSinceReset, counter)}) {
    const std::int64_t now = Get(name);
    // Stops at the largest count instead of overflowing. The test subtracts because now + amount
    // could itself overflow, and it relies on amount not being negative.
    Set(name, now > kMost - amount ? kMost : now + amount);
  }
}

int CabinetBook::CoinInserted() {
  Add("coins", 1);
  // At a price of 3 the first two coins leave 1 and 2 waiting and return 0. The third sets the
  // waiting coins to 0, adds one credit given and 3 coins for credits, and returns 1, so 3 coins =
  // 3 for credits + 0 short.
  const std::int64_t waiting = coinsShort() + 1;
  if (waiting < settings_.coinsPerCredit) {
    Set(std::string(kCoinsShort), waiting);
    return 0;
  }
  Set(std::string(kCoinsShort), 0);
  Add("credits_given", 1);
  Add("coins_for_credits", settings_.coinsPerCredit);
  return 1;
}

void CabinetBook::GameStarted(float choice) {
  if (settings_.freePlay) {
    Add("free_games", 1);
  } else {
    // The caller must make sure a credit is left: nothing is tested here, and Open rejects a file
    // with more credits used than given.
    Add("credits_used", 1);
  }
  // Free games are counted here as well, so free_games is a part of the games started, not an
  // addition to them. A choice of exactly 0 counts as easy.
  Add(choice < 0 ? "games_normal" : "games_easy", 1);
  gamePending_ = true;
  // A ride still running from an earlier start is dropped, so its end cannot be taken for the end
  // of this game.
  rideRunning_ = false;
}

void CabinetBook::RideBegins(double now) {
  // A ride without a started game stays uncounted. A second call before the end restarts the
  // ride's clock.
  if (!gamePending_) return;
  rideRunning_ = true;
  rideStart_ = now;
}

void CabinetBook::RideEnds(bool won, double now) {
  if (!rideRunning_) return;
  Add(won ? "games_won" : "games_lost", 1);
  // Seconds become whole milliseconds, so 12.3456 adds 12346. The lower bound of 0 keeps the
  // counter from falling if now lies before the start.
  Add("ride_ms", std::max<std::int64_t>(0, std::llround((now - rideStart_) * 1000.0)));
  // Clearing both flags makes a second end of the same game return at the top.
  gamePending_ = rideRunning_ = false;
}

void CabinetBook::ResetBookkeeping() {
  for (std::string_view c : kCounters) Set(Name(kSinceReset, c), 0);
  // Taken from the totals, which the reset leaves alone. With 2 credits left here, then 3 given
  // and 4 used, 2 + 3 - 4 = 1 is left.
  Set(std::string(kCreditsAtReset), creditsLeft());
  Set(std::string(kCoinsShortAtReset), coinsShort());
}

int CabinetBook::SetCoinsPerCredit(int coins) {
  settings_.coinsPerCredit = std::clamp(coins, kMinCoinsPerCredit, kMaxCoinsPerCredit);
  Set(std::string(kCoinsPerCredit), settings_.coinsPerCredit);
  // A lower price: the coins already waiting may now be enough.
  const std::int64_t credits = coinsShort() / settings_.coinsPerCredit;
  if (credits > 0) {
    Add("coins_for_credits", credits * settings_.coinsPerCredit);
    Set(std::string(kCoinsShort), coinsShort() % settings_.coinsPerCredit);
    Add("credits_given", credits);
  }
  return static_cast<int>(credits);
}

void CabinetBook::SetFreePlay(bool on) {
  settings_.freePlay = on;
  Set(std::string(kFreePlay), on ? 1 : 0);
}

void CabinetBook::SetAttractSound(bool on) {
  settings_.attractSound = on;
  Set(std::string(kAttractSound), on ? 1 : 0);
}

void CabinetBook::SetFirstDifficulty(int choice) {
  // The clamp keeps the stored value within the range that Open accepts on the next start.
  settings_.firstDifficulty = std::clamp(choice, -1, 1);
  Set(std::string(kFirstDifficulty), settings_.firstDifficulty);
}

// A name that was never counted reads as 0, and so does a misspelt one.
std::int64_t CabinetBook::Total(std::string_view counter) const { return Get(counter); }
std::int64_t CabinetBook::SinceReset(std::string_view counter) const { return Get(Name(kSinceReset, counter)); }
std::int64_t CabinetBook::creditsLeft() const { return Get("credits_given") - Get("credits_used"); }
std::int64_t CabinetBook::coinsShort() const { return Get(kCoinsShort); }

std::string CabinetBook::PriceText() const {
  if (settings_.freePlay) return "FREE PLAY";
  const int n = settings_.coinsPerCredit;
  return std::to_string(n) + (n == 1 ? " COIN" : " COINS") + " 1 CREDIT";
}

nlohmann::json CabinetBook::Section(std::string_view prefix) const {
  const auto count = [&](std::string_view c) { return Get(Name(prefix, c)); };
  // Ride time is added only when a ride ends, so the average divides by won plus lost games, not
  // by those started: 90000 ms over 2 won and 1 lost gives 30 seconds. With none ended it is 0.
  const std::int64_t ended = count("games_won") + count("games_lost");
  const double seconds = static_cast<double>(count("ride_ms")) / 1000.0;
  nlohmann::json j = {
      {"coins", count("coins")},
      {"coins_short", coinsShort()},
      // What the credits cost in coins, whatever the price was at the time.
      {"coins_for_credits", count("coins_for_credits")},
      {"credits_given", count("credits_given")},
      {"credits_used", count("credits_used")},
      {"credits_left", creditsLeft()},
      {"games_started", count("games_easy") + count("games_normal")},
      {"games_started_easy", count("games_easy")},
      {"games_started_normal", count("games_normal")},
      {"games_won", count("games_won")},
      {"games_lost", count("games_lost")},
      {"free_games", count("free_games")},
      {"ride_seconds", seconds},
      {"average_ride_seconds", ended > 0 ? seconds / static_cast<double>(ended) : 0.0},
      {"coins_per_credit", settings_.coinsPerCredit},
      {"free_play", settings_.freePlay},
  };
  return j;
}

nlohmann::json CabinetBook::Json() const {
  // The empty prefix selects the totals. Waiting coins, credits left, price and free play carry no
  // prefix, so both sections show the same current values for them.
  nlohmann::json j = Section("");
  j["attract_sound"] = settings_.attractSound;
  j["first_difficulty"] = FirstDifficultyName(settings_.firstDifficulty);
  nlohmann::json since = Section(kSinceReset);
  // What was waiting when the book was reset balances the since-reset credits and coins.
  since["credits_left_at_reset"] = Get(kCreditsAtReset);
  // With 1 coin waiting at the reset and a price of 2, 3 more coins make 2 credits: 1 + 3 = 4
  // coins for credits + 0 short.
  since["coins_short_at_reset"] = Get(kCoinsShortAtReset);
  j["since_reset"] = since;
  return j;
}

void CabinetBook::CommitChanges(Log& log) {
  if (pending_.empty()) return;
  try {
    file_.Store(pending_);
    // Reached only when Store has not thrown, so after a refusal the changes stay pending and go
    // out with later ones. Exceptions other than StoreWriteError pass on to the caller.
    pending_.clear();
  } catch (const StoreWriteError& e) {
    // The count is tested before it is raised: refusals 1, 101 and 201 are logged, the first
    // without a number of tries. A successful store does not set it back.
    if (refused_++ % 100 == 0)
      log.Line(std::string(e.what()) + (refused_ > 1 ? " [" + std::to_string(refused_) + " tries so far]" : ""));
  }
}

}  // namespace tr
