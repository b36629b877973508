/*
 * Keeps sign-ins, scores and achievements in memory as one record and mirrors that record in a
 * JSON file. Initialise loads the file and AuthenticateLocalPlayer then signs the player in; until
 * both have run, the reporting calls fail. A change is made on a copy of record_ and handed to
 * Commit, which writes the copy out and only then puts it in place, so memory never runs ahead of
 * the disk. Once saving_ is false every later Commit fails, while signing in and reading rows
 * still work.
 */
#include "platform/services/local_game_services.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "platform/core/bounded_file.h"
#include "platform/core/atomic_file.h"

namespace tr {

namespace {

namespace fs = std::filesystem;

// Gives whole seconds in a fixed-width form, such as 1970-01-01T00:00:00Z for time zero, so for
// four-digit years comparing two texts compares the times. LeaderboardRows relies on that to
// settle ties.
std::string UtcText(std::chrono::system_clock::time_point when) {
  std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// The first of FILE.damaged, FILE.damaged-2, ... that is free, so no earlier copy is replaced.
fs::path FreeAsideName(const fs::path& file) {
  fs::path candidate = file;
  candidate += ".damaged";
  std::error_code error;
  // symlink_status looks at the link itself, so a dangling link also counts as a taken name.
  for (int n = 2; fs::exists(fs::symlink_status(candidate, error)); ++n) {
    candidate = file;
    candidate += ".damaged-" + std::to_string(n);
  }
  return candidate;
}

// Tests against kMax - more before the sum is formed, so nothing overflows as long as `more` is
// not negative. With have = kMax - 3, adding 3 gives exactly kMax and adding 5 stops at kMax.
std::int64_t AddSteps(std::int64_t have, int more) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  return have > kMax - more ? kMax : have + more;
}

// An empty callback means the caller does not want the outcome.
void Tell(const GameServices::Callback& done, bool success) {
  if (done) done(success);
}

}  // namespace

// userId_ is built from the options_ member because the parameter has been moved from by then;
// this needs options_ declared before userId_ in the class.
LocalGameServices::LocalGameServices(const fs::path& dataFolder, Log& log, LocalGameServicesOptions options)
    : file_(dataFolder / kFileName),
      log_(log),
      options_(std::move(options)),
      userId_(LocalUserIdFor(options_.userName)) {}

GameServicesConfiguration LocalGameServices::DefaultConfiguration() { return {"trailrider.local"}; }

void LocalGameServices::Initialise(const GameServicesConfiguration& /*configuration*/) {
  if (initialised_) return;
  initialised_ = true;
  Load();
}

void LocalGameServices::Load() {
  const BoundedRead read = ReadBoundedFile(file_, kMostFileBytes);
  // First use (or a link to a file not made yet): nothing recorded; the first save makes it.
  if (read.missing) return;
  if (read.reason) {
    log_.Line(file_.string() + ": cannot be read (" + *read.reason + "); the games service saves nothing this run");
    // record_ is still empty here, and a save would replace the unread file with it.
    saving_ = false;
    return;
  }
  try {
    record_ = RecordFromText(read.text);
  } catch (const RecordFormatError& e) {
    KeepAside(e.what());
  }
}

// Saving may go on only if the damaged file has left its name; otherwise the next Commit would
// write over it.
void LocalGameServices::KeepAside(const std::string& reason) {
  const fs::path aside = FreeAsideName(file_);
  std::error_code error;
  fs::rename(file_, aside, error);
  if (error) {
    log_.Line(file_.string() + ": damaged (" + reason + ") and cannot be moved aside (" + error.message() +
              "); it is left as it is and the games service saves nothing this run");
    saving_ = false;
    return;
  }
  log_.Line(file_.string() + ": damaged (" + reason + "); kept aside as " + aside.filename().string() +
            ", the games service starts afresh");
}

// `next` must be a whole record, since the file is rewritten in full. The flag limits the log to
// one line for a run of failures: fail, fail, success, fail gives two lines.
bool LocalGameServices::Commit(LocalServicesRecord next) {
  if (!saving_) return false;  // reported when the file was read
  if (auto why = WriteFileAtomically(file_, RecordToText(next))) {
    if (!saveFailureReported_)
      log_.Line(file_.string() + ": cannot be saved (" + *why + "); the games service's last change is not kept");
    saveFailureReported_ = true;
    return false;
  }
  saveFailureReported_ = false;
  record_ = std::move(next);
  return true;
}

// Finds or creates the player's entry and brings its name up to date. Callers pass a copy of
// record_, so a failed save leaves record_ without the new entry.
PlayerRecord& LocalGameServices::Me(LocalServicesRecord& record) const {
  PlayerRecord& me = record.players[userId_];
  me.name = options_.userName;
  return me;
}

// The result points into record_ and must not be used after a Commit that succeeds.
const AchievementRecord* LocalGameServices::FindMine(const std::string& achievementId) const {
  auto me = record_.players.find(userId_);
  if (me == record_.players.end()) return nullptr;
  auto a = me->second.achievements.find(achievementId);
  return a == me->second.achievements.end() ? nullptr : &a->second;
}

std::string LocalGameServices::Now() const { return UtcText(options_.clock()); }

void LocalGameServices::AuthenticateLocalPlayer(Callback done) {
  if (!initialised_) {
    Tell(done, false);
    return;
  }
  signedIn_ = true;
  LocalServicesRecord next = record_;
  Me(next).lastSignIn = Now();
  // Signing in is local and holds even when the profile cannot be saved.
  Commit(std::move(next));
  Tell(done, true);
}

std::string LocalGameServices::LocalUserName() const { return signedIn_ ? options_.userName : std::string(); }
std::string LocalGameServices::LocalUserId() const { return signedIn_ ? userId_ : std::string(); }

void LocalGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId, Callback done) {
  if (!signedIn_ || leaderboardId.empty()) {
    Tell(done, false);
    return;
  }
  // With 120 stored, 100 or 120 ends here without a write, and 121 goes on. Leaving an equal score
  // alone also keeps its earlier time, which decides ties in LeaderboardRows.
  if (auto board = record_.leaderboards.find(leaderboardId); board != record_.leaderboards.end()) {
    if (auto mine = board->second.find(userId_); mine != board->second.end() && mine->second.score >= score) {
      Tell(done, true);  // taken; the best stays
      return;
    }
  }
  LocalServicesRecord next = record_;
  Me(next);
  next.leaderboards[leaderboardId][userId_] = {options_.userName, score, Now()};
  Tell(done, Commit(std::move(next)));
}

void LocalGameServices::ReportProgress(const std::string& achievementId, double progress, Callback done) {
  // NaN would pass the clamp below unchanged, as it compares false with everything; infinities
  // simply clamp to 0 or 100.
  if (!signedIn_ || achievementId.empty() || std::isnan(progress)) {
    Tell(done, false);
    return;
  }
  const AchievementRecord* known = FindMine(achievementId);
  AchievementRecord updated = known ? *known : AchievementRecord{};
  // With 40 stored, a report of 25 leaves 40, while 130 is cut to 100 and unlocks. Starting from
  // the known record keeps its steps and the time of an earlier unlock.
  updated.progress = std::max(updated.progress, std::clamp(progress, 0.0, 100.0));
  if (updated.progress >= 100.0 && !updated.unlocked()) updated.unlockedAt = Now();
  // A first report is saved even at 0 percent, because `known` is null then.
  if (known && updated == *known) {
    Tell(done, true);  // nothing new, as when an unlocked achievement is unlocked again
    return;
  }
  LocalServicesRecord next = record_;
  Me(next).achievements[achievementId] = updated;
  Tell(done, Commit(std::move(next)));
}

void LocalGameServices::IncrementAchievement(const std::string& achievementId, int steps, Callback done) {
  if (!signedIn_ || achievementId.empty() || steps < 1) {
    Tell(done, false);
    return;
  }
  LocalServicesRecord next = record_;
  AchievementRecord& a = Me(next).achievements[achievementId];
  a.steps = AddSteps(a.steps, steps);
  Tell(done, Commit(std::move(next)));
}

void LocalGameServices::ShowLeaderboardUI(const std::string& leaderboardId) {
  screen_ = ServiceScreen::Leaderboard;
  screenLeaderboard_ = leaderboardId;
}

void LocalGameServices::ShowAchievementsUI() {
  screen_ = ServiceScreen::Achievements;
  screenLeaderboard_.clear();
}

void LocalGameServices::CloseScreen() {
  screen_ = ServiceScreen::None;
  screenLeaderboard_.clear();
}

std::vector<LeaderboardRow> LocalGameServices::LeaderboardRows(const std::string& leaderboardId) const {
  struct Entry {
    const std::string* userId;
    const ScoreRecord* score;
  };
  std::vector<Entry> entries;
  if (auto board = record_.leaderboards.find(leaderboardId); board != record_.leaderboards.end()) {
    for (const auto& [uid, s] : board->second) entries.push_back({&uid, &s});
  }
  // Best first; of equal scores the one posted first leads.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.score->score != b.score->score) return a.score->score > b.score->score;
    return a.score->postedAt < b.score->postedAt;
  });
  std::vector<LeaderboardRow> rows;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // A tie repeats the rank above it, and the next lower score takes its position in the list:
    // 120, 120, 90 rank 1, 1, 3.
    const bool tied = i > 0 && entries[i].score->score == entries[i - 1].score->score;
    const int rank = tied ? rows.back().rank : static_cast<int>(i) + 1;
    rows.push_back({rank, entries[i].score->name, entries[i].score->score, signedIn_ && *entries[i].userId == userId_});
  }
  return rows;
}

std::vector<AchievementRow> LocalGameServices::AchievementRows() const {
  std::vector<AchievementRow> rows;
  if (!signedIn_) return rows;
  auto me = record_.players.find(userId_);
  if (me == record_.players.end()) return rows;
  for (const auto& [id, a] : me->second.achievements)
    rows.push_back({id, a.unlocked(), a.progress, a.steps, a.unlockedAt});
  return rows;
}

}  // namespace tr
