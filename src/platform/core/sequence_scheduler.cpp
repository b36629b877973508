#include "platform/core/sequence_scheduler.h"

#include <algorithm>
#include <cassert>

#include "platform/core/missing_reference.h"
#include "platform/core/time.h"

namespace tr {

namespace detail {
void BeginWait(TimedSequence::promise_type& p, WaitKind kind, double seconds) {
  assert(p.scheduler && "a timed sequence must be started through Component::StartSequence");
  const Time& t = p.scheduler->time();
  p.wait = kind;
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
  for (auto& e : entries_) {
    if (e->handle) e->handle.destroy();
  }
}

void SequenceScheduler::Start(Component& owner, std::string name, TimedSequence sequence) {
  TimedSequence::Handle h = sequence.release();
  if (!h) return;
  h.promise().scheduler = this;
  auto entry = std::make_unique<Entry>(Entry{&owner, std::move(name), h, nextOrder_++});
  Entry& ref = *entry;
  entries_.push_back(std::move(entry));
  Resume(ref);
}

void SequenceScheduler::Stop(const Component& owner, std::string_view name) {
  for (auto& e : entries_) {
    if (e->owner == &owner && e->name == name) e->stopped = true;
  }
  Sweep();
}

void SequenceScheduler::StopAll(const Component& owner) {
  for (auto& e : entries_) {
    if (e->owner == &owner) e->stopped = true;
  }
  Sweep();
}

bool SequenceScheduler::IsDue(const Entry& e, bool endOfFrame) const {
  if (e.stopped || e.running || !e.handle || e.handle.done()) return false;
  const auto& p = e.handle.promise();
  if (endOfFrame) return p.wait == WaitKind::EndOfFrame;
  if (p.waitFrame >= time_.frameCount()) return false;  // never in the frame the wait began
  switch (p.wait) {
    case WaitKind::ScaledSeconds: return time_.timeAsDouble() + kClockSlack >= p.until;
    case WaitKind::UnscaledSeconds: return time_.unscaledTimeAsDouble() + kClockSlack >= p.until;
    case WaitKind::NextFrame: return true;
    default: return false;
  }
}

void SequenceScheduler::Resume(Entry& e) {
  e.running = true;
  ++depth_;
  e.handle.promise().wait = WaitKind::None;
  e.handle.resume();
  --depth_;
  e.running = false;
  std::exception_ptr error = e.handle.promise().error;
  if (error) {
    e.stopped = true;
    e.handle.promise().error = nullptr;
  } else if (e.handle.done()) {
    e.stopped = true;
  }
  Sweep();
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const MissingReference&) {
      // The sequence simply ends here.
    } catch (...) {
      if (!onError_) throw;
      onError_(std::current_exception());
    }
  }
}

void SequenceScheduler::ResumeDue() { ResumePass(false); }

void SequenceScheduler::ResumeEndOfFrame() { ResumePass(true); }

void SequenceScheduler::ResumePass(bool endOfFrame) {
  // Only sequences that existed when the pass began, in start order. Entries stay sorted
  // by order; resuming may erase some, so the place is found again by order each time.
  const std::uint64_t limit = nextOrder_;
  std::uint64_t cursor = 0;
  for (;;) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), cursor,
                               [](const std::unique_ptr<Entry>& e, std::uint64_t o) { return e->order < o; });
    if (it == entries_.end() || (*it)->order >= limit) break;
    Entry& e = **it;
    cursor = e.order + 1;
    if (IsDue(e, endOfFrame)) Resume(e);
  }
}

void SequenceScheduler::Sweep() {
  if (depth_ > 0) return;
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) {
    if (!e->stopped || e->running) return false;
    if (e->handle) e->handle.destroy();
    return true;
  });
}

std::size_t SequenceScheduler::runningCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

std::size_t SequenceScheduler::runningCount(const Component& owner, std::string_view name) const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) {
    return !e->stopped && e->owner == &owner && e->name == name;
  }));
}

}  // namespace tr
