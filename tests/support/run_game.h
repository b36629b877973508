#pragma once
// Runs the built game as a separate process, the way a player or CI would.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tr::test {

struct GameRun {
  int exitCode = -1;
  std::string out;
  std::string err;
  // Every stdout line that is a JSON object.
  std::vector<nlohmann::json> dumps() const;
  // The dumps of one kind, in order.
  std::vector<nlohmann::json> dumps(const std::string& kind) const;
};

GameRun RunGame(const std::vector<std::string>& args);
// The same, but the game is killed after `limitSeconds` (exit code 137): for runs that
// must not hang the suite when the fault they check comes back.
GameRun RunGameWithin(const std::vector<std::string>& args, int limitSeconds);

// A fresh, empty folder under the system temp folder; removed by the destructor.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // Writes a file in the folder and returns its path.
  std::filesystem::path Write(const std::string& name, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& p);

// `s` as one word for /bin/sh, in single quotes.
std::string ShellQuote(const std::string& s);
std::filesystem::path FixturePath(const std::string& relative);

}  // namespace tr::test
