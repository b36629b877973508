/*
 * Keeps a table of declared settings whose values stay text, and fills it from an INI file. The
 * typed Declare calls pack a check and a description into a Setting, and Add refuses bad names,
 * duplicates and defaults that their own check rejects. Load puts every setting back to its
 * default, then either writes a new file or parses the existing one line by line, storing only
 * text that passes the check. The typed getters parse that stored text again on each call and rely
 * on the check having passed. The two free functions at the end match problem line numbers to
 * sections to decide which problems they log.
 */
#include "platform/core/settings_file.h"

#include "platform/core/bounded_file.h"
#include "platform/core/log.h"
#include "platform/core/utf8.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace tr {
namespace {

namespace fs = std::filesystem;

std::string_view Trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 0x7f.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Keeps a message built from file text on one line, and in UTF-8: controls and bytes
// that are not UTF-8 are written as \xNN.
std::string Printable(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text.front());
    // A length of 0 marks a byte that starts no valid sequence. Only that one byte is escaped and
    // the scan resumes at the next, so one bad byte does not swallow the text after it. A tab
    // (0x09) comes out as \x09: high nibble 0, low nibble 9.
    const std::size_t length = Utf8SequenceLength(text);
    if (length == 0 || c < 0x20 || c == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
      text.remove_prefix(1);
    } else {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
  return out;
}

// Accepts a value only if the whole text is the number: "12" gives 12, while "12px" stops early
// and gives nothing, as do empty text and numbers too large for long long. from_chars does not
// take a leading plus, so one is removed first.
std::optional<long long> ParseWhole(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  long long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Same whole-text rule as ParseWhole. from_chars also reads "inf" and "nan", so the isfinite test
// is needed: NaN compares false with both limits and would otherwise pass the range check in
// DeclareFloat.
std::optional<float> ParseNumber(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  float v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<bool> ParseBool(std::string_view s) {
  const std::string w = Lower(s);
  if (w == "true" || w == "yes" || w == "on" || w == "1") return true;
  if (w == "false" || w == "no" || w == "off" || w == "0") return false;
  return std::nullopt;
}

// Without a precision, to_chars gives the shortest text that reads back as the same float, so a
// default survives the trip through text. It writes no terminating zero, hence the string is built
// from the end pointer. 1 becomes "1.0", while 0.5 and 1e+10 stay as they are.
std::string FormatNumber(float v) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  // "1.0" reads as a number with a fraction where "1" would suggest a whole number.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

// Empty items are dropped, so "a, ,b," gives "a" and "b", and empty text gives an empty list.
// After the last comma find returns npos, and substr then takes the whole remainder before the
// loop ends.
std::vector<std::string> SplitList(std::string_view s) {
  std::vector<std::string> items;
  while (true) {
    const auto comma = s.find(',');
    const std::string_view item = Trim(s.substr(0, comma));
    if (!item.empty()) items.emplace_back(item);
    if (comma == std::string_view::npos) break;
    s.remove_prefix(comma + 1);
  }
  return items;
}

std::string JoinChoices(const std::vector<std::string>& choices) {
  std::string out;
  for (const auto& c : choices) out += (out.empty() ? "" : ", ") + c;
  return out;
}

// ParseLine lower-cases section and key names before looking them up, so a name declared with a
// capital could never be matched by a line of the file.
bool IsKeyName(std::string_view key) {
  return !key.empty() && std::all_of(key.begin(), key.end(),
                                     [](unsigned char c) { return std::islower(c) || std::isdigit(c) || c == '_'; });
}

std::string ErrorText(const std::error_code& error) { return error.message(); }

}  // namespace

std::string SettingsProblem::ToString() const {
  std::string text = Printable(file.string());
  if (line > 0) text += ":" + std::to_string(line);
  return text + ": " + message;
}

SettingsFile::SettingsFile(std::filesystem::path file) : file_(std::move(file)) {}

// May come before or after the section's first setting. A section that Add has already created
// keeps its place and only gets its comment replaced; a new one goes to the end, which also fixes
// its place in DefaultText.
void SettingsFile::DescribeSection(std::string_view section, std::string_view comment) {
  for (auto& s : sections_) {
    if (s.name == section) {
      s.comment = comment;
      return;
    }
  }
  sections_.push_back({std::string(section), std::string(comment)});
}

// Every Declare function ends here, so these rules hold for all settings. Violations throw, as
// they are mistakes in the program and not in the player's file. The push_back can move the stored
// settings, so a pointer obtained from Find must not be kept across a declaration.
void SettingsFile::Add(Setting setting) {
  if (!IsKeyName(setting.section) || !IsKeyName(setting.key)) {
    throw std::logic_error("settings names are lower-case words: [" + setting.section + "] " + setting.key);
  }
  if (Find(setting.section, setting.key)) {
    throw std::logic_error("setting declared twice: [" + setting.section + "] " + setting.key);
  }
  // The default goes through the same check as text from the file. The getters depend on this: a
  // value that was never overwritten must parse too.
  if (setting.check) {
    if (auto why = setting.check(setting.defaultValue)) {
      throw std::logic_error("default of [" + setting.section + "] " + setting.key + " is unusable: " + *why);
    }
  }
  if (!HasSection(setting.section)) sections_.push_back({setting.section, ""});
  // Makes the getters usable before Load, or when Load cannot read the file.
  setting.value = setting.defaultValue;
  settings_.push_back(std::move(setting));
}

void SettingsFile::Declare(std::string_view section, std::string_view key, std::string_view defaultValue,
                           std::string_view comment) {
  // The empty check means that any UTF-8 text is accepted, and the empty description leaves out
  // the "Allowed:" line in DefaultText.
  Add({std::string(section),
       std::string(key),
       Kind::Text,
       std::string(defaultValue),
       {},
       std::string(comment),
       "",
       {},
       0});
}

void SettingsFile::DeclareInt(std::string_view section, std::string_view key, int defaultValue, int min, int max,
                              std::string_view comment) {
  std::string allowed = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  // The check is stored and outlives this call, so it captures copies. The comparison is done in
  // long long: 3000000000 is seen as out of range instead of wrapping, and whatever passes fits
  // the int that GetInt casts to.
  Check check = [min, max, allowed](std::string_view v) -> std::optional<std::string> {
    auto n = ParseWhole(v);
    if (!n || *n < min || *n > max) return "not " + allowed;
    return std::nullopt;
  };
  Add({std::string(section),
       std::string(key),
       Kind::Int,
       std::to_string(defaultValue),
       {},
       std::string(comment),
       allowed,
       std::move(check),
       0});
}

void SettingsFile::DeclareFloat(std::string_view section, std::string_view key, float defaultValue, float min,
                                float max, std::string_view comment) {
  std::string allowed = "a number from " + FormatNumber(min) + " to " + FormatNumber(max);
  // Both limits are included in the range. The default is stored through FormatNumber and parsed
  // again by this check when Add runs.
  Check check = [min, max, allowed](std::string_view v) -> std::optional<std::string> {
    auto n = ParseNumber(v);
    if (!n || *n < min || *n > max) return "not " + allowed;
    return std::nullopt;
  };
  Add({std::string(section),
       std::string(key),
       Kind::Float,
       FormatNumber(defaultValue),
       {},
       std::string(comment),
       allowed,
       std::move(check),
       0});
}

void SettingsFile::DeclareBool(std::string_view section, std::string_view key, bool defaultValue,
                               std::string_view comment) {
  // Accepts every spelling ParseBool knows, though the file's comment mentions only true and
  // false. The text is kept as written, so after a line with "yes" GetText returns "yes" while
  // GetBool returns true.
  Check check = [](std::string_view v) -> std::optional<std::string> {
    if (!ParseBool(v)) return "not true or false";
    return std::nullopt;
  };
  Add({std::string(section),
       std::string(key),
       Kind::Bool,
       defaultValue ? "true" : "false",
       {},
       std::string(comment),
       "true or false",
       std::move(check),
       0});
}

void SettingsFile::DeclareChoice(std::string_view section, std::string_view key, std::string_view defaultValue,
                                 std::vector<std::string> choices, std::string_view comment) {
  std::string allowed = "one of " + JoinChoices(choices);
  // Compares in lower case on both sides. ParseLine and SetValue then store the word in lower
  // case, whereas a default is stored as declared.
  Check check = [choices, allowed](std::string_view v) -> std::optional<std::string> {
    const std::string w = Lower(v);
    for (const auto& c : choices) {
      if (Lower(c) == w) return std::nullopt;
    }
    return "not " + allowed;
  };
  Add({std::string(section),
       std::string(key),
       Kind::Choice,
       std::string(defaultValue),
       {},
       std::string(comment),
       allowed,
       std::move(check),
       0});
}

void SettingsFile::DeclareList(std::string_view section, std::string_view key, std::string_view defaultValue,
                               std::string_view itemKind, Check itemCheck, std::string_view comment) {
  // Stops at the first bad item and puts it in quotes before the reason, so the item check's
  // message should read on from there, such as "is not a key". An empty list passes without the
  // item check being called.
  Check check = [itemCheck = std::move(itemCheck)](std::string_view v) -> std::optional<std::string> {
    for (const auto& item : SplitList(v)) {
      if (auto why = itemCheck(item)) return "\"" + item + "\" " + *why;
    }
    return std::nullopt;
  };
  Add({std::string(section),
       std::string(key),
       Kind::List,
       std::string(defaultValue),
       {},
       std::string(comment),
       "a comma-separated list of " + std::string(itemKind) + ", or nothing",
       std::move(check),
       0});
}

SettingsFile::Setting* SettingsFile::Find(std::string_view section, std::string_view key) {
  for (auto& s : settings_) {
    if (s.section == section && s.key == key) return &s;
  }
  return nullptr;
}

bool SettingsFile::HasSection(std::string_view section) const {
  return std::any_of(sections_.begin(), sections_.end(), [&](const Section& s) { return s.name == section; });
}

// A choice may be read as text, since its value is one of a few words. Any other mismatch throws,
// even where the text would happen to parse, so a getter cannot drift from its declaration
// unnoticed.
const SettingsFile::Setting& SettingsFile::Get(std::string_view section, std::string_view key, Kind kind) const {
  for (const auto& s : settings_) {
    if (s.section == section && s.key == key) {
      const bool textual = kind == Kind::Text && s.kind == Kind::Choice;
      if (s.kind != kind && !textual) {
        throw std::logic_error("setting read as another type than declared: [" + s.section + "] " + s.key);
      }
      return s;
    }
  }
  throw std::logic_error("setting not declared: [" + std::string(section) + "] " + std::string(key));
}

std::string SettingsFile::GetString(std::string_view section, std::string_view key) const {
  return Get(section, key, Kind::Text).value;
}

int SettingsFile::GetInt(std::string_view section, std::string_view key) const {
  // The fallback 0 is not expected to be used: Add, ParseLine and SetValue store only text that
  // the range check has accepted. The same holds for the fallbacks in GetFloat and GetBool.
  return static_cast<int>(ParseWhole(Get(section, key, Kind::Int).value).value_or(0));
}

float SettingsFile::GetFloat(std::string_view section, std::string_view key) const {
  return ParseNumber(Get(section, key, Kind::Float).value).value_or(0.0f);
}

bool SettingsFile::GetBool(std::string_view section, std::string_view key) const {
  return ParseBool(Get(section, key, Kind::Bool).value).value_or(false);
}

std::vector<std::string> SettingsFile::GetList(std::string_view section, std::string_view key) const {
  return SplitList(Get(section, key, Kind::List).value);
}

// An undeclared section gives an empty list here, where the getters would throw.
std::vector<std::string> SettingsFile::KeysOf(std::string_view section) const {
  std::vector<std::string> keys;
  for (const auto& s : settings_) {
    if (s.section == section) keys.push_back(s.key);
  }
  return keys;
}

std::string SettingsFile::GetText(std::string_view section, std::string_view key) const {
  for (const auto& s : settings_) {
    if (s.section == section && s.key == key) return s.value;
  }
  throw std::logic_error("setting not declared: [" + std::string(section) + "] " + std::string(key));
}

// An undeclared name throws, while an unusable value is returned as a reason, because the value
// may come from the player. The tests match those in ParseLine, so memory never holds text that
// the file reader would reject. The setting's line number and the text from Load are left alone.
std::optional<std::string> SettingsFile::SetValue(std::string_view section, std::string_view key,
                                                  std::string_view value) {
  Setting* s = Find(section, key);
  if (!s) throw std::logic_error("setting not declared: [" + std::string(section) + "] " + std::string(key));
  if (!IsUtf8(value)) return std::string("not UTF-8 text");
  if (s->check) {
    if (auto why = s->check(value)) return why;
  }
  s->value = s->kind == Kind::Choice ? Lower(value) : std::string(value);
  return std::nullopt;
}

std::string SettingsFile::DefaultText() const {
  std::ostringstream out;
  out << "# Trail Rider engine settings: controls, window, graphics, sound device and the local\n"
         "# advert and games-service set-up. The game's progress is kept elsewhere (prefs.sqlite).\n"
         "#\n"
         "# One setting a line as  key = value  under its [section]. Comments are whole lines\n"
         "# that start with #. A missing setting takes its default; a line the game cannot use\n"
         "# is reported when the game starts (file and line) and that setting takes its default.\n"
         "# The game changes only the lines of the options you change in the game, and keeps\n"
         "# your comments and the rest as they are; delete the file to get a fresh copy.\n";
  // Prefixes each line of a comment, so "a\nb" becomes "# a" and "# b", and an inner blank line
  // becomes a bare "#". Empty text writes nothing. A line without the prefix would be parsed as a
  // setting on the next start.
  const auto comment = [&out](std::string_view text) {
    while (!text.empty()) {
      const auto nl = text.find('\n');
      const std::string_view line = text.substr(0, nl);
      out << (line.empty() ? "#" : "# ") << line << "\n";
      if (nl == std::string_view::npos) break;
      text.remove_prefix(nl + 1);
    }
  };
  for (const auto& section : sections_) {
    out << "\n[" << section.name << "]\n";
    comment(section.comment);
    // Scans all settings for each section, so those of one section are written together even if
    // their declarations were mixed with others. The declared default is written, not the current
    // value.
    for (const auto& s : settings_) {
      if (s.section != section.name) continue;
      out << "\n";
      comment(s.comment);
      if (!s.allowed.empty()) comment("Allowed: " + s.allowed + ".");
      out << s.key << " = " << s.defaultValue << "\n";
    }
  }
  return out.str();
}

std::vector<SettingsProblem> SettingsFile::Load() {
  std::vector<SettingsProblem> problems;
  // A second Load must start afresh: an old value would survive the removal of its line, and an
  // old line number would make ParseLine report the setting as already set.
  for (auto& s : settings_) {
    s.value = s.defaultValue;
    s.line = 0;
  }
  text_.clear();
  BoundedRead read = ReadBoundedFile(file_, kMostBytes);
  if (read.missing) {
    std::error_code error;
    // Tests the link itself, not its target. WriteDefaults would find the name taken by the
    // dangling link and count that as success, so without this branch the player would never hear
    // of it.
    if (fs::is_symlink(fs::symlink_status(file_, error))) {
      problems.push_back({file_, 0, "cannot be read (it links to nothing); using the defaults"});
    } else if (auto why = WriteDefaults()) {
      problems.push_back({file_, 0, "cannot be created (" + *why + "); using the defaults"});
    }
    // A newly written file is not read back: the values already are the defaults, and the text
    // stays empty.
    return problems;
  }
  if (read.reason) {
    problems.push_back({file_, 0, "cannot be read (" + *read.reason + "); using the defaults"});
    return problems;
  }
  text_ = std::move(read.text);
  Parse(text_, problems);
  return problems;
}

// Lines are counted from 1, as editors do, and blank and comment lines count too. A last line
// without a line feed is still parsed. Carriage returns are left in place for ParseLine to trim.
void SettingsFile::Parse(std::string_view text, std::vector<SettingsProblem>& problems) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // editors on some systems add a byte-order mark
  ParseState state;
  int number = 0;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    ++number;
    ParseLine(text.substr(0, nl), number, state, problems);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
}

void SettingsFile::ParseLine(std::string_view raw, int number, ParseState& state,
                             std::vector<SettingsProblem>& problems) {
  const auto report = [&](std::string message) { problems.push_back({file_, number, std::move(message)}); };
  const std::string_view line = Trim(raw);
  if (line.empty() || line.front() == '#' || line.front() == ';') return;

  if (line.front() == '[') {
    // Set before the header is judged, so that the lines under a broken or unknown header are not
    // credited to the section above it. They are then skipped silently, as the header has been
    // reported.
    state.inSection = true;
    state.known = false;
    if (line.back() != ']') {
      report("\"" + Printable(line) + "\" is not a section header: write [name]; its settings are ignored");
      return;
    }
    state.section = Lower(Trim(line.substr(1, line.size() - 2)));
    state.known = HasSection(state.section);
    if (!state.known) report("unknown section [" + Printable(state.section) + "]; its settings are ignored");
    return;
  }

  // Splits at the first equals sign, so a value may contain more of them: "a = b=c" gives the key
  // "a" and the value "b=c".
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) {
    report("\"" + Printable(line) + "\" is not a setting: write key = value, [section] or a # comment");
    return;
  }
  const std::string key = Lower(Trim(line.substr(0, eq)));
  const std::string_view value = Trim(line.substr(eq + 1));
  if (key.empty()) {
    report("a setting needs a name before the =");
    return;
  }
  if (!state.inSection) {
    report("\"" + Printable(key) + "\" comes before any [section]");
    return;
  }
  if (!state.known) return;  // already reported at the section's header
  const std::string& section = state.section;

  Setting* s = Find(section, key);
  if (!s) {
    report("unknown setting \"" + Printable(key) + "\" in [" + section + "]");
    return;
  }
  // The first line for a setting wins. A line number above 0 means that some line has already
  // claimed it, whether or not its value was usable.
  if (s->line > 0) {
    report("[" + section + "] " + key + " is already set on line " + std::to_string(s->line) +
           "; this line is ignored");
    return;
  }
  const auto useDefault = [&] { return "; using the default " + (s->defaultValue.empty() ? "(nothing)" : s->defaultValue); };
  if (!IsUtf8(value)) {
    // Settings end up in files and screens that take UTF-8 only (a Latin-1 editor's é, say).
    report("[" + section + "] " + key + " = " + Printable(value) + ": not UTF-8 text" + useDefault());
    // Claims the setting even though the value was refused, so a later line for the same key is
    // reported as a repeat and the default stays in force. The failed check below does the same.
    s->line = number;
    return;
  }
  if (s->check) {
    if (auto why = s->check(value)) {
      std::string message = "[" + section + "] " + key + " = " + Printable(value) + ": " + *why;
      // Only whole lines can be comments, so "volume = 5 # loud" has the value "5 # loud" and
      // fails a number check. The hint explains a refusal that would otherwise puzzle the player.
      if (value.find('#') != std::string_view::npos) message += " (comments go on a line of their own)";
      report(message + useDefault());
      s->line = number;
      return;
    }
  }
  s->value = std::string(value);
  if (s->kind == Kind::Choice) s->value = Lower(value);
  s->line = number;
}

std::optional<std::string> SettingsFile::WriteDefaults() const {
  // Written to a side file and linked into place, so a half-written file never appears and
  // a file that shows up meanwhile (another copy of the game) is never replaced.
  std::error_code error;
  // The error is not examined here: if the folder could not be made, opening the side file fails
  // and gives the reason.
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), error);
  fs::path side = file_;
  // The process id keeps two running copies from writing to the same side file.
  side += ".new-" + std::to_string(::getpid());
  {
    std::ofstream out(side, std::ios::binary | std::ios::trunc);
    if (!out) return std::string(std::strerror(errno));
    out << DefaultText();
    // Output is buffered, so a full disk may show only once it is flushed. The enclosing block
    // closes the stream before the file is linked.
    out.flush();
    if (!out) {
      fs::remove(side, error);
      return std::string("write error");
    }
  }
  // Creating a hard link fails if the name exists, where a rename would replace the file. An
  // existing file counts as success, since someone else has already supplied one.
  fs::create_hard_link(side, file_, error);
  std::optional<std::string> result;
  if (error && error != std::errc::file_exists) {
    // A folder that cannot hold hard links: move the side file unless the name was taken meanwhile.
    std::error_code statusError;
    // Looks at the name without following links, so a dangling link also counts as taken.
    if (fs::exists(fs::symlink_status(file_, statusError))) {
      result = std::nullopt;
    } else {
      std::error_code renameError;
      fs::rename(side, file_, renameError);
      if (renameError) result = ErrorText(renameError);
    }
  }
  std::error_code removeError;
  // After a successful link this removes only the extra name; the contents stay reachable under
  // the real one.
  fs::remove(side, removeError);  // best effort: after a rename it is gone already
  return result;
}

namespace {

// Works on a line already cut at the line feed. Removing the carriage return matters for files
// with Windows line ends, where a header would otherwise not end in "]".
std::string_view TrimLine(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The section each line of the text belongs to ("" before the first header), lower case.
std::vector<std::string> SectionOfEachLine(std::string_view text) {
  // Entry n - 1 belongs to line n, so lines must be split as Parse does. A header counts as part
  // of its own section, and a broken header starts a stretch with no section: "a", "[b]", "c" give
  // "", "b", "b".
  std::vector<std::string> sections;
  std::string current;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // as the reader skips it
  while (true) {
    const auto nl = text.find('\n');
    const std::string_view line = TrimLine(text.substr(0, nl));
    if (line.starts_with('[')) {
      current = line.ends_with(']') ? std::string(TrimLine(line.substr(1, line.size() - 2))) : "";
      for (char& c : current) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    sections.push_back(current);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return sections;
}

}  // namespace

void ReadSettingsSection(const std::filesystem::path& file, std::string_view section,
                         const std::function<void(SettingsFile&)>& declare,
                         const std::function<void(const SettingsFile&)>& read, Log& log) {
  std::error_code error;
  // Must come before Load, which would create a missing file holding just this one section's
  // settings.
  if (!std::filesystem::exists(std::filesystem::status(file, error))) return;
  SettingsFile settings(file);
  declare(settings);
  const std::vector<SettingsProblem> problems = settings.Load();
  const std::vector<std::string> sections = SectionOfEachLine(settings.text());
  for (const SettingsProblem& problem : problems) {
    const auto line = static_cast<std::size_t>(problem.line);
    // Every reader meets a problem with the whole file; it is said once.
    if (line == 0) log.LineOnce(problem.ToString());
    // Only one section is declared here, so Load reports the file's other headers as unknown.
    // Comparing sections drops those reports. The section names are in lower case, so the caller's
    // name must be too.
    if (line > 0 && line <= sections.size() && sections[line - 1] == section) log.Line(problem.ToString());
  }
  read(settings);
}

void LoadSettingsReporting(SettingsFile& settings, const std::vector<std::string>& quietSections, Log& log) {
  const std::vector<SettingsProblem> problems = settings.Load();
  if (problems.empty()) return;
  const std::vector<std::string> sections = SectionOfEachLine(settings.text());
  for (const SettingsProblem& problem : problems) {
    const auto line = static_cast<std::size_t>(problem.line);
    // The test for line > 0 comes first because line - 1 would wrap around for a whole-file
    // problem. Lines before the first header or under a broken one have the section "", so they
    // are logged here unless the quiet list contains an empty name.
    const bool quiet = line > 0 && line <= sections.size() &&
                       std::find(quietSections.begin(), quietSections.end(), sections[line - 1]) != quietSections.end();
    if (line == 0) {
      log.LineOnce(problem.ToString());
    } else if (!quiet) {
      log.Line(problem.ToString());
    }
  }
}

}  // namespace tr
