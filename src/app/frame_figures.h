#pragma once
// What a windowed benchmark reports: the wall time of every whole frame and the draw
// calls the renderer made for it, summed up as medians and the 99th percentile in a
// summary of fixed size.

#include <vector>

#include <nlohmann/json.hpp>

#include "app/frame_times.h"

namespace tr {

class FrameFigures {
 public:
  void Add(double frameMs, int drawCalls, int triangles) {
    times_.Add(frameMs / 1000.0);
    drawCalls_.Add(drawCalls);
    triangles_.Add(triangles);
  }
  std::size_t count() const { return times_.count(); }
  double MedianMs() const { return times_.MedianMs(); }
  double P99Ms() const { return times_.PercentileMs(99.0); }
  double MedianDrawCalls() const { return drawCalls_.Median(); }
  double MedianTriangles() const { return triangles_.Median(); }

 private:
  FrameTimes times_;
  ValueSummary drawCalls_;
  ValueSummary triangles_;
};

// The process's peak resident memory, KiB.
long PeakMemoryKiB();

// The keys every --benchmark line has: the run's kind, frames, simulated and wall
// seconds, their ratio, peak memory and the time spent loading before the first frame.
nlohmann::json BenchmarkLine(const char* kind, long long frames, double simulatedSeconds, double wallSeconds,
                             double loadSeconds);

}  // namespace tr
