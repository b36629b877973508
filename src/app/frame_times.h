#pragma once
// The wall time of every frame of a run, summarised for the benchmark line. A mean hides
// the hitches a rider feels, so the line carries the median and the 99th percentile.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <nlohmann/json.hpp>

namespace tr {

// Middle value (mean of the two middle ones for an even count); 0 with no values.
inline double Median(std::vector<double> s) {
  if (s.empty()) return 0.0;
  std::sort(s.begin(), s.end());
  const std::size_t n = s.size();
  return n % 2 ? s[n / 2] : 0.5 * (s[n / 2 - 1] + s[n / 2]);
}

// Nearest-rank percentile: the smallest value that at least p percent of values do not
// exceed. Never below the median for p >= 50.
inline double Percentile(std::vector<double> s, double p) {
  if (s.empty()) return 0.0;
  std::sort(s.begin(), s.end());
  const double rank = std::ceil(p / 100.0 * static_cast<double>(s.size()));
  const std::size_t index = std::clamp<std::size_t>(static_cast<std::size_t>(rank), 1, s.size()) - 1;
  return s[index];
}

class FrameTimes {
 public:
  void Reserve(std::size_t frames) { seconds_.reserve(frames); }
  void Add(double seconds) { seconds_.push_back(seconds); }
  std::size_t count() const { return seconds_.size(); }

  double MedianMs() const { return 1000.0 * Median(seconds_); }
  double PercentileMs(double p) const { return 1000.0 * Percentile(seconds_, p); }

  // Adds frame_ms_median and frame_ms_p99 to a benchmark line.
  void AddTo(nlohmann::json& line) const {
    line["frame_ms_median"] = MedianMs();
    line["frame_ms_p99"] = PercentileMs(99.0);
  }

 private:
  std::vector<double> seconds_;
};

}  // namespace tr
