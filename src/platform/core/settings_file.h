#pragma once
// The engine's own settings (input bindings, graphics, window, audio device, the local
// advert and games-service set-up) in one commented, hand-editable INI file in the data
// folder. The game's progress never goes here; that is prefs.sqlite.
//
//   [section]
//   # comment lines start with #
//   key = value
//
// Every setting is declared with a default and a comment before Load. The first run
// writes the whole file with every setting at its default; after that the file is the
// player's: Load only reads it, and the options screens change single lines of it
// (settings_writer.h). A line that cannot be used is reported as
// "FILE:LINE: message" and only that setting falls back to its default.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tr {

class Log;

struct SettingsProblem {
  std::filesystem::path file;
  int line = 0;  // 0: the file as a whole
  std::string message;

  // "FILE:LINE: message", or "FILE: message" for the whole file.
  std::string ToString() const;
};

class SettingsFile {
 public:
  // Says why a value's text is unusable, or nothing when it is fine.
  using Check = std::function<std::optional<std::string>(std::string_view value)>;

  explicit SettingsFile(std::filesystem::path file);

  // Declarations: all of them before Load. Sections and settings are written in the
  // order they are declared. A comment may span several lines ('\n').
  void DescribeSection(std::string_view section, std::string_view comment);
  // Free text.
  void Declare(std::string_view section, std::string_view key, std::string_view defaultValue, std::string_view comment);
  void DeclareInt(std::string_view section, std::string_view key, int defaultValue, int min, int max,
                  std::string_view comment);
  void DeclareFloat(std::string_view section, std::string_view key, float defaultValue, float min, float max,
                    std::string_view comment);
  void DeclareBool(std::string_view section, std::string_view key, bool defaultValue, std::string_view comment);
  // One of a few words (matched without regard to case).
  void DeclareChoice(std::string_view section, std::string_view key, std::string_view defaultValue,
                     std::vector<std::string> choices, std::string_view comment);
  // A comma-separated list, possibly empty; every item must pass `itemCheck`.
  // `itemKind` names the items in the file's comments ("key names").
  void DeclareList(std::string_view section, std::string_view key, std::string_view defaultValue,
                   std::string_view itemKind, Check itemCheck, std::string_view comment);

  // Reads the file, or writes it with every default when there is none yet. Returns
  // every problem met; each affected setting keeps its default. Never rewrites an
  // existing file.
  std::vector<SettingsProblem> Load();

  // Typed reads of declared settings. Reading an undeclared setting, or as another
  // type than it was declared with, is a programming error (std::logic_error).
  std::string GetString(std::string_view section, std::string_view key) const;
  int GetInt(std::string_view section, std::string_view key) const;
  float GetFloat(std::string_view section, std::string_view key) const;
  bool GetBool(std::string_view section, std::string_view key) const;
  std::vector<std::string> GetList(std::string_view section, std::string_view key) const;
  // The declared settings of a section, in declaration order.
  std::vector<std::string> KeysOf(std::string_view section) const;
  // The value's text, whatever its type.
  std::string GetText(std::string_view section, std::string_view key) const;
  // Sets a declared setting in memory (the file is written by WriteSettingChanges).
  // Returns why the value is unusable, and then keeps the old one.
  std::optional<std::string> SetValue(std::string_view section, std::string_view key, std::string_view value);

  // The file as the first run writes it.
  std::string DefaultText() const;
  // The file's text as Load read it ("" when it was not read).
  const std::string& text() const { return text_; }
  // Only a regular file (or a link to one) of at most this size is read; anything else
  // (a pipe, /dev/zero) is reported and the defaults stand.
  static constexpr std::size_t kMostBytes = 1024 * 1024;
  const std::filesystem::path& path() const { return file_; }

 private:
  enum class Kind { Text, Int, Float, Bool, Choice, List };
  struct Setting {
    std::string section, key;
    Kind kind = Kind::Text;
    std::string defaultValue, value, comment;
    std::string allowed;  // what the file's comment says is allowed ("" for free text)
    Check check;          // normalises nothing; says why a value is unusable
    int line = 0;         // where the file set it (0: default)
  };
  struct Section {
    std::string name, comment;
  };

  void Add(Setting setting);
  Setting* Find(std::string_view section, std::string_view key);
  const Setting& Get(std::string_view section, std::string_view key, Kind kind) const;
  bool HasSection(std::string_view section) const;
  void Parse(std::string_view text, std::vector<SettingsProblem>& problems);
  struct ParseState {
    std::string section;     // the current section's name
    bool inSection = false;  // a header has been seen
    bool known = false;      // it names a declared section (the others were reported at the header)
  };
  void ParseLine(std::string_view line, int number, ParseState& state, std::vector<SettingsProblem>& problems);
  std::optional<std::string> WriteDefaults() const;

  std::filesystem::path file_;
  std::string text_;
  std::vector<Section> sections_;
  std::vector<Setting> settings_;
};

// Reads the settings of one section from an existing file, for a reader that owns only
// that section: `declare` declares its settings, problems on its own lines (or with the
// whole file) go to `log`, other sections' lines are their own readers' business. Without
// a file nothing is read or written and `read` is not called: the defaults stand.
void ReadSettingsSection(const std::filesystem::path& file, std::string_view section,
                         const std::function<void(SettingsFile&)>& declare,
                         const std::function<void(const SettingsFile&)>& read, Log& log);

// Loads a fully declared file (writing it with its defaults on the first run) and reports
// on `log` the problems with the whole file and those on lines outside `quietSections`,
// whose own readers report them.
void LoadSettingsReporting(SettingsFile& settings, const std::vector<std::string>& quietSections, Log& log);

}  // namespace tr
