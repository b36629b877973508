/*
 * Reads the process's peak memory and builds the common part of a benchmark line.
 */
#include "app/frame_figures.h"

#include <sys/resource.h>


namespace tr {

long PeakMemoryKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

nlohmann::json BenchmarkLine(const char* kind, long long frames, double simulatedSeconds, double wallSeconds,
                             double loadSeconds) {
  nlohmann::json b;
  b["benchmark"] = kind;
  b["frames"] = frames;
  b["simulated_seconds"] = simulatedSeconds;
  b["wall_seconds"] = wallSeconds;
  // 60 simulated seconds in 12 wall seconds give 5; no wall time gives 0 instead of a division by
  // zero.
  b["ratio"] = wallSeconds > 0 ? simulatedSeconds / wallSeconds : 0.0;
  b["peak_memory_kib"] = PeakMemoryKiB();
  b["load_seconds"] = loadSeconds;
  return b;
}

}  // namespace tr
