/*
 * Runs the built game as a child process through fork and exec, and turns its end into one status
 * number. The status stays unset until the child is reaped; Running and Wait both reap and store
 * it, so later calls answer from the stored value. Kill only sends the signal, so Wait must follow
 * to collect the result.
 */
#include "game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace tr::test {

namespace {

[[noreturn]] void Fail(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// An exit with 1 gives 1; death by SIGKILL (9) gives 137.
int StatusCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

GameProcess::GameProcess(const std::vector<std::string>& args, const std::filesystem::path& out,
                         const std::filesystem::path& err) {
  std::vector<std::string> argv{TRAILRIDER_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  // These pointers lead into the strings of argv, which must stay unchanged until exec.
  std::vector<char*> raw;
  for (auto& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);

  int fds[2] = {-1, -1};
  // Both pipe ends close at exec, but the dup2 copy on descriptor 1 does not inherit the flag and
  // stays open.
  if (out.empty() && ::pipe2(fds, O_CLOEXEC) != 0) Fail("pipe");
  pid_ = ::fork();
  if (pid_ < 0) Fail("fork");
  if (pid_ == 0) {
    // Only async-signal-safe calls until exec.
    const int in = ::open("/dev/null", O_RDONLY);
    const int o = out.empty() ? fds[1] : ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || o < 0 || e < 0 || ::dup2(in, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) ::_exit(126);
    ::execv(raw[0], raw.data());
    ::_exit(127);
  }
  // While the parent held the write end, ReadLine would never see the end of output.
  if (out.empty()) {
    ::close(fds[1]);
    outPipe_ = fds[0];
  }
}

GameProcess::~GameProcess() {
  if (!status_) {
    Kill();
    Wait();
  }
  if (outPipe_ >= 0) ::close(outPipe_);
}

std::optional<std::string> GameProcess::ReadLine() {
  for (;;) {
    if (const auto end = pending_.find('\n'); end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    char buffer[4096];
    const ssize_t n = outPipe_ >= 0 ? ::read(outPipe_, buffer, sizeof buffer) : 0;
    if (n < 0 && errno == EINTR) continue;
    // A last line without a newline is still returned once.
    if (n <= 0) {
      if (pending_.empty()) return std::nullopt;
      std::string rest;
      rest.swap(pending_);
      return rest;
    }
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
}

bool GameProcess::Running() {
  if (status_) return false;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    status_ = StatusCode(status);
    return false;
  }
  return true;
}

bool GameProcess::Kill() {
  // Reaping first means a pid already given back to the system is never signalled.
  if (!Running()) return false;
  ::kill(pid_, SIGKILL);
  return true;
}

int GameProcess::Wait() {
  if (!status_) {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0) {
      if (errno != EINTR) Fail("waitpid");
    }
    status_ = StatusCode(status);
  }
  return *status_;
}

long ProcStatusKiB(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    // The colon rules out longer field names; stol skips the blanks and stops before the unit.
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

}  // namespace tr::test
