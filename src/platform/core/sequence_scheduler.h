#pragma once
// Runs the timed sequences of every component, in the order they were started.
//
// Waiting sequences are kept by what ends their wait: those on a clock by the clock
// value that ends it, those for the next frame or the frame's end by start order. A
// pass looks only at the ones that may be due, so sequences on a frozen clock (a paused
// game, a won course) cost nothing a frame however many there are.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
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
  struct Entry;
  using ClockQueue = std::multimap<double, Entry*>;     // by the clock value that ends the wait
  using FrameQueue = std::map<std::uint64_t, Entry*>;  // by start order
  using OwnerKey = std::pair<const Component*, std::uint64_t>;
  struct Entry {
    Component* owner;
    std::string name;
    TimedSequence::Handle handle;
    std::uint64_t order;
    bool stopped = false;
    bool running = false;
    WaitKind queued = WaitKind::None;  // the queue that holds it, if any
    ClockQueue::iterator clockPlace;
  };
  bool IsDue(const Entry& e, bool endOfFrame) const;
  void Resume(Entry& e);
  void ResumePass(bool endOfFrame);
  void MarkStopped(Entry& e);
  void Enqueue(Entry& e);
  void Dequeue(Entry& e);
  void Sweep();
  // Start orders of the waits of `queue` whose clock has reached them.
  static void CollectDue(const ClockQueue& queue, double now, std::uint64_t limit, std::vector<std::uint64_t>& due);

  const Time& time_;
  std::map<std::uint64_t, Entry> entries_;  // by start order
  std::map<OwnerKey, Entry*> byOwner_;
  ClockQueue scaled_, unscaled_;
  FrameQueue nextFrame_, endOfFrame_;
  std::vector<std::uint64_t> stopped_;  // stopped entries not yet swept
  std::vector<std::uint64_t> due_;      // the pass in progress
  std::uint64_t nextOrder_ = 0;
  std::function<void(std::exception_ptr)> onError_;
  int depth_ = 0;  // resumes in progress; entries are only erased at depth 0
};

}  // namespace tr
