#pragma once
// Makes sound clips on a worker thread of its own while the game goes on, so neither the
// first frame nor a scene that starts a theme waits for synthesis.
//
// Clips are asked for by name (Queue) and taken once each, by the thread that asked:
// TakeIfDone never waits; TakeNow waits for that one clip only (made on the calling
// thread at once when the worker has not begun it). Each clip travels from the worker in
// its own future, so a clip is handed over whole or not at all. The worker runs at a
// lower priority than the game's threads: on a busy machine the frames come first.
//
// The owner's thread only; the worker is the class's own business.

#include <condition_variable>
#include <stop_token>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace tr {

class ClipMaker {
 public:
  ClipMaker() = default;
  ClipMaker(const ClipMaker&) = delete;
  ClipMaker& operator=(const ClipMaker&) = delete;
  // Drops what is still queued; a theme under way is abandoned part way, anything else
  // (a few milliseconds) finished first.
  ~ClipMaker() = default;

  // Puts a clip in the queue, behind the others or (urgent) in front of them; a clip
  // already asked for and not yet taken is only moved. False for a name no recipe knows.
  bool Queue(std::string_view name, bool urgent = false);
  // True from Queue until the clip is taken.
  bool Asked(std::string_view name) const { return futures_.contains(name); }
  bool Done(std::string_view name) const;
  std::optional<AudioClip> TakeIfDone(std::string_view name);
  // Every clip finished and not yet taken.
  std::vector<AudioClip> TakeDone();
  // The clip now, whether or not it was queued; null for a name no recipe knows.
  std::optional<AudioClip> TakeNow(std::string_view name);
  // Makes everything still queued, on this thread as well as the worker's, and returns
  // once all of it is done (to be taken).
  void Finish();

 private:
  struct Job {
    std::string name;
    std::packaged_task<AudioClip(std::stop_token)> make;
  };
  std::optional<Job> Withdraw(std::string_view name);  // off the queue, if the worker has not begun it
  std::optional<Job> NextJob();
  void Work(const std::stop_token& stop);

  std::map<std::string, std::future<AudioClip>, std::less<>> futures_;  // owner's thread

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<Job> queue_;  // guarded by mutex_
  // Started with the first job. Last of the members: it is stopped and joined before
  // anything it uses goes.
  std::jthread worker_;
};

}  // namespace tr
