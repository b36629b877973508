#pragma once
// What a windowed benchmark reports: the wall time of every whole frame and the draw
// calls the renderer made for it, summed up as medians and the 99th percentile.

#include <vector>

#include <nlohmann/json.hpp>

namespace tr {

class FrameFigures {
 public:
  void Add(double frameMs, int drawCalls) {
    frameMs_.push_back(frameMs);
    drawCalls_.push_back(drawCalls);
  }
  std::size_t count() const { return frameMs_.size(); }
  double MedianMs() const { return Quantile(frameMs_, 0.5); }
  double P99Ms() const { return Quantile(frameMs_, 0.99); }
  double MedianDrawCalls() const;

  // The value below which `q` (0..1) of the values lie, by the nearest rank; 0 for none.
  static double Quantile(std::vector<double> values, double q);

 private:
  std::vector<double> frameMs_;
  std::vector<int> drawCalls_;
};

// The process's peak resident memory, KiB.
long PeakMemoryKiB();

}  // namespace tr
