#pragma once
// Runs the timed sequences of every component, in the order they were started.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/timed_sequence.h"

namespace tr {

class Component;
class Time;

class SequenceScheduler {
 public:
  explicit SequenceScheduler(const Time& time) : time_(time) {}
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;
  ~SequenceScheduler();

  // Takes the sequence and runs its first step now. An error other than a missing
  // reference escapes to the caller once the sequence has been cleaned up.
  void Start(Component& owner, std::string name, TimedSequence sequence);
  void Stop(const Component& owner, std::string_view name);
  void StopAll(const Component& owner);

  // Frame loop phases.
  void ResumeDue();         // scaled, unscaled and next-frame waits that are over
  void ResumeEndOfFrame();  // end-of-frame waits

  std::size_t runningCount() const;
  std::size_t runningCount(const Component& owner, std::string_view name) const;

  const Time& time() const { return time_; }
  // Errors other than a missing reference, raised inside a sequence's step, go here once
  // the sequence has ended; without a handler they escape to the caller.
  void SetErrorHandler(std::function<void(std::exception_ptr)> handler) { onError_ = std::move(handler); }

 private:
  struct Entry {
    Component* owner;
    std::string name;
    TimedSequence::Handle handle;
    std::uint64_t order;
    bool stopped = false;
    bool running = false;
  };
  bool IsDue(const Entry& e, bool endOfFrame) const;
  void Resume(Entry& e);
  void ResumePass(bool endOfFrame);
  void Sweep();

  const Time& time_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t nextOrder_ = 0;
  std::function<void(std::exception_ptr)> onError_;
  int depth_ = 0;  // resumes in progress; entries are only erased at depth 0
};

}  // namespace tr
