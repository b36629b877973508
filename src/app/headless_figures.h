#pragma once
// What a headless benchmark run reports beside the keys every benchmark line has: the
// build (the first frame, which creates the scene), the wall time of every later frame,
// and for a long run its first, second and last minute, to show whether frames get
// dearer or memory grows. All in summaries of fixed size, whatever the run's length.
//
// The frames in which a vehicle rides (game time running) are also kept apart, by minute
// and by ride (a run of riding frames, from a course's start to its end). Course after
// course, a minute holds whichever stretches of the course and light win-panel frames
// happen to fall into it, which moves its median though no frame gets dearer; one ride
// of a course against another compares the same frames.

#include <nlohmann/json.hpp>

#include "app/frame_times.h"

namespace tr {

class HeadlessFigures {
 public:
  explicit HeadlessFigures(double frameDt);

  // Frame `index` (from 0, the build) took `seconds`; `riding`: a vehicle rode in it.
  void Add(long long index, double seconds, bool riding);

  double buildSeconds() const { return buildSeconds_; }
  void AddTo(nlohmann::json& line) const;

 private:
  struct Minutes {
    FrameTimes now;
    double first = 0, second = 0, last = 0;
    void End(long long minute);
  };
  long long framesPerMinute_;
  long long frames_ = 0;
  double buildSeconds_ = 0;
  FrameTimes all_, riding_;
  Minutes minutes_, ridingMinutes_;
  long firstMinutePeakKiB_ = 0, secondMinutePeakKiB_ = 0;
  FrameTimes ride_;
  long long ridesEnded_ = 0;
  double firstRideMs_ = 0, lastRideMs_ = 0;
};

}  // namespace tr
