/*
 * Runs coroutines in stretches: each runs until it waits, is filed in the queue for that kind of
 * wait, and is resumed by a later pass once due. Entries are keyed by a rising start number, and
 * the queues and the owner index point to them. Stopping only marks an entry; Sweep destroys it
 * when no sequence is running, because a sequence may stop itself or one that is still on the call
 * stack.
 */
#include "platform/core/sequence_scheduler.h"

#include <algorithm>
#include <cassert>

#include "platform/core/missing_reference.h"
#include "platform/core/time.h"

namespace tr {

namespace detail {
// Notes the wait in the promise, from which the scheduler files the entry once the coroutine has
// suspended. Clock waits store an absolute end: 2.5 seconds begun at 10.0 end at 12.5.
void BeginWait(TimedSequence::promise_type& p, WaitKind kind, double seconds) {
  assert(p.scheduler && "a timed sequence must be started through Component::StartSequence");
  const Time& t = p.scheduler->time();
  p.wait = kind;
  // IsDue compares this frame, so even a clock wait of 0 seconds lasts until a later frame.
  p.waitFrame = t.frameCount();
  switch (kind) {
    case WaitKind::ScaledSeconds: p.until = t.timeAsDouble() + seconds; break;
    case WaitKind::UnscaledSeconds: p.until = t.unscaledTimeAsDouble() + seconds; break;
    default: p.until = 0.0; break;
  }
}
}  // namespace detail

namespace {
// Frame steps are sums of floating-point fractions; a wait of exactly N frames' worth of
// seconds must end on that frame, not one later.
constexpr double kClockSlack = 1e-7;
}  // namespace

SequenceScheduler::~SequenceScheduler() {
  for (auto& [order, e] : entries_) {
    if (e.handle) e.handle.destroy();
  }
}

void SequenceScheduler::Start(Component& owner, std::string name, TimedSequence sequence) {
  TimedSequence::Handle h = sequence.release();
  if (!h) return;
  // Must be set before the first resume, as BeginWait reads the clock through it.
  h.promise().scheduler = this;
  const std::uint64_t order = nextOrder_++;
  Entry& ref = entries_.emplace(order, Entry{&owner, std::move(name), h, order, false, false, WaitKind::None, {}}).first->second;
  byOwner_.emplace(OwnerKey{&owner, order}, &ref);
  // The first stretch runs now, inside Start. A sequence that ends in it may already be swept
  // away, so ref must not be used afterwards.
  Resume(ref);
}

void SequenceScheduler::MarkStopped(Entry& e) {
  // Keeps an order from being listed twice in stopped_.
  if (e.stopped) return;
  e.stopped = true;
  stopped_.push_back(e.order);
}

void SequenceScheduler::Stop(const Component& owner, std::string_view name) {
  // 0 is the lowest order, so this lands on the owner's first entry. Marking does not touch
  // byOwner_, which keeps the iterator good.
  for (auto it = byOwner_.lower_bound({&owner, 0}); it != byOwner_.end() && it->first.first == &owner; ++it) {
    if (it->second->name == name) MarkStopped(*it->second);
  }
  Sweep();
}

void SequenceScheduler::StopAll(const Component& owner) {
  for (auto it = byOwner_.lower_bound({&owner, 0}); it != byOwner_.end() && it->first.first == &owner; ++it)
    MarkStopped(*it->second);
  Sweep();
}

bool SequenceScheduler::IsDue(const Entry& e, bool endOfFrame) const {
  if (e.stopped || e.running || !e.handle || e.handle.done()) return false;
  const auto& p = e.handle.promise();
  // Comes before the frame test, since an end-of-frame wait may end in the frame it began.
  if (endOfFrame) return p.wait == WaitKind::EndOfFrame;
  if (p.waitFrame >= time_.frameCount()) return false;  // never in the frame the wait began
  switch (p.wait) {
    // With an end of 0.3 and a clock summed to 0.29999995, the slack makes the wait due now.
    case WaitKind::ScaledSeconds: return time_.timeAsDouble() + kClockSlack >= p.until;
    case WaitKind::UnscaledSeconds: return time_.unscaledTimeAsDouble() + kClockSlack >= p.until;
    case WaitKind::NextFrame: return true;
    default: return false;
  }
}

void SequenceScheduler::Enqueue(Entry& e) {
  const auto& p = e.handle.promise();
  // The entry remembers its queue, and for clock waits its place there, so Dequeue removes exactly
  // this entry even when others end at the same time.
  e.queued = p.wait;
  switch (p.wait) {
    case WaitKind::ScaledSeconds: e.clockPlace = scaled_.emplace(p.until, &e); break;
    case WaitKind::UnscaledSeconds: e.clockPlace = unscaled_.emplace(p.until, &e); break;
    case WaitKind::NextFrame: nextFrame_.emplace(e.order, &e); break;
    case WaitKind::EndOfFrame: endOfFrame_.emplace(e.order, &e); break;
    default: e.queued = WaitKind::None; break;
  }
}

void SequenceScheduler::Dequeue(Entry& e) {
  switch (e.queued) {
    case WaitKind::ScaledSeconds: scaled_.erase(e.clockPlace); break;
    case WaitKind::UnscaledSeconds: unscaled_.erase(e.clockPlace); break;
    case WaitKind::NextFrame: nextFrame_.erase(e.order); break;
    case WaitKind::EndOfFrame: endOfFrame_.erase(e.order); break;
    default: break;
  }
  e.queued = WaitKind::None;
}

void SequenceScheduler::Resume(Entry& e) {
  Dequeue(e);
  e.running = true;
  // Starts can nest: a sequence that starts another raises this to 2. Sweep does nothing until it
  // is back at 0, so no coroutine is destroyed while its code is on the stack.
  ++depth_;
  // Cleared so that the old wait is not filed again if this stretch sets no new one.
  e.handle.promise().wait = WaitKind::None;
  e.handle.resume();
  --depth_;
  e.running = false;
  // Copied out because Sweep may destroy the promise that holds it.
  std::exception_ptr error = e.handle.promise().error;
  if (error) {
    MarkStopped(e);
    e.handle.promise().error = nullptr;
  } else if (e.handle.done()) {
    MarkStopped(e);
  } else if (!e.stopped) {
    Enqueue(e);
  }
  // Cleaning up comes before the error is passed on, so it happens even if the error leaves this
  // function. The entry must not be used after this.
  Sweep();
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const MissingReference&) {
      // The sequence simply ends here.
    } catch (...) {
      // The error then goes to whoever resumed or started the sequence; if that was a pass, the
      // rest of the pass is left out.
      if (!onError_) throw;
      onError_(std::current_exception());
    }
  }
}

void SequenceScheduler::ResumeDue() { ResumePass(false); }

void SequenceScheduler::ResumeEndOfFrame() { ResumePass(true); }

void SequenceScheduler::CollectDue(const ClockQueue& queue, double now, std::uint64_t limit,
                                    std::vector<std::uint64_t>& due) {
  // Relies on the queue being sorted by end time: the first entry not yet due ends the search.
  for (auto it = queue.begin(); it != queue.end() && now + kClockSlack >= it->first; ++it) {
    if (it->second->order < limit) due.push_back(it->second->order);
  }
}

void SequenceScheduler::ResumePass(bool endOfFrame) {
  // Only sequences that existed when the pass began, in start order. Nothing but their
  // own resuming changes what they wait for, and the clocks stand still during a pass,
  // so the ones that may be due are known at its start; each is checked again just
  // before it runs, since an earlier one may have stopped it.
  const std::uint64_t limit = nextOrder_;
  // The buffer is moved out, so a pass begun from within a sequence could not overwrite the list
  // being walked.
  std::vector<std::uint64_t> due = std::move(due_);
  due.clear();
  if (endOfFrame) {
    for (const auto& [order, e] : endOfFrame_) due.push_back(order);
  } else {
    for (const auto& [order, e] : nextFrame_) due.push_back(order);
    CollectDue(scaled_, time_.timeAsDouble(), limit, due);
    CollectDue(unscaled_, time_.unscaledTimeAsDouble(), limit, due);
    // Merges the three sources into one start order: next-frame waits 2 and 7 with clock waits 5
    // and 3 run as 2, 3, 5, 7.
    std::sort(due.begin(), due.end());
  }
  for (std::uint64_t order : due) {
    if (order >= limit) break;
    // Looked up by number, not by a kept pointer, as an earlier sequence may have had this entry
    // stopped and swept.
    auto it = entries_.find(order);
    if (it == entries_.end()) continue;
    if (IsDue(it->second, endOfFrame)) Resume(it->second);
  }
  due_ = std::move(due);  // keeps the buffer for the next pass
}

void SequenceScheduler::Sweep() {
  if (depth_ > 0) return;
  while (!stopped_.empty()) {
    std::vector<std::uint64_t> stopped;
    // The list is emptied before it is walked: destroying a coroutine runs the destructors of its
    // locals, and one that stops another sequence would add to stopped_.
    stopped.swap(stopped_);
    std::sort(stopped.begin(), stopped.end());  // in start order, as they were started
    for (std::uint64_t order : stopped) {
      auto it = entries_.find(order);
      if (it == entries_.end()) continue;
      Entry& e = it->second;
      // The queue and the owner index point to the entry, so both let go of it before it is
      // erased.
      Dequeue(e);
      byOwner_.erase(OwnerKey{e.owner, e.order});
      if (e.handle) e.handle.destroy();
      entries_.erase(it);
    }
  }
}

std::size_t SequenceScheduler::runningCount() const {
  // Stopped entries that still await Sweep are not counted.
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e.second.stopped; }));
}

std::size_t SequenceScheduler::runningCount(const Component& owner, std::string_view name) const {
  std::size_t n = 0;
  for (auto it = byOwner_.lower_bound({&owner, 0}); it != byOwner_.end() && it->first.first == &owner; ++it) {
    if (!it->second->stopped && it->second->name == name) ++n;
  }
  return n;
}

}  // namespace tr
