#include "platform/audio/clip_maker.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "platform/audio/clip_library.h"

namespace tr {

namespace {

// Below the game's own threads (the frame loop, the software rasteriser's): the
// worker takes what they leave. A refusal leaves it at their priority, no worse.
constexpr int kWorkerNiceness = 10;

bool Ready(const std::future<AudioClip>& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

// What the future of a clip abandoned by a closing maker holds; nobody is left to read it.
class ClipAbandoned : public std::runtime_error {
 public:
  explicit ClipAbandoned(const std::string& name) : std::runtime_error("sound clip '" + name + "' abandoned") {}
};

}  // namespace

bool ClipMaker::Queue(std::string_view name, bool urgent) {
  if (!ClipLibrary::Knows(name)) return false;
  if (futures_.contains(name)) {
    if (!urgent) return true;
    std::lock_guard lock(mutex_);
    auto it = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.name == name; });
    if (it != queue_.end() && it != queue_.begin()) {
      Job job = std::move(*it);
      queue_.erase(it);
      queue_.push_front(std::move(job));
    }
    return true;
  }
  Job job{std::string(name), std::packaged_task<AudioClip(std::stop_token)>([n = std::string(name)](std::stop_token stop) {
            std::optional<AudioClip> clip = ClipLibrary::Make(n, stop);
            if (!clip) throw ClipAbandoned(n);  // a known name: only a stop gives nothing
            return std::move(*clip);
          })};
  futures_.emplace(std::string(name), job.make.get_future());
  {
    std::lock_guard lock(mutex_);
    if (urgent)
      queue_.push_front(std::move(job));
    else
      queue_.push_back(std::move(job));
  }
  if (!worker_.joinable()) worker_ = std::jthread([this](std::stop_token stop) { Work(stop); });
  wake_.notify_one();
  return true;
}

bool ClipMaker::Done(std::string_view name) const {
  auto it = futures_.find(name);
  return it != futures_.end() && Ready(it->second);
}

std::optional<AudioClip> ClipMaker::TakeIfDone(std::string_view name) {
  auto it = futures_.find(name);
  if (it == futures_.end() || !Ready(it->second)) return std::nullopt;
  AudioClip clip = it->second.get();  // a failure in the making is rethrown here
  futures_.erase(it);
  return clip;
}

std::vector<AudioClip> ClipMaker::TakeDone() {
  std::vector<AudioClip> done;
  for (auto it = futures_.begin(); it != futures_.end();) {
    if (Ready(it->second)) {
      done.push_back(it->second.get());
      it = futures_.erase(it);
    } else {
      ++it;
    }
  }
  return done;
}

std::optional<AudioClip> ClipMaker::TakeNow(std::string_view name) {
  auto it = futures_.find(name);
  if (it == futures_.end()) return ClipLibrary::Make(name);
  if (std::optional<Job> job = Withdraw(name)) job->make({});
  AudioClip clip = it->second.get();  // waits while the worker makes it
  futures_.erase(it);
  return clip;
}

void ClipMaker::Finish() {
  while (std::optional<Job> job = NextJob()) job->make({});
  for (auto& [name, future] : futures_) future.wait();
}

std::optional<ClipMaker::Job> ClipMaker::Withdraw(std::string_view name) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.name == name; });
  if (it == queue_.end()) return std::nullopt;
  Job job = std::move(*it);
  queue_.erase(it);
  return job;
}

std::optional<ClipMaker::Job> ClipMaker::NextJob() {
  std::lock_guard lock(mutex_);
  if (queue_.empty()) return std::nullopt;
  Job job = std::move(queue_.front());
  queue_.pop_front();
  return job;
}

void ClipMaker::Work(const std::stop_token& stop) {
  (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNiceness);
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      // Closing: what is still queued is dropped.
      if (!wake_.wait(lock, stop, [this] { return !queue_.empty(); }) || stop.stop_requested()) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    job.make(stop);  // the clip, or what went wrong, goes to its future
  }
}

}  // namespace tr
