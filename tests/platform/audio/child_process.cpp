/*
 * Forks a child that sets its own environment, runs the body and sends the report through a pipe,
 * while Wait collects report and exit code once and later calls return the stored result.
 */
#include "child_process.h"

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>

namespace tr::testing {

ChildProcess::ChildProcess(std::map<std::string, std::string> environment, std::function<int(std::string&)> body) {
  int fds[2];
  if (pipe(fds) != 0) {
    result_.output = "pipe() failed";
    return;
  }
  // Empties stdio buffers first, or the child would hold a copy of pending output and might print
  // it again.
  std::fflush(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    std::string report;
    int code = 1;
    try {
      code = body(report);
    } catch (const std::exception& e) {
      report += std::string("child threw: ") + e.what();
      code = 3;
    }
    std::size_t written = 0;
    while (written < report.size()) {
      const ssize_t n = write(fds[1], report.data() + written, report.size() - written);
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
    close(fds[1]);
    _exit(code);  // no test framework teardown in the child
  }
  // While the parent held this write end open, its read would never see the end of the report.
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    result_.output = "fork() failed";
    return;
  }
  readEnd_ = fds[0];
}

ChildProcess::~ChildProcess() { Wait(); }

ChildResult ChildProcess::Wait() {
  if (waited_ || pid_ <= 0) return result_;
  waited_ = true;
  char buffer[4096];
  // Reads to the end before waitpid; a child blocked on a full pipe would never exit.
  for (;;) {
    const ssize_t n = read(readEnd_, buffer, sizeof buffer);
    if (n <= 0) break;
    result_.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(readEnd_);
  int status = 0;
  if (waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) result_.exitCode = WEXITSTATUS(status);
  return result_;
}

}  // namespace tr::testing
