#pragma once
// Runs a piece of a test in a forked child with its own environment.
//
// OpenAL Soft reads its driver choice (ALSOFT_DRIVERS, ALSOFT_CONF) once per process,
// so every OpenAL case that needs another driver runs in a child of its own. The child
// reports through a pipe and its exit code; it never runs test assertions itself.

#include <sys/types.h>
#include <functional>
#include <map>
#include <string>

namespace tr::testing {

struct ChildResult {
  int exitCode = -1;   // -1: killed by a signal or not waited for
  std::string output;  // what the child wrote to its report
};

class ChildProcess {
 public:
  // `body` returns the exit code and appends to its report.
  ChildProcess(std::map<std::string, std::string> environment, std::function<int(std::string& report)> body);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  ChildResult Wait();

 private:
  pid_t pid_ = -1;
  int readEnd_ = -1;
  bool waited_ = false;
  ChildResult result_;
};

}  // namespace tr::testing
