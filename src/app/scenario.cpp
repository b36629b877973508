/*
 * Turns a scenario script into commands ordered by frame, refusing a bad script before any of it
 * runs. Each line is split into words, its frame number is read, and the verb with its arguments
 * is checked for count and form. The runner relies on those checks: it indexes the arguments and
 * converts the numbers without looking again. Whether a named object, component or scene exists is
 * left to the runner. A bad line or an unreadable file ends in a ScenarioError.
 */
#include "app/scenario.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include <SDL.h>

#include "platform/core/one_line.h"

namespace tr {

namespace {

// The whole word must be a number: 1.5 passes, 1.5x stops early and fails. from_chars also reads
// inf and nan, hence the isfinite test.
bool IsNumber(const std::string& s) {
  double d = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(d);
}

// A value outside the range of int sets an error code, so 3000000000 is refused rather than cut
// down.
bool IsInt(const std::string& s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

// Checks the words after the frame; returns an error message or "".
std::string CheckCommand(const std::string& verb, const std::vector<std::string>& a) {
  // An empty result means the count fits. Callers return any other text at once, so the indexing
  // after it stays within the arguments.
  auto count = [&](std::size_t n, const char* form) -> std::string {
    return a.size() == n ? "" : std::string("'") + verb + "' wants: " + form;
  };
  if (verb == "pref") {
    if (auto e = count(3, "pref int|float KEY VALUE"); !e.empty()) return e;
    if (a[0] == "int") return IsInt(a[2]) ? "" : "pref int wants a whole number, not '" + a[2] + "'";
    if (a[0] == "float") return IsNumber(a[2]) ? "" : "pref float wants a number, not '" + a[2] + "'";
    return "pref wants int or float, not '" + a[0] + "'";
  }
  if (verb == "axis") {
    if (auto e = count(2, "axis NAME VALUE"); !e.empty()) return e;
    return IsNumber(a[1]) ? "" : "axis wants a number, not '" + a[1] + "'";
  }
  if (verb == "tilt") {
    if (auto e = count(3, "tilt X Y Z"); !e.empty()) return e;
    for (auto& v : a) {
      if (!IsNumber(v)) return "tilt wants numbers, not '" + v + "'";
    }
    return "";
  }
  if (verb == "keydown" || verb == "keyup") return count(1, "keydown|keyup NAME");
  if (verb == "press" || verb == "release") return count(1, "press|release OBJECT");
  if (verb == "keyboard" || verb == "pad") {
    const std::string form = verb + " down|up NAME";
    if (auto e = count(2, form.c_str()); !e.empty()) return e;
    if (a[0] != "down" && a[0] != "up") return verb + " wants down or up, not '" + a[0] + "'";
    // Names are looked up in SDL's own tables, so a misspelt key or button stops the script at
    // parsing instead of sending an unknown code later.
    if (verb == "keyboard")
      return SDL_GetKeyFromName(a[1].c_str()) != SDLK_UNKNOWN ? "" : "'" + a[1] + "' is not a key name";
    return SDL_GameControllerGetButtonFromString(a[1].c_str()) != SDL_CONTROLLER_BUTTON_INVALID
               ? ""
               : "'" + a[1] + "' is not a controller button";
  }
  if (verb == "call") return count(3, "call OBJECT COMPONENT OPERATION");
  if (verb == "activate") {
    if (auto e = count(2, "activate OBJECT 0|1"); !e.empty()) return e;
    return a[1] == "0" || a[1] == "1" ? "" : "activate wants 0 or 1, not '" + a[1] + "'";
  }
  if (verb == "set") {
    if (auto e = count(3, "set OBJECT/COMPONENT FIELD VALUE"); !e.empty()) return e;
    return a[0].find('/') == std::string::npos ? "set wants OBJECT/COMPONENT, not '" + a[0] + "'" : "";
  }
  if (verb == "load") return count(1, "load INDEX|NAME");
  if (verb == "dump") {
    if (a.empty()) return "'dump' wants prefs, object, field, text, scene, components or focus";
    const std::string& what = a[0];
    if (what == "prefs" || what == "scene" || what == "focus")
      return a.size() == 1 ? "" : "dump " + what + " takes nothing more";
    if (what == "object" || what == "text" || what == "components")
      return a.size() == 2 ? "" : "dump " + what + " wants one name";
    if (what == "field") {
      if (a.size() != 3) return "dump field wants OBJECT/COMPONENT FIELD";
      return a[1].find('/') == std::string::npos ? "dump field wants OBJECT/COMPONENT, not '" + a[1] + "'" : "";
    }
    return "unknown dump '" + what + "'";
  }
  return "unknown command '" + verb + "'";
}

}  // namespace

std::vector<std::string> SplitScenarioLine(const std::string& line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    // The carriage return counts as a blank because the file is read in binary, where CRLF lines
    // keep one at the end.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      // Inside quotes blanks and # are ordinary characters, and an empty pair gives an empty word.
      // There is no escape, so a quoted word cannot hold a double quote.
      auto close = line.find('"', i + 1);
      if (close == std::string::npos) throw std::invalid_argument("unclosed double quote");
      words.push_back(line.substr(i + 1, close - i - 1));
      i = close + 1;
    } else {
      std::size_t j = i;
      // A quote or # ends a bare word even without a blank before it: ab"c d" gives the two words
      // ab and c d.
      while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r' && line[j] != '#' &&
             line[j] != '"')
        ++j;
      words.push_back(line.substr(i, j - i));
      i = j;
    }
  }
  return words;
}

Scenario ParseScenario(const std::string& text, const std::string& fileName) {
  Scenario s;
  s.file = fileName;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    throw ScenarioError(OneLineText(fileName + ":" + std::to_string(lineNo) + ": " + what));
  };
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so the number matches what an editor shows.
    ++lineNo;
    std::vector<std::string> words;
    try {
      words = SplitScenarioLine(line);
    } catch (const std::invalid_argument& e) {
      fail(e.what());
    }
    if (words.empty()) continue;
    ScenarioCommand cmd;
    cmd.line = lineNo;
    const std::string& f = words[0];
    // The entire word must be the frame: 10 passes, while 10a, -1 and 1.5 fail.
    auto [p, ec] = std::from_chars(f.data(), f.data() + f.size(), cmd.frame);
    if (ec != std::errc() || p != f.data() + f.size() || cmd.frame < 0)
      fail("a command starts with its frame number, not '" + f + "'");
    if (words.size() < 2) fail("frame " + f + " has no command");
    cmd.verb = words[1];
    cmd.args.assign(words.begin() + 2, words.end());
    if (std::string e = CheckCommand(cmd.verb, cmd.args); !e.empty()) fail(e);
    s.commands.push_back(std::move(cmd));
  }
  // Lines may come in any frame order, but the runner walks the list once and lastFrame() takes
  // the final entry, so both need it sorted. The sort is stable so that a press and a dump in the
  // same frame act as written.
  std::stable_sort(s.commands.begin(), s.commands.end(),
                   [](const ScenarioCommand& a, const ScenarioCommand& b) { return a.frame < b.frame; });
  return s;
}

Scenario LoadScenario(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    // With the error_code overload a failing lookup does not throw filesystem_error; it reads as
    // no such file.
    std::error_code error;
    const bool exists = std::filesystem::exists(file, error);
    throw ScenarioError(OneLineText(file.string()) + ": cannot read the script (" +
                        (exists ? "not readable" : "no such file") + ")");
  }
  std::ostringstream ss;
  // An empty file yields a scenario without commands, whose lastFrame() is -1.
  ss << in.rdbuf();
  return ParseScenario(ss.str(), file.string());
}

}  // namespace tr
