#pragma once
// The wall time of every frame of a run, summarised for the benchmark line. A mean hides
// the hitches a rider feels, so the line carries the median and the 99th percentile.
//
// The summary has a fixed size whatever the run's length: the first kExactValues values
// are kept as they are (and summed up exactly); past that they go into buckets half a
// percent wide, so a half-hour soak reports its median to within 0.5 % and its memory
// does not grow with the list of frames it measured.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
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

// Non-negative values: exact while few, bucketed once many.
class ValueSummary {
 public:
  static constexpr std::size_t kExactValues = 4096;  // more than a minute of frames

  ValueSummary() { exact_.reserve(kExactValues); }
  void Add(double value);
  std::size_t count() const { return count_; }
  void Clear();

  double Median() const;
  double Percentile(double p) const;

 private:
  // Buckets: zero and below the smallest, then steps of 0.5 % from kSmallest up.
  static constexpr double kSmallest = 1e-9;
  static constexpr double kStep = 1.005;
  static constexpr std::size_t kBuckets = 8400;  // up to about 1e9
  static std::size_t BucketOf(double value);
  static double ValueOf(std::size_t bucket);
  double RankValue(std::size_t rank) const;  // 1-based nearest rank, bucketed

  std::vector<double> exact_;
  std::vector<std::uint32_t> buckets_;  // empty while the values are exact
  std::size_t count_ = 0;
};

inline void ValueSummary::Add(double value) {
  value = std::max(value, 0.0);
  ++count_;
  if (buckets_.empty()) {
    if (exact_.size() < kExactValues) {
      exact_.push_back(value);
      return;
    }
    buckets_.assign(kBuckets, 0);
    for (double v : exact_) ++buckets_[BucketOf(v)];
    exact_.clear();
  }
  ++buckets_[BucketOf(value)];
}

inline void ValueSummary::Clear() {
  exact_.clear();
  buckets_.clear();  // back to exact values; both keep their room
  count_ = 0;
}

inline std::size_t ValueSummary::BucketOf(double value) {
  if (!(value >= kSmallest)) return 0;
  const double steps = std::log(value / kSmallest) / std::log(kStep);
  return std::min<std::size_t>(1 + static_cast<std::size_t>(steps), kBuckets - 1);
}

inline double ValueSummary::ValueOf(std::size_t bucket) {
  if (bucket == 0) return 0.0;
  // The middle of the bucket, on the logarithmic scale.
  return kSmallest * std::pow(kStep, static_cast<double>(bucket - 1) + 0.5);
}

inline double ValueSummary::RankValue(std::size_t rank) const {
  std::size_t seen = 0;
  for (std::size_t b = 0; b < buckets_.size(); ++b) {
    seen += buckets_[b];
    if (seen >= rank) return ValueOf(b);
  }
  return ValueOf(buckets_.size() - 1);
}

inline double ValueSummary::Median() const {
  if (buckets_.empty()) return tr::Median(exact_);
  return RankValue((count_ + 1) / 2);
}

inline double ValueSummary::Percentile(double p) const {
  if (buckets_.empty()) return tr::Percentile(exact_, p);
  if (count_ == 0) return 0.0;
  const double rank = std::ceil(p / 100.0 * static_cast<double>(count_));
  return RankValue(std::clamp<std::size_t>(static_cast<std::size_t>(rank), 1, count_));
}

class FrameTimes {
 public:
  void Add(double seconds) { seconds_.Add(seconds); }
  std::size_t count() const { return seconds_.count(); }
  void Clear() { seconds_.Clear(); }

  double MedianMs() const { return 1000.0 * seconds_.Median(); }
  double PercentileMs(double p) const { return 1000.0 * seconds_.Percentile(p); }

  // Adds frame_ms_median and frame_ms_p99 to a benchmark line.
  void AddTo(nlohmann::json& line) const {
    line["frame_ms_median"] = MedianMs();
    line["frame_ms_p99"] = PercentileMs(99.0);
  }

 private:
  ValueSummary seconds_;
};

}  // namespace tr
