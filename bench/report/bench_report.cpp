// Turns what `make bench` collected into one Markdown table: Google Benchmark's JSON files
// (the median of each benchmark's repetitions) and the --benchmark lines of the rides
// (the median of each figure over the runs). The machine is shared, so medians, not means.
//
//   bench_report DIR [BEFORE.json]
//     BEFORE.json             optional: the figures before, by goal, shown beside today's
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

// Takes its vector by value because it sorts it, so the caller's order stays as it was. Empty
// input gives 0.0, which looks like a real figure, so callers check that there are runs before
// they print or judge the result.
double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  // An odd count has a middle element, an even count averages the two around the middle: {4, 1, 3}
  // sorts to {1, 3, 4} and gives v[1] = 3, while {4, 1, 3, 2} gives 0.5 * (2 + 3) = 2.5.
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Three significant figures, without an exponent.
std::string Figure(double v) {
  const double a = std::fabs(v);
  // The number of decimals falls as the size grows: 123.4 prints as "123", 12.34 as "12.3", 1.234
  // as "1.23" and 0.1234 as "0.123". The absolute value decides, so a negative figure gets the
  // same precision as its positive twin.
  const int decimals = a >= 100 ? 0 : a >= 10 ? 1 : a >= 1 ? 2 : 3;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

// Takes nanoseconds and picks the unit by size, dividing before Figure rounds. 16,700,000 ns is
// under 1e9, so it becomes 16.7 and prints as "16.7 ms". Callers holding seconds or milliseconds
// must scale to nanoseconds first.
std::string Duration(double ns) {
  const double a = std::fabs(ns);
  if (a < 1e3) return Figure(ns) + " ns";
  if (a < 1e6) return Figure(ns / 1e3) + " µs";
  if (a < 1e9) return Figure(ns / 1e6) + " ms";
  return Figure(ns / 1e9) + " s";
}

// One benchmark: the median of its repetitions in nanoseconds of wall time.
struct Measured {
  // Empty means there is no figure, and then error holds the reason. Get fills one or the other,
  // so callers test ns before they dereference it.
  std::optional<double> ns;
  int repetitions = 0;
  std::string error;
};

// Reads the JSON reports once, in the constructor, into a map from benchmark name to what was
// reported under it; Get then turns an entry into one figure or a reason. Names are cut by
// BaseName on the way in, so lookups must leave out the iteration and repetition settings but keep
// the arguments, as in "OurWheels/4".
class BenchmarkResults {
 public:
  explicit BenchmarkResults(const fs::path& folder) {
    std::error_code ec;
    // With the error code passed in, a missing folder gives an empty range instead of an
    // exception. The map then stays empty and each lookup answers "not run", so the report can
    // still be printed.
    for (const auto& entry : fs::directory_iterator(folder, ec))
      if (entry.path().extension() == ".json") Read(entry.path());
  }

  // The order of the checks is the order of precedence: an error hides any times recorded under
  // the same name, the library's own median comes next, and single runs are the fallback. The
  // reason returned in error ends up in the table beside "n/a".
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
  // Collects what several JSON entries say about one benchmark, since each aggregate and each
  // repetition is an entry of its own. An entry can exist with nothing usable in it, for example
  // when aggregates came without a median; Get reports that as "no result".
  struct Run {
    std::optional<double> median;  // Google Benchmark's own aggregate, when repeated
    int repetitions = 0;
    std::vector<double> iterations;  // single runs, when it reported those instead
    std::string error;
  };

  // A benchmark that sets its own iterations or repetitions carries them in its name
  // ("X/4/repeats:9", "X/iterations:3/repeats:3"); the table names it without them.
  static std::string BaseName(std::string name) {
    // erase(at) cuts from the setting to the end of the name, so what follows it goes too.
    // "X/iterations:3/repeats:3" becomes "X" in the first pass and the second finds nothing;
    // "X/4/repeats:9" keeps its argument and becomes "X/4".
    for (const char* setting : {"/iterations:", "/repeats:"})
      if (auto at = name.find(setting); at != std::string::npos) name.erase(at);
    return name;
  }

  // Google Benchmark writes real_time in the unit the benchmark was registered with, so the scale
  // has to be read from each entry. 12.5 with unit "us" becomes 12,500 ns; an entry without a unit
  // counts as nanoseconds.
  static double ToNs(const json& b) {
    const std::string unit = b.value("time_unit", "ns");
    const double scale = unit == "us" ? 1e3 : unit == "ms" ? 1e6 : unit == "s" ? 1e9 : 1.0;
    return b.value("real_time", 0.0) * scale;
  }

  void Read(const fs::path& file) {
    std::ifstream in(file);
    // With exceptions off, a truncated or empty file yields a discarded value instead of ending
    // the program. It is reported on stderr, which keeps the Markdown on stdout intact, and the
    // other files are still used.
    json doc = json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.contains("benchmarks")) {
      std::cerr << file.string() << ": not a Google Benchmark JSON report; left out\n";
      return;
    }
    for (const json& b : doc["benchmarks"]) {
      // run_name is the name without the aggregate's suffix, so the median, mean and other
      // aggregates of one benchmark land in the same Run. name is the fallback for an entry that
      // has no run_name.
      Run& run = runs_[BaseName(b.value("run_name", b.value("name", std::string())))];
      if (b.value("error_occurred", false)) {
        run.error = b.value("error_message", std::string("failed"));
      } else if (b.value("run_type", std::string()) == "aggregate") {
        // The other aggregates are dropped here. They must not fall through to iterations, where a
        // mean or a standard deviation would be counted as if it were a measured run.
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

  // requiredKey is the figure the caller can't do without. A line that is not JSON, is not an
  // object or lacks that key is passed over, so stray output among the figures does no harm and
  // does not count as a run.
  static Ride Read(const fs::path& folder, const std::string& label, const char* requiredKey) {
    Ride ride;
    std::ifstream lines(folder / (label + ".jsonl"));
    std::string line;
    while (std::getline(lines, line)) {
      json j = json::parse(line, nullptr, /*allow_exceptions=*/false);
      if (!j.is_discarded() && j.is_object() && j.contains(requiredKey)) ride.runs.push_back(std::move(j));
    }
    // The reason is read even when there are runs, because the rows append it as a note to their
    // figures. Its first line is the one used. If there are neither runs nor a reason, a default
    // text keeps the row from being blank.
    std::ifstream why(folder / (label + ".why"));
    std::getline(why, ride.why);
    if (ride.runs.empty() && ride.why.empty()) ride.why = "no run printed its figures";
    return ride;
  }

  // True only if each run has the key, so one run without it makes the figure count as unreported.
  // all_of is also true for no runs at all, so callers must test runs.empty() as well.
  bool Has(const char* key) const {
    return std::all_of(runs.begin(), runs.end(), [key](const json& r) { return r.contains(key); });
  }

  // Runs where the key is missing or not a number are left out of the median. If none has it the
  // result is 0, not an error, so an optional figure needs a Has check before it is shown.
  double MedianOf(const char* key) const {
    std::vector<double> v;
    for (const json& r : runs)
      if (r.contains(key) && r[key].is_number()) v.push_back(r[key].get<double>());
    return Median(v);
  }
};

// One line of the second table, already formatted as text. An empty string leaves the cell blank,
// while "n/a" marks a figure that was wanted but could not be had; also then carries the reason.
struct Row {
  std::string measure, median, p99, also, runs;
};

// Zero gives an empty cell, so a row without a known number of repetitions does not claim "0"
// runs.
std::string Runs(int n) { return n > 0 ? std::to_string(n) : ""; }

Row BenchmarkRow(const BenchmarkResults& results, const std::string& measure, const std::string& runName) {
  Measured m = results.Get(runName);
  if (!m.ns) return {measure, "n/a", "", m.error, ""};
  return {measure, Duration(*m.ns), "", "", Runs(m.repetitions)};
}

// Ours against Bullet's raycast vehicle: same body, wheels, terrain and sub-steps.
// The terrain as triangles in a search tree, or (suffix "OnGrid") as a height grid.
void PhysicsRows(const BenchmarkResults& results, int wheels, const std::string& ground, std::vector<Row>& rows) {
  // The names built here must match those registered in the physics benchmark, with the wheel
  // count as the argument: ground "OnGrid" and 8 wheels ask for "OurWheelsOnGrid/8". A function
  // renamed there turns these rows into "not run".
  const std::string arg = "/" + std::to_string(wheels);
  const std::string what = "vehicle physics step (0.02 s, 4 sub-steps), " + std::to_string(wheels) + " wheels" +
                           (ground.empty() ? ", triangle terrain" : ", height-grid terrain") + ": ";
  Measured ours = results.Get("OurWheels" + ground + arg), bullet = results.Get("BulletRaycastVehicle" + ground + arg);
  Row a = BenchmarkRow(results, what + "ours", "OurWheels" + ground + arg);
  // The ratio needs both medians and a divisor above zero; without them the two rows still stand
  // on their own. Ours at 12 µs against 24 µs gives 0.5, printed as "0.500× Bullet's".
  if (ours.ns && bullet.ns && *bullet.ns > 0) a.also = Figure(*ours.ns / *bullet.ns) + "× Bullet's";
  rows.push_back(a);
  rows.push_back(BenchmarkRow(results, what + "Bullet's raycast vehicle", "BulletRaycastVehicle" + ground + arg));
}

// The audio layer's share: the frame with six sounding layers less the same frame without.
Row AudioRow(const BenchmarkResults& results, const std::string& measure, const std::string& runName) {
  Measured with = results.Get(runName), without = results.Get("BM_VehicleFrame_EngineOnly");
  // Both medians are needed for the subtraction, so a missing one gives "n/a". The second case
  // names the engine-only frame, so that the reader does not look for the failure in the audio
  // benchmark.
  if (!with.ns) return {measure, "n/a", "", with.error, ""};
  if (!without.ns) return {measure, "n/a", "", "engine-only frame: " + without.error, ""};
  const double share = *with.ns - *without.ns;
  // Two medians measured apart can differ by less than their scatter, and the difference can then
  // be zero or negative. That is printed as "within noise", since a negative cost would mean
  // nothing.
  return {measure, share > 0 ? Duration(share) : "within noise", "",
          "frame " + Duration(*with.ns) + " less engine-only " + Duration(*without.ns), Runs(with.repetitions)};
}

std::string Seconds(const Ride& ride) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g s", ride.MedianOf("simulated_seconds"));
  return buffer;
}

// Goes through nanoseconds so that Duration can choose the unit: 16.7 prints as "16.7 ms", but
// 0.25 prints as "250 µs".
std::string Milliseconds(double ms) { return Duration(ms * 1e6); }

std::string MiB(const Ride& ride) { return Figure(ride.MedianOf("peak_memory_kib") / 1024.0) + " MiB"; }

Row HeadlessRow(const fs::path& folder, const std::string& label, const std::string& measure) {
  Ride ride = Ride::Read(folder, label, "ratio");
  if (ride.runs.empty()) return {measure, "n/a", "n/a", ride.why, ""};
  Row row{measure + ", " + Seconds(ride), "n/a", "n/a", "", Runs(static_cast<int>(ride.runs.size()))};
  // Frame times are optional for a headless ride: a run counts once it has its ratio. Without them
  // the two cells keep the "n/a" they were given above.
  if (ride.Has("frame_ms_median")) {
    row.median = Milliseconds(ride.MedianOf("frame_ms_median"));
    row.p99 = Milliseconds(ride.MedianOf("frame_ms_p99"));
  }
  row.also = Figure(ride.MedianOf("ratio")) + "× real time; peak memory " + MiB(ride);
  if (ride.Has("build_seconds")) row.also += "; build " + Milliseconds(ride.MedianOf("build_seconds") * 1e3);
  if (!ride.why.empty()) row.also += "; " + ride.why;
  return row;
}

// The window cases: course 1 ridden by the autopilot and the main menu left open, each on
// the High and the Low preset; and the runs that time the interface's share of a frame.
struct WindowCase {
  // label is the file name without its extension, and what is the wording shown in the table.
  std::string label, what;
};
// Goals reads meaning out of these labels: a name ending in "_high" is held to the High limits and
// any other to the Low one, and "course1" in the name selects the earlier figure to show. A new
// label has to follow that pattern.
const WindowCase kWindowCases[] = {
    {"window_course1_high", "course 1, High"},
    {"window_course1_low", "course 1, Low"},
    {"window_menu_high", "the main menu, High"},
    {"window_menu_low", "the main menu, Low"},
};
const WindowCase kInterfaceCases[] = {
    {"interface_course1", "course 1"},
    {"interface_menu", "the main menu"},
};

// Runs of a window case, or why there are none: the case's own reason, else the window's.
Ride ReadWindow(const fs::path& folder, const std::string& label) {
  Ride ride = Ride::Read(folder, label, "frame_ms_median");
  if (ride.runs.empty()) {
    std::ifstream why(folder / "window.why");
    std::string line;
    if (std::getline(why, line) && !line.empty()) ride.why = line;
  }
  return ride;
}

Row WindowRow(const fs::path& folder, const WindowCase& c) {
  const std::string measure = c.what + " in a 1280×720 window (Xvfb, 2 cores)";
  Ride ride = ReadWindow(folder, c.label);
  if (ride.runs.empty()) return {measure, "n/a", "n/a", ride.why, ""};
  // The three frame figures here are medians over the runs; the p99 cell is thus the median of the
  // runs' own p99 values, not a p99 over their pooled frames.
  Row row{measure + ", " + Seconds(ride), Milliseconds(ride.MedianOf("frame_ms_median")),
          Milliseconds(ride.MedianOf("frame_ms_p99")), "", Runs(static_cast<int>(ride.runs.size()))};
  row.also = ride.Has("draw_calls") ? Figure(ride.MedianOf("draw_calls")) + " draw calls a frame"
                                    : "draw calls not reported";
  if (ride.Has("peak_memory_kib")) row.also += "; peak memory " + MiB(ride);
  if (!ride.why.empty()) row.also += "; " + ride.why;
  return row;
}

Row InterfaceRow(const fs::path& folder, const WindowCase& c) {
  const std::string measure = "the interface's share of a frame, " + c.what + ", High (GL work finished around it)";
  Ride ride = ReadWindow(folder, c.label);
  // Two different failures share this exit: no runs at all, where the recorded reason is shown,
  // and runs that were made but lack the interface timings, where ride.why may be empty and a text
  // of its own is needed.
  if (ride.runs.empty() || !ride.Has("interface_ms_median")) {
    return {measure, "n/a", "n/a", ride.runs.empty() ? ride.why : "the runs print no interface figures", ""};
  }
  Row row{measure, Milliseconds(ride.MedianOf("interface_ms_median")), Milliseconds(ride.MedianOf("interface_ms_p99")),
          "drawing " + Milliseconds(ride.MedianOf("interface_draw_ms_median")) + ", the rest its passes; frames " +
              Milliseconds(ride.MedianOf("frame_ms_median")) + " with the stalls",
          Runs(static_cast<int>(ride.runs.size()))};
  return row;
}

// A long run of one state: its first and last minute, and its memory then and at the end.
// States the run reaches only during its first minute (a won course, a pause after the
// first checkpoint, a lost course and the menu after it) are compared with its second.
// Riding course after course is measured ride against ride, by the riding frames alone:
// the light win-panel frames, and the stretches of the course a minute happens to hold,
// are no cost of the ride.
struct Soak {
  // ReadSoak puts "soak_" before the label to find the files, so "menu" is read from
  // soak_menu.jsonl.
  std::string label, what;
  bool settlesInSecondMinute = false;
  bool byRide = false;
};
const Soak kSoaks[] = {
    {"menu", "the main menu"},
    {"shop", "the shop"},
    {"riding", "courses ridden", false, true},
    {"paused", "paused"},
    {"paused_notice", "paused during a checkpoint notice", true},
    {"win", "the win panel", true},
    {"loss", "the loss panel, then the menu", true},
    {"cabinet", "the cabinet screens"},
};

// If measured is false, the numbers are still their zero defaults and why holds the reason.
// SoakRow and Goals both test it before they show a figure.
struct SoakFigures {
  bool measured = false;
  double firstMs = 0, lastMs = 0, peakKiB = 0, minutes = 0;
  double firstMinuteMs = 0, lastMinuteMs = 0, rides = 0;  // beside a ride-by-ride comparison
  // Each run's last against its own first, then the median of the runs: one run's stretch
  // of a busy machine would otherwise decide the goal.
  double growth = 0, memoryMiB = 0;
  int runs = 0;
  std::string reference;  // what the last is compared with: "first minute", "first ride"
  std::string why;
};

SoakFigures ReadSoak(const fs::path& folder, const Soak& soak) {
  // The required key depends on the kind of soak: a ride-by-ride comparison needs the last ride's
  // riding frames, the others the last minute's median. A run that ended before printing it is not
  // counted.
  Ride ride = Ride::Read(folder, "soak_" + soak.label,
                         soak.byRide ? "riding_ms_median_last_ride" : "frame_ms_median_last_minute");
  SoakFigures f;
  f.why = ride.why;
  if (ride.runs.empty()) return f;
  f.measured = true;
  f.runs = static_cast<int>(ride.runs.size());
  // The second minute serves as the baseline only if each run reports it; otherwise the comparison
  // falls back to the first. The frame key and the memory key follow the same choice, so both
  // refer to the same minute.
  const bool second = soak.settlesInSecondMinute && ride.Has("frame_ms_median_second_minute");
  const char* firstMinute = second ? "frame_ms_median_second_minute" : "frame_ms_median_first_minute";
  const char* firstKiB = second ? "peak_memory_kib_second_minute" : "peak_memory_kib_first_minute";
  const char* first = soak.byRide ? "riding_ms_median_first_ride" : firstMinute;
  const char* last = soak.byRide ? "riding_ms_median_last_ride" : "frame_ms_median_last_minute";
  // The minute figures are read for ride-by-ride soaks too, because SoakRow prints them beside the
  // ride figures. For the other soaks they equal firstMs and lastMs.
  f.firstMinuteMs = ride.MedianOf(firstMinute);
  f.lastMinuteMs = ride.MedianOf("frame_ms_median_last_minute");
  f.firstMs = ride.MedianOf(first);
  f.lastMs = ride.MedianOf(last);
  if (soak.byRide) f.rides = ride.MedianOf("rides_ended");
  f.reference = soak.byRide ? "first ride" : second ? "second minute" : "first minute";
  f.peakKiB = ride.MedianOf("peak_memory_kib");
  f.minutes = ride.MedianOf("simulated_seconds") / 60.0;
  std::vector<double> growths, memories;
  for (const json& run : ride.runs) {
    const double a = run.value(first, 0.0), b = run.value(last, 0.0);
    // The growth is a factor, not a percentage: a first median of 0.50 ms and a last of 0.54 ms
    // give 1.08, which Goals accepts because its limit is 1.10.
    growths.push_back(a > 0 ? b / a : 0);
    // Memory is compared with the chosen minute even when frames are compared by ride. A peak of
    // 52,224 KiB at the end against 51,200 KiB then is 1,024 KiB, or 1 MiB, exactly the most the
    // goal allows.
    memories.push_back((run.value("peak_memory_kib", 0.0) - run.value(firstKiB, 0.0)) / 1024.0);
  }
  f.growth = Median(growths);
  f.memoryMiB = Median(memories);
  return f;
}

Row SoakRow(const fs::path& folder, const Soak& soak) {
  const SoakFigures f = ReadSoak(folder, soak);
  const std::string measure = "headless, a long time on " + soak.what;
  const char* reference = soak.settlesInSecondMinute ? "second" : "first";
  if (!f.measured) return {measure, "n/a", "n/a", f.why, ""};
  char memory[96];
  std::snprintf(memory, sizeof memory, "peak memory %s MiB, +%s MiB after the %s minute",
                Figure(f.peakKiB / 1024.0).c_str(), Figure(f.memoryMiB).c_str(), reference);
  std::string also = "last minute " + Milliseconds(f.lastMinuteMs) + ", " + reference + " minute " +
                     Milliseconds(f.firstMinuteMs) + "; " + memory;
  if (soak.byRide)
    also = "riding frames, last ride " + Milliseconds(f.lastMs) + ", first ride " + Milliseconds(f.firstMs) + " (" +
           Figure(f.rides) + " rides); all frames, " + also;
  if (!f.why.empty()) also += "; " + f.why;
  return {measure + ", " + Figure(f.minutes) + " min", Milliseconds(f.lastMs), "", also, Runs(f.runs)};
}

Row FirstFrameRow(const fs::path& folder) {
  const std::string measure = "main menu's first drawn frame from the command (window, 2 cores)";
  Ride ride = Ride::Read(folder, "first_frame", "first_frame_seconds");
  if (ride.runs.empty()) return {measure, "n/a", "", ride.why, ""};
  return {measure, Duration(ride.MedianOf("first_frame_seconds") * 1e9), "", "", Runs(static_cast<int>(ride.runs.size()))};
}

// The goals, each with today's figure, the one before and whether it is met.
struct Goal {
  std::string goal, now, before, met;
};

// The measured flag is tested first because a missing figure arrives here as 0, and 0 would meet
// any goal of the form "at most".
std::string Met(bool measured, bool ok) { return !measured ? "not measured" : ok ? "yes" : "no"; }

// Builds the first table in the order it is printed. Each goal reads its files again and compares
// unrounded numbers, so a figure can look equal to its limit after rounding and still miss it.
std::vector<Goal> Goals(const fs::path& rides, const BenchmarkResults& results, const json& before) {
  // The earlier figures are printed just as they stand in the file, units included, so they must
  // be JSON strings; value() throws for a key that holds another type. A key that is absent gives
  // "n/a".
  const auto was = [&](const char* key) { return before.value(key, std::string("n/a")); };
  std::vector<Goal> goals;
  for (int course = 1; course <= 5; ++course) {
    const std::string label = "course" + std::to_string(course);
    Ride ride = Ride::Read(rides, label, "ratio");
    const bool measured = !ride.runs.empty();
    const double ratio = ride.MedianOf("ratio");
    goals.push_back({"course " + std::to_string(course) + ": ride at least 1000× real time (headless, one core)",
                     measured ? Figure(ratio) + "×" : "n/a", was((label + "_ratio").c_str()),
                     Met(measured, ratio >= 1000)});
    const double build = ride.MedianOf("build_seconds");
    // The build time is optional in a run, so this goal can be "not measured" while the ratio goal
    // of the same course is judged. The limit is 0.1 because the figure is in seconds. The five
    // courses share one earlier figure.
    goals.push_back({"course " + std::to_string(course) + ": build (terrain, colliders) at most 100 ms",
                     measured && ride.Has("build_seconds") ? Milliseconds(build * 1e3) : "n/a", was("build"),
                     Met(measured && ride.Has("build_seconds"), build <= 0.1)});
  }
  {
    Ride field = Ride::Read(rides, "field", "ratio");
    const double ratio = field.MedianOf("ratio");
    goals.push_back({"vehicle field: ride at least 1500× real time", field.runs.empty() ? "n/a" : Figure(ratio) + "×",
                     was("field_ratio"), Met(!field.runs.empty(), ratio >= 1500)});
  }
  for (const Soak& soak : kSoaks) {
    const SoakFigures f = ReadSoak(rides, soak);
    const std::string reference = soak.settlesInSecondMinute ? "second" : "first";
    const std::string frames = soak.byRide ? "last ride's riding-frame median within 10 % of the first ride's"
                                           : "last minute's frame median within 10 % of the " + reference + "'s";
    goals.push_back({"long run on " + soak.what + ": " + frames,
                     f.measured ? Figure(f.growth) + "× the " + f.reference : "n/a", was("soak_frame"),
                     Met(f.measured, f.growth <= 1.10)});
    goals.push_back({"long run on " + soak.what + ": peak memory within 1 MiB of the " + reference + " minute's",
                     f.measured ? "+" + Figure(f.memoryMiB) + " MiB" : "n/a", was("soak_memory"),
                     Met(f.measured, f.memoryMiB <= 1.0)});
  }
  // High and Low in a window; the interface's share; which preset auto takes.
  bool highFits = true, highMeasured = true;
  for (const WindowCase& c : kWindowCases) {
    const bool high = c.label.ends_with("_high");
    const bool course = c.label.find("course1") != std::string::npos;
    Ride window = ReadWindow(rides, c.label);
    const bool measured = !window.runs.empty();
    const double median = window.MedianOf("frame_ms_median"), p99 = window.MedianOf("frame_ms_p99");
    // High has two limits and must meet both: a median of 15 ms with a p99 of 30 ms fails. Low is
    // judged by its median alone.
    const bool ok = high ? median <= 16.7 && p99 <= 25 : median <= 10;
    if (high) {
      // Both flags gather over the High cases, the course and the menu, for the auto preset goal
      // below. Without highMeasured, a case that has no runs would count as fitting, since its
      // medians are 0.
      highMeasured = highMeasured && measured;
      highFits = highFits && ok;
    }
    goals.push_back({c.what + " in a 1280×720 window on 2 cores: at most " +
                         (high ? "16.7 ms median and 25 ms p99" : "10 ms median"),
                     measured ? Milliseconds(median) + " median, " + Milliseconds(p99) + " p99" : "n/a",
                     course ? was(high ? "window_high_median" : "window_low_median") + " median" : "not measured",
                     Met(measured, ok)});
  }
  for (const WindowCase& c : kInterfaceCases) {
    Ride ride = ReadWindow(rides, c.label);
    const bool measured = !ride.runs.empty() && ride.Has("interface_ms_median");
    const double ms = ride.MedianOf("interface_ms_median");
    goals.push_back({"the interface on " + c.what + ": at most 2 ms of a frame",
                     measured ? Milliseconds(ms) + " median" : "n/a",
                     c.label == "interface_course1" ? was("interface") : "not measured", Met(measured, ms <= 2.0)});
  }
  {
    Ride probe = Ride::Read(rides, "window_auto", "frame_ms_median");
    // The preset is taken from the first run of the probe. The High cases must have been measured
    // as well, because the verdict compares the choice with whether High fits.
    const bool measured = !probe.runs.empty() && probe.runs.front().contains("preset") && highMeasured;
    const std::string preset = measured ? probe.runs.front()["preset"].get<std::string>() : "?";
    goals.push_back({"the auto preset takes High where High fits (course 1 and the menu within High's goal)",
                     measured ? "takes " + preset + "; High " + (highFits ? "fits" : "does not fit") : "n/a",
                     was("window_auto"), Met(measured, (preset == "high") == highFits)});
  }
  {
    Ride first = Ride::Read(rides, "first_frame", "first_frame_seconds");
    const double seconds = first.MedianOf("first_frame_seconds");
    goals.push_back({"main menu's first drawn frame at most 1 s from the command",
                     first.runs.empty() ? "n/a" : Duration(seconds * 1e9), was("first_frame"),
                     Met(!first.runs.empty(), seconds <= 1.0)});
  }
  for (const std::string ground : {"", "OnGrid"})
    for (int wheels : {4, 8}) {
      const std::string arg = "/" + std::to_string(wheels);
      Measured ours = results.Get("OurWheels" + ground + arg),
               bullet = results.Get("BulletRaycastVehicle" + ground + arg);
      // Both times must exist and the divisor must be above zero. Otherwise share stays 0, which
      // would pass the 0.6 limit if Met were not also told that nothing was measured.
      const bool measured = ours.ns && bullet.ns && *bullet.ns > 0;
      const double share = measured ? *ours.ns / *bullet.ns : 0;
      goals.push_back({"vehicle physics step, " + std::to_string(wheels) + " wheels, " +
                           (ground.empty() ? "triangle" : "height-grid") +
                           " terrain: at most 0.6× Bullet's raycast vehicle on the same terrain",
                       measured ? Figure(share) + "×" : "n/a", ground.empty() ? was("bullet_share") : "not measured",
                       Met(measured, share <= 0.6)});
    }
  return goals;
}

std::string Escape(std::string s) {
  // A bare pipe would end the table cell early. The step of 2 moves past the backslash and the
  // pipe just written; a smaller step would find the same pipe again and never finish. "a|b" is
  // replaced at 1 and the search goes on at 3.
  for (std::size_t i = 0; (i = s.find('|', i)) != std::string::npos; i += 2) s.replace(i, 1, "\\|");
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: bench_report DIR [BEFORE.json] (the folder scripts/run-benchmarks fills, the figures before)\n";
    return 2;
  }
  const fs::path dir = argv[1];
  // The results are loaded once and shared by both tables; the ride files are opened anew by each
  // row and goal that needs them.
  const BenchmarkResults results(dir / "gbench");
  const fs::path rides = dir / "rides";

  std::vector<Row> rows;
  // The names in these rows are looked up exactly, arguments included. One that no report contains
  // gives "n/a" with "not run" and does not stop the others.
  rows.push_back(BenchmarkRow(results, "stored-setting read", "BM_ReadStoredSetting"));
  rows.push_back(BenchmarkRow(results, "stored-setting write, unchanged value", "BM_UnchangedWrite"));
  rows.push_back(BenchmarkRow(results, "stored-setting write, changed value (committed)", "BM_ChangedWrite"));
  rows.push_back(BenchmarkRow(results, "frame commit while another program holds the database",
                              "BM_FrameCommitUnderAnotherProgramsLock"));
  rows.push_back(BenchmarkRow(results, "leaderboard file written, 20,000 entries", "BM_LeaderboardFileText/20000"));
  rows.push_back(BenchmarkRow(results, "leaderboard file written, 200,000 entries", "BM_LeaderboardFileText/200000"));
  rows.push_back(BenchmarkRow(results, "engine frame, 1,000 objects with an idle component", "BM_FrameOfIdleObjects/1000"));
  for (const char* ground : {"", "OnGrid"}) {
    PhysicsRows(results, 4, ground, rows);
    PhysicsRows(results, 8, ground, rows);
  }
  rows.push_back(AudioRow(results, "audio update a frame, six vehicle layers: silent device", "BM_VehicleFrame_Silent"));
  rows.push_back(AudioRow(results, "audio update a frame, six vehicle layers: OpenAL null driver",
                          "BM_VehicleFrame_OpenAlNull"));
  rows.push_back(BenchmarkRow(results, "making every sound (at load)", "BM_SynthesiseAllClips"));
  for (int course = 1; course <= 5; ++course)
    rows.push_back(HeadlessRow(rides, "course" + std::to_string(course),
                               "course " + std::to_string(course) + ", headless, autopilot"));
  rows.push_back(HeadlessRow(rides, "field", "vehicle field, headless, scripted ride"));
  for (const WindowCase& c : kWindowCases) rows.push_back(WindowRow(rides, c));
  for (const WindowCase& c : kInterfaceCases) rows.push_back(InterfaceRow(rides, c));
  rows.push_back(FirstFrameRow(rides));
  for (const Soak& soak : kSoaks) rows.push_back(SoakRow(rides, soak));

  // The figures before, kept beside the benchmarks (absent: the column says n/a).
  json before = json::object();
  if (argc > 2) {
    std::ifstream in(argv[2]);
    before = json::parse(in, nullptr, /*allow_exceptions=*/false);
    // A file that is missing, broken or holds something other than an object is replaced by an
    // empty object. Goals calls value() on it, which throws on anything but an object.
    if (!before.is_object()) before = json::object();
  }
  std::cout << "| goal | now | before | met |\n|---|---|---|---|\n";
  // Free text is escaped before it goes into a cell. The met column needs none of that, as it
  // holds one of Met's three fixed answers.
  for (const Goal& g : Goals(rides, results, before))
    std::cout << "| " << Escape(g.goal) << " | " << Escape(g.now) << " | " << Escape(g.before) << " | " << g.met
              << " |\n";
  std::cout << "\n";

  std::cout << "| measure | median | p99 | also | runs |\n|---|---:|---:|---|---:|\n";
  for (const Row& r : rows)
    std::cout << "| " << Escape(r.measure) << " | " << Escape(r.median) << " | " << Escape(r.p99) << " | "
              << Escape(r.also) << " | " << r.runs << " |\n";
  return 0;
}
