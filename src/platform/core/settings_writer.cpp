#include "platform/core/settings_writer.h"

#include <algorithm>
#include <cctype>

#include "platform/core/atomic_file.h"
#include "platform/core/bounded_file.h"
#include "platform/core/settings_file.h"

namespace tr {

namespace {

// The reader's idea of blank space, so both see the same key on the same line.
bool Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// What the reader makes of a section header that is not one: nothing under it counts.
constexpr const char* kNoSection = "\n";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && Space(s.front())) s.remove_prefix(1);
  while (!s.empty() && Space(s.back())) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

struct Line {
  std::string text;    // without its line break
  std::string ending;  // "\n", "\r\n", or "" for a last line without a break
  std::string section;
};

}  // namespace

std::string WithSettingChanges(std::string_view text, const std::vector<SettingChange>& changes) {
  const bool bom = text.starts_with("\xEF\xBB\xBF");
  if (bom) text.remove_prefix(3);
  // Added lines end as the file's own lines do.
  const std::string lineBreak = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
  std::vector<Line> lines;
  std::string section;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    std::string_view raw = text.substr(0, nl);
    std::string ending;
    if (nl != std::string_view::npos) {
      ending = "\n";
      if (raw.ends_with('\r')) {
        raw.remove_suffix(1);
        ending = "\r\n";
      }
    }
    const std::string_view trimmed = Trim(raw);
    if (trimmed.starts_with('['))
      section = trimmed.size() > 1 && trimmed.ends_with(']') ? Lower(Trim(trimmed.substr(1, trimmed.size() - 2)))
                                                             : kNoSection;
    lines.push_back({std::string(raw), std::move(ending), section});
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }

  std::vector<bool> done(changes.size(), false);
  for (Line& line : lines) {
    const std::string_view trimmed = Trim(line.text);
    if (trimmed.empty() || trimmed.front() == '#' || trimmed.front() == ';' || trimmed.front() == '[') continue;
    const auto eq = line.text.find('=');
    if (eq == std::string::npos || line.section == kNoSection) continue;
    const std::string key = Lower(Trim(std::string_view(line.text).substr(0, eq)));
    for (std::size_t i = 0; i < changes.size(); ++i) {
      if (done[i] || changes[i].section != line.section || changes[i].key != key) continue;
      // The spacing around the = stays the player's.
      std::size_t valueAt = eq + 1;
      while (valueAt < line.text.size() && Space(line.text[valueAt])) ++valueAt;
      std::string changed = line.text.substr(0, changes[i].value.empty() ? eq + 1 : valueAt);
      if (valueAt == eq + 1 && !changes[i].value.empty()) changed.push_back(' ');
      changed.append(changes[i].value);
      line.text = std::move(changed);
      done[i] = true;
      break;
    }
  }

  // A line that is to have another after it needs a break of its own.
  const auto endLine = [&](std::size_t n) {
    if (lines[n].ending.empty()) lines[n].ending = lineBreak;
  };
  // The rest: after the last line with content of its section, or in a new section.
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (done[i]) continue;
    const SettingChange& c = changes[i];
    std::ptrdiff_t after = -1;
    for (std::size_t n = 0; n < lines.size() && c.section != kNoSection; ++n) {
      if (lines[n].section == c.section && !Trim(lines[n].text).empty()) after = static_cast<std::ptrdiff_t>(n);
    }
    Line added{c.key + " = " + c.value, lineBreak, c.section};
    if (after >= 0) {
      const auto at = static_cast<std::size_t>(after);
      if (lines[at].ending.empty()) added.ending.clear();  // the file had no break at its end
      endLine(at);
      lines.insert(lines.begin() + after + 1, std::move(added));
    } else {
      if (!lines.empty()) {
        endLine(lines.size() - 1);
        if (!Trim(lines.back().text).empty()) lines.push_back({"", lineBreak, lines.back().section});
      }
      lines.push_back({"[" + c.section + "]", lineBreak, c.section});
      lines.push_back(std::move(added));
    }
  }

  std::string out = bom ? "\xEF\xBB\xBF" : "";
  for (const Line& line : lines) out += line.text + line.ending;
  return out;
}

std::optional<std::string> WriteSettingChanges(const std::filesystem::path& file,
                                               const std::vector<SettingChange>& changes, std::string_view fresh) {
  const BoundedRead read = ReadBoundedFile(file, SettingsFile::kMostBytes);
  if (read.reason) return "cannot be read (" + *read.reason + ")";
  return WriteFileAtomically(file, WithSettingChanges(read.missing ? fresh : read.text, changes));
}

}  // namespace tr
