#include "app/frame_figures.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>

namespace tr {

double FrameFigures::Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0.0;
  const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())));
  const std::size_t index = std::clamp<std::size_t>(rank, 1, values.size()) - 1;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
  return values[index];
}

double FrameFigures::MedianDrawCalls() const {
  return Quantile(std::vector<double>(drawCalls_.begin(), drawCalls_.end()), 0.5);
}

long PeakMemoryKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace tr
