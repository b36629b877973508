#pragma once
// The built game as a child process that a test can watch and kill while it runs.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tr::test {

class GameProcess {
 public:
  // Starts the game with `args`; stdout and stderr go to the given files
  // (stdout to a pipe that ReadLine reads when `out` is empty).
  GameProcess(const std::vector<std::string>& args, const std::filesystem::path& out,
              const std::filesystem::path& err);
  ~GameProcess();  // kills the process if it still runs
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  pid_t pid() const { return pid_; }

  // The next line of stdout (piped runs only); empty at the end of the output.
  std::optional<std::string> ReadLine();

  // SIGKILL. True when the process was still running (and is now killed).
  bool Kill();
  // Waits for the end; the exit status, or 128 + signal.
  int Wait();
  // True while the process has not ended (reaps it when it has).
  bool Running();

 private:
  pid_t pid_ = -1;
  int outPipe_ = -1;
  std::string pending_;
  std::optional<int> status_;
};

// A field of /proc/PID/status in KiB ("VmRSS", "VmHWM"), or -1.
long ProcStatusKiB(pid_t pid, const std::string& field);

}  // namespace tr::test
