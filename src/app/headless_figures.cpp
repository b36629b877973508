/*
 * Sorts each frame's wall time into running summaries and writes them to the benchmark's JSON at
 * the end. Add must see the frames in order from index 0, because it closes minutes by counting
 * frames and rides by the first frame that is not riding.
 */
#include "app/headless_figures.h"

#include <algorithm>
#include <cmath>

#include "app/frame_figures.h"

namespace tr {

// A minute is counted in simulated frames: a step of 0.02 s gives 3000. The floor of 1 keeps Add's
// modulo from dividing by zero when a step exceeds two minutes.
HeadlessFigures::HeadlessFigures(double frameDt) : framesPerMinute_(std::max(1LL, std::llround(60.0 / frameDt))) {}

void HeadlessFigures::Minutes::End(long long minute) {
  last = now.MedianMs();
  if (minute == 1) first = last;
  if (minute == 2) second = last;
  now.Clear();
}

void HeadlessFigures::Add(long long index, double seconds, bool riding) {
  ++frames_;
  if (index == 0) {
    buildSeconds_ = seconds;
  } else {
    all_.Add(seconds);
    minutes_.now.Add(seconds);
    if (riding) {
      riding_.Add(seconds);
      ridingMinutes_.now.Add(seconds);
      ride_.Add(seconds);
    } else if (ride_.count() > 0) {
      // Reached once per ride, as clearing ride_ empties its count; a ride still going when the
      // run stops is not counted.
      ++ridesEnded_;
      lastRideMs_ = ride_.MedianMs();
      if (ridesEnded_ == 1) firstRideMs_ = lastRideMs_;
      ride_.Clear();
    }
  }
  if (frames_ % framesPerMinute_ == 0) {
    const long long minute = frames_ / framesPerMinute_;
    minutes_.End(minute);
    ridingMinutes_.End(minute);
    if (minute == 1) firstMinutePeakKiB_ = PeakMemoryKiB();
    if (minute == 2) secondMinutePeakKiB_ = PeakMemoryKiB();
  }
}

void HeadlessFigures::AddTo(nlohmann::json& b) const {
  b["build_seconds"] = buildSeconds_;
  all_.AddTo(b);
  if (riding_.count() > 0) {
    b["riding_frames"] = riding_.count();
    b["riding_ms_median"] = riding_.MedianMs();
    b["riding_ms_p99"] = riding_.PercentileMs(99.0);
  }
  if (ridesEnded_ >= 2) {
    b["rides_ended"] = ridesEnded_;
    b["riding_ms_median_first_ride"] = firstRideMs_;
    b["riding_ms_median_last_ride"] = lastRideMs_;
  }
  // The last minute means the last full one, so leftover frames are left out.
  if (frames_ < 2 * framesPerMinute_) return;
  b["frame_ms_median_first_minute"] = minutes_.first;
  b["frame_ms_median_second_minute"] = minutes_.second;
  b["frame_ms_median_last_minute"] = minutes_.last;
  if (riding_.count() > 0) {
    b["riding_ms_median_first_minute"] = ridingMinutes_.first;
    b["riding_ms_median_second_minute"] = ridingMinutes_.second;
    b["riding_ms_median_last_minute"] = ridingMinutes_.last;
  }
  b["peak_memory_kib_first_minute"] = firstMinutePeakKiB_;
  b["peak_memory_kib_second_minute"] = secondMinutePeakKiB_;
}

}  // namespace tr
