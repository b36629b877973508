/*
 * Turns the games service's record into JSON text and back. Reading is strict: each helper checks
 * a member's kind before converting it and passes along a `where` path, so a failure names its
 * place, as in players."ID".achievements."ID".steps: negative. The first such failure throws and
 * no partial record is returned. Writing builds the two known sections as JSON objects, then joins
 * the top level by hand to control its order.
 */
#include "platform/services/local_services_record.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace tr {

namespace {

using nlohmann::json;

constexpr int kFormat = 1;

[[noreturn]] void Fail(const std::string& where, const std::string& why) {
  throw RecordFormatError(where + ": " + why);
}

// Callers check that `object` is a JSON object first; for another kind find gives end() and the
// message would wrongly speak of a missing key. The reference points into the parsed document,
// which has to outlive it.
const json& Member(const json& object, const char* key, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) Fail(where, std::string("\"") + key + "\" is missing");
  return *it;
}

const json& ObjectAt(const json& object, const char* key, const std::string& where) {
  const json& value = Member(object, key, where);
  if (!value.is_object()) Fail(where + "." + key, "not an object");
  return value;
}

std::string TextAt(const json& object, const char* key, const std::string& where) {
  const json& value = Member(object, key, where);
  if (!value.is_string()) Fail(where + "." + key, "not text");
  return value.get<std::string>();
}

std::int64_t WholeAt(const json& object, const char* key, const std::string& where) {
  const json& value = Member(object, key, where);
  // 120.0 is refused too, since it parses as a floating-point number.
  if (!value.is_number_integer()) Fail(where + "." + key, "not a whole number");
  // The parser holds large positive numbers as unsigned, and converting one above INT64_MAX would
  // wrap to a negative value. 9223372036854775807 is accepted; one more is refused here.
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
    Fail(where + "." + key, "too large");
  return value.get<std::int64_t>();
}

AchievementRecord ReadAchievement(const json& value, const std::string& where) {
  if (!value.is_object()) Fail(where, "not an object");
  AchievementRecord a;
  const json& progress = Member(value, "progress", where);
  if (!progress.is_number()) Fail(where + ".progress", "not a number");
  a.progress = progress.get<double>();
  if (!std::isfinite(a.progress) || a.progress < 0 || a.progress > 100) Fail(where + ".progress", "not from 0 to 100");
  a.steps = WholeAt(value, "steps", where);
  if (a.steps < 0) Fail(where + ".steps", "negative");
  const json& unlocked = Member(value, "unlocked", where);
  if (unlocked.is_string()) {
    a.unlockedAt = unlocked.get<std::string>();
    // An empty text would be taken for "locked" by AchievementRecord, which has no other mark for
    // that state; the file says it with null.
    if (a.unlockedAt.empty()) Fail(where + ".unlocked", "empty");
  } else if (!unlocked.is_null()) {
    Fail(where + ".unlocked", "neither a time nor null");
  }
  return a;
}

PlayerRecord ReadPlayer(const json& value, const std::string& where) {
  if (!value.is_object()) Fail(where, "not an object");
  PlayerRecord p;
  p.name = TextAt(value, "name", where);
  p.lastSignIn = TextAt(value, "last_sign_in", where);
  const std::string at = where + ".achievements";
  for (const auto& [id, a] : ObjectAt(value, "achievements", where).items())
    p.achievements.emplace(id, ReadAchievement(a, at + ".\"" + id + "\""));
  return p;
}

ScoreRecord ReadScore(const json& value, const std::string& where) {
  if (!value.is_object()) Fail(where, "not an object");
  return {TextAt(value, "name", where), WholeAt(value, "score", where), TextAt(value, "posted", where)};
}

json TimeOrNull(const std::string& time) { return time.empty() ? json(nullptr) : json(time); }

// `text` of a value dumped with an indent of 2, moved in by one level (JSON text holds
// no raw line breaks inside strings, so every one starts a new line of the layout).
void AppendIndented(std::string& out, const std::string& text) {
  for (const char c : text) {
    out += c;
    // The first line gets no indent because it follows its key on the same line.
    if (c == '\n') out += "  ";
  }
}

}  // namespace

std::string RecordToText(const LocalServicesRecord& record) {
  // The inner objects are sorted maps, as the record's own are, so building them is linear
  // in the entries (an insertion-ordered object would search its keys at every insertion).
  json players = json::object();
  for (const auto& [id, p] : record.players) {
    json achievements = json::object();
    for (const auto& [aid, a] : p.achievements)
      achievements.emplace(aid, json{{"progress", a.progress}, {"steps", a.steps}, {"unlocked", TimeOrNull(a.unlockedAt)}});
    players.emplace(id, json{{"name", p.name}, {"last_sign_in", p.lastSignIn}, {"achievements", std::move(achievements)}});
  }
  json leaderboards = json::object();
  for (const auto& [lid, board] : record.leaderboards) {
    json entries = json::object();
    for (const auto& [uid, s] : board) entries.emplace(uid, json{{"name", s.name}, {"score", s.score}, {"posted", s.postedAt}});
    leaderboards.emplace(lid, std::move(entries));
  }
  // The top level in the order a reader expects (the format first), then the keys of others.
  std::string out = "{\n  \"format\": " + std::to_string(kFormat);
  const auto member = [&out](const std::string& key, const std::string& valueText) {
    // Dumping the key as a JSON string adds the quotes and escapes what needs escaping.
    out += ",\n  " + json(key).dump() + ": ";
    AppendIndented(out, valueText);
  };
  member("players", players.dump(2));
  member("leaderboards", leaderboards.dump(2));
  // Each stored value must be valid JSON or parse throws; RecordFromText ensures this by storing
  // dumped values. Parsing again gives them the same layout as the rest.
  for (const auto& [key, value] : record.otherKeys) member(key, json::parse(value).dump(2));
  return out + "\n}\n";
}

LocalServicesRecord RecordFromText(std::string_view text) {
  json file;
  try {
    file = json::parse(text);
  } catch (const json::parse_error& e) {
    // nlohmann's text starts with its own error code in brackets; the rest says where.
    std::string why = e.what();
    // Cuts a start such as "[json.exception.parse_error.101] " and leaves the text after it; a
    // message of another shape stays whole.
    if (auto end = why.find("] "); why.starts_with("[") && end != std::string::npos) why.erase(0, end + 2);
    throw RecordFormatError(why);
  }
  if (!file.is_object()) Fail("the file", "not a JSON object");
  const json& format = Member(file, "format", "the file");
  // The kind is tested first because get would throw nlohmann's own type_error on text, and the
  // service catches only RecordFormatError.
  if (!format.is_number_integer() || format.get<std::int64_t>() != kFormat)
    Fail("format", "not " + std::to_string(kFormat) + " (written by another version of the game?)");

  LocalServicesRecord record;
  for (const auto& [id, p] : ObjectAt(file, "players", "the file").items())
    record.players.emplace(id, ReadPlayer(p, "players.\"" + id + "\""));
  for (const auto& [lid, board] : ObjectAt(file, "leaderboards", "the file").items()) {
    const std::string where = "leaderboards.\"" + lid + "\"";
    if (!board.is_object()) Fail(where, "not an object");
    // Indexing creates the board even when it has no entries, so an empty leaderboard is still
    // there after the next save.
    auto& entries = record.leaderboards[lid];
    for (const auto& [uid, s] : board.items()) entries.emplace(uid, ReadScore(s, where + ".\"" + uid + "\""));
  }
  for (const auto& [key, value] : file.items()) {
    if (key != "format" && key != "players" && key != "leaderboards") record.otherKeys.emplace(key, value.dump());
  }
  return record;
}

}  // namespace tr
