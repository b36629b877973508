// Turns what `make bench` collected into one Markdown table: Google Benchmark's JSON files
// (the median of each benchmark's repetitions) and the --benchmark lines of the rides
// (the median of each figure over the runs). The machine is shared, so medians, not means.
//
//   bench_report DIR
//     DIR/gbench/NAME.json    Google Benchmark's JSON output, one file a binary
//     DIR/rides/LABEL.jsonl   one --benchmark line a run of that ride
//     DIR/rides/LABEL.why     optional: why that ride has no figures

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Three significant figures, without an exponent.
std::string Figure(double v) {
  const double a = std::fabs(v);
  const int decimals = a >= 100 ? 0 : a >= 10 ? 1 : a >= 1 ? 2 : 3;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

std::string Duration(double ns) {
  const double a = std::fabs(ns);
  if (a < 1e3) return Figure(ns) + " ns";
  if (a < 1e6) return Figure(ns / 1e3) + " µs";
  if (a < 1e9) return Figure(ns / 1e6) + " ms";
  return Figure(ns / 1e9) + " s";
}

// One benchmark: the median of its repetitions in nanoseconds of wall time.
struct Measured {
  std::optional<double> ns;
  int repetitions = 0;
  std::string error;
};

class BenchmarkResults {
 public:
  explicit BenchmarkResults(const fs::path& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
      if (entry.path().extension() == ".json") Read(entry.path());
  }

  Measured Get(const std::string& runName) const {
    auto it = runs_.find(runName);
    if (it == runs_.end()) return {.ns = {}, .repetitions = 0, .error = "not run"};
    const Run& r = it->second;
    if (!r.error.empty()) return {.ns = {}, .repetitions = 0, .error = r.error};
    if (r.median) return {.ns = r.median, .repetitions = r.repetitions, .error = {}};
    if (r.iterations.empty()) return {.ns = {}, .repetitions = 0, .error = "no result"};
    return {.ns = Median(r.iterations), .repetitions = static_cast<int>(r.iterations.size()), .error = {}};
  }

 private:
  struct Run {
    std::optional<double> median;  // Google Benchmark's own aggregate, when repeated
    int repetitions = 0;
    std::vector<double> iterations;  // single runs, when it reported those instead
    std::string error;
  };

  // A benchmark that sets its own iterations or repetitions carries them in its name
  // ("X/4/repeats:9", "X/iterations:3/repeats:3"); the table names it without them.
  static std::string BaseName(std::string name) {
    for (const char* setting : {"/iterations:", "/repeats:"})
      if (auto at = name.find(setting); at != std::string::npos) name.erase(at);
    return name;
  }

  static double ToNs(const json& b) {
    const std::string unit = b.value("time_unit", "ns");
    const double scale = unit == "us" ? 1e3 : unit == "ms" ? 1e6 : unit == "s" ? 1e9 : 1.0;
    return b.value("real_time", 0.0) * scale;
  }

  void Read(const fs::path& file) {
    std::ifstream in(file);
    json doc = json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.contains("benchmarks")) {
      std::cerr << file.string() << ": not a Google Benchmark JSON report; left out\n";
      return;
    }
    for (const json& b : doc["benchmarks"]) {
      Run& run = runs_[BaseName(b.value("run_name", b.value("name", std::string())))];
      if (b.value("error_occurred", false)) {
        run.error = b.value("error_message", std::string("failed"));
      } else if (b.value("run_type", std::string()) == "aggregate") {
        if (b.value("aggregate_name", std::string()) == "median") {
          run.median = ToNs(b);
          run.repetitions = b.value("repetitions", 0);
        }
      } else {
        run.iterations.push_back(ToNs(b));
      }
    }
  }

  std::map<std::string, Run> runs_;
};

// Every run of one ride: its --benchmark lines, or why there are none.
struct Ride {
  std::vector<json> runs;
  std::string why;

  static Ride Read(const fs::path& folder, const std::string& label, const char* requiredKey) {
    Ride ride;
    std::ifstream lines(folder / (label + ".jsonl"));
    std::string line;
    while (std::getline(lines, line)) {
      json j = json::parse(line, nullptr, /*allow_exceptions=*/false);
      if (!j.is_discarded() && j.is_object() && j.contains(requiredKey)) ride.runs.push_back(std::move(j));
    }
    std::ifstream why(folder / (label + ".why"));
    std::getline(why, ride.why);
    if (ride.runs.empty() && ride.why.empty()) ride.why = "no run printed its figures";
    return ride;
  }

  bool Has(const char* key) const {
    return std::all_of(runs.begin(), runs.end(), [key](const json& r) { return r.contains(key); });
  }

  double MedianOf(const char* key) const {
    std::vector<double> v;
    for (const json& r : runs)
      if (r.contains(key) && r[key].is_number()) v.push_back(r[key].get<double>());
    return Median(v);
  }
};

struct Row {
  std::string measure, median, p99, also, runs;
};

std::string Runs(int n) { return n > 0 ? std::to_string(n) : ""; }

Row BenchmarkRow(const BenchmarkResults& results, const std::string& measure, const std::string& runName) {
  Measured m = results.Get(runName);
  if (!m.ns) return {measure, "n/a", "", m.error, ""};
  return {measure, Duration(*m.ns), "", "", Runs(m.repetitions)};
}

// Ours against Bullet's raycast vehicle: same body, wheels, terrain and sub-steps.
void PhysicsRows(const BenchmarkResults& results, int wheels, std::vector<Row>& rows) {
  const std::string arg = "/" + std::to_string(wheels);
  const std::string what = "vehicle physics step (0.02 s, 4 sub-steps), " + std::to_string(wheels) + " wheels: ";
  Measured ours = results.Get("OurWheels" + arg), bullet = results.Get("BulletRaycastVehicle" + arg);
  Row a = BenchmarkRow(results, what + "ours", "OurWheels" + arg);
  if (ours.ns && bullet.ns && *bullet.ns > 0) a.also = Figure(*ours.ns / *bullet.ns) + "× Bullet's";
  rows.push_back(a);
  rows.push_back(BenchmarkRow(results, what + "Bullet's raycast vehicle", "BulletRaycastVehicle" + arg));
}

// The audio layer's share: the frame with six sounding layers less the same frame without.
Row AudioRow(const BenchmarkResults& results, const std::string& measure, const std::string& runName) {
  Measured with = results.Get(runName), without = results.Get("BM_VehicleFrame_EngineOnly");
  if (!with.ns) return {measure, "n/a", "", with.error, ""};
  if (!without.ns) return {measure, "n/a", "", "engine-only frame: " + without.error, ""};
  const double share = *with.ns - *without.ns;
  return {measure, share > 0 ? Duration(share) : "within noise", "",
          "frame " + Duration(*with.ns) + " less engine-only " + Duration(*without.ns), Runs(with.repetitions)};
}

std::string Seconds(const Ride& ride) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g s", ride.MedianOf("simulated_seconds"));
  return buffer;
}

std::string Milliseconds(double ms) { return Duration(ms * 1e6); }

std::string MiB(const Ride& ride) { return Figure(ride.MedianOf("peak_memory_kib") / 1024.0) + " MiB"; }

Row HeadlessRow(const fs::path& folder, const std::string& label, const std::string& measure) {
  Ride ride = Ride::Read(folder, label, "ratio");
  if (ride.runs.empty()) return {measure, "n/a", "n/a", ride.why, ""};
  Row row{measure + ", " + Seconds(ride), "n/a", "n/a", "", Runs(static_cast<int>(ride.runs.size()))};
  if (ride.Has("frame_ms_median")) {
    row.median = Milliseconds(ride.MedianOf("frame_ms_median"));
    row.p99 = Milliseconds(ride.MedianOf("frame_ms_p99"));
  }
  row.also = Figure(ride.MedianOf("ratio")) + "× real time; peak memory " + MiB(ride);
  if (!ride.why.empty()) row.also += "; " + ride.why;
  return row;
}

Row WindowRow(const fs::path& folder) {
  const std::string measure = "course 1 in a 1280×720 window (Xvfb, 2 cores), autopilot";
  Ride ride = Ride::Read(folder, "window", "frame_ms_median");
  if (ride.runs.empty()) return {measure, "n/a", "n/a", ride.why, ""};
  Row row{measure + ", " + Seconds(ride), Milliseconds(ride.MedianOf("frame_ms_median")),
          Milliseconds(ride.MedianOf("frame_ms_p99")), "", Runs(static_cast<int>(ride.runs.size()))};
  row.also = ride.Has("draw_calls") ? Figure(ride.MedianOf("draw_calls")) + " draw calls a frame"
                                    : "draw calls not reported";
  if (ride.Has("peak_memory_kib")) row.also += "; peak memory " + MiB(ride);
  if (!ride.why.empty()) row.also += "; " + ride.why;
  return row;
}

std::string Escape(std::string s) {
  for (std::size_t i = 0; (i = s.find('|', i)) != std::string::npos; i += 2) s.replace(i, 1, "\\|");
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: bench_report DIR (the folder scripts/run-benchmarks fills)\n";
    return 2;
  }
  const fs::path dir = argv[1];
  const BenchmarkResults results(dir / "gbench");
  const fs::path rides = dir / "rides";

  std::vector<Row> rows;
  rows.push_back(BenchmarkRow(results, "stored-setting read", "BM_ReadStoredSetting"));
  rows.push_back(BenchmarkRow(results, "stored-setting write, unchanged value", "BM_UnchangedWrite"));
  rows.push_back(BenchmarkRow(results, "stored-setting write, changed value (committed)", "BM_ChangedWrite"));
  rows.push_back(BenchmarkRow(results, "frame commit while another program holds the database",
                              "BM_FrameCommitUnderAnotherProgramsLock"));
  rows.push_back(BenchmarkRow(results, "leaderboard file written, 20,000 entries", "BM_LeaderboardFileText/20000"));
  rows.push_back(BenchmarkRow(results, "leaderboard file written, 200,000 entries", "BM_LeaderboardFileText/200000"));
  rows.push_back(BenchmarkRow(results, "engine frame, 1,000 objects with an idle component", "BM_FrameOfIdleObjects/1000"));
  PhysicsRows(results, 4, rows);
  PhysicsRows(results, 8, rows);
  rows.push_back(AudioRow(results, "audio update a frame, six vehicle layers: silent device", "BM_VehicleFrame_Silent"));
  rows.push_back(AudioRow(results, "audio update a frame, six vehicle layers: OpenAL null driver",
                          "BM_VehicleFrame_OpenAlNull"));
  rows.push_back(BenchmarkRow(results, "making every sound (at load)", "BM_SynthesiseAllClips"));
  for (int course = 1; course <= 5; ++course)
    rows.push_back(HeadlessRow(rides, "course" + std::to_string(course),
                               "course " + std::to_string(course) + ", headless, autopilot"));
  rows.push_back(HeadlessRow(rides, "field", "vehicle field, headless, scripted ride"));
  rows.push_back(WindowRow(rides));

  std::cout << "| measure | median | p99 | also | runs |\n|---|---:|---:|---|---:|\n";
  for (const Row& r : rows)
    std::cout << "| " << Escape(r.measure) << " | " << Escape(r.median) << " | " << Escape(r.p99) << " | "
              << Escape(r.also) << " | " << r.runs << " |\n";
  return 0;
}
