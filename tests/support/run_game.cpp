/*
 * Runs the game binary through the shell and collects its exit code and output for the tests.
 * RunGame and RunGameWithin both go through RunCommand, which redirects the streams into files in
 * a TempFolder and reads them back before the folder is removed. GameRun::dumps then picks the
 * JSON lines out of the captured stdout.
 */
#include "run_game.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace tr::test {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::filesystem::path FixturePath(const std::string& relative) {
  return std::filesystem::path(TRAILRIDER_FIXTURES) / relative;
}

// The process id separates parallel test processes, the counter separates folders within one
// process, and the random number avoids leftovers from an earlier process with the same id.
TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() / ("trailrider-test-" + std::to_string(getpid()) + "-" +
                                                    std::to_string(counter++) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // The error_code overload reports failure without throwing; an exception leaving a destructor
  // would end the program.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempFolder::Write(const std::string& name, const std::string& text) const {
  auto p = path_ / name;
  std::filesystem::create_directories(p.parent_path());
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // path is returned.
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

namespace {

GameRun RunCommand(const std::string& prefix, const std::vector<std::string>& args) {
  TempFolder io;
  // The prefix stays unquoted because it may hold several shell words; the binary and its
  // arguments are quoted one by one.
  std::string cmd = prefix + ShellQuote(TRAILRIDER_BIN);
  for (const auto& a : args) cmd += " " + ShellQuote(a);
  cmd += " >" + ShellQuote((io / "out").string()) + " 2>" + ShellQuote((io / "err").string()) + " </dev/null";
  int status = std::system(cmd.c_str());
  GameRun run;
  // A death by signal is mapped to 128 + signal, the shell's own convention, so SIGKILL reads as
  // 137 either way.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadFile(io / "out");
  run.err = ReadFile(io / "err");
  return run;
}

}  // namespace

GameRun RunGame(const std::vector<std::string>& args) { return RunCommand("", args); }

GameRun RunGameWithin(const std::vector<std::string>& args, int limitSeconds) {
  return RunCommand("timeout -s KILL " + std::to_string(limitSeconds) + " ", args);
}

std::vector<nlohmann::json> GameRun::dumps() const {
  std::vector<nlohmann::json> out;
  std::istringstream in(this->out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] != '{') continue;
    out.push_back(nlohmann::json::parse(line));
  }
  return out;
}

std::vector<nlohmann::json> GameRun::dumps(const std::string& kind) const {
  std::vector<nlohmann::json> out;
  for (auto& d : dumps()) {
    if (d.value("dump", "") == kind) out.push_back(d);
  }
  return out;
}

std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  // Nothing can be escaped inside single quotes, so each quote closes the string, adds an escaped
  // quote and reopens it: it's becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace tr::test
