#pragma once
// What the local games service keeps, and its file: games_services.json in the data folder.
//
//   {
//     "format": 1,
//     "players": {
//       "local-5f1e0c2a9b3d4e67": {                     // user id
//         "name": "alice",
//         "last_sign_in": "2025-05-01T10:00:00Z",       // UTC
//         "achievements": {
//           "CgkI7rider0001easy": { "progress": 100.0, "steps": 0, "unlocked": "2025-05-01T10:05:00Z" },
//           "CgkI7rider0003rock": { "progress": 40.0, "steps": 0, "unlocked": null }
//         }
//       }
//     },
//     "leaderboards": {
//       "CgkI7rider0000best": {                          // leaderboard id
//         "local-5f1e0c2a9b3d4e67": { "name": "alice", "score": 120, "posted": "2025-05-01T10:06:00Z" }
//       }
//     }
//   }
//
// A leaderboard keeps each player's best score only. Progress is in percent (0 to 100)
// and never goes down; "unlocked" is the time of the first unlock, null while locked.
// Top-level keys this version does not know (a newer version's, a tool's) are kept as
// they are and written back after the known ones; unknown keys deeper in are ignored. A
// known key of the wrong kind makes the whole file unusable.

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tr {

struct AchievementRecord {
  double progress = 0;     // percent
  std::int64_t steps = 0;  // grown by increments
  std::string unlockedAt;  // UTC time of the first unlock; empty while locked
  bool unlocked() const { return !unlockedAt.empty(); }
  friend bool operator==(const AchievementRecord&, const AchievementRecord&) = default;
};

struct PlayerRecord {
  std::string name;
  std::string lastSignIn;
  std::map<std::string, AchievementRecord> achievements;  // by achievement id
  friend bool operator==(const PlayerRecord&, const PlayerRecord&) = default;
};

struct ScoreRecord {
  std::string name;  // the player's name when the score was posted
  std::int64_t score = 0;
  std::string postedAt;
  friend bool operator==(const ScoreRecord&, const ScoreRecord&) = default;
};

struct LocalServicesRecord {
  std::map<std::string, PlayerRecord> players;                             // by user id
  std::map<std::string, std::map<std::string, ScoreRecord>> leaderboards;  // by leaderboard id, then user id
  std::map<std::string, std::string> otherKeys;                            // unknown top-level key -> its JSON
  friend bool operator==(const LocalServicesRecord&, const LocalServicesRecord&) = default;
};

// The file's text could not be used; what() says where and why.
class RecordFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string RecordToText(const LocalServicesRecord& record);
// Throws RecordFormatError.
LocalServicesRecord RecordFromText(std::string_view text);

}  // namespace tr
