/*
 * Times reads and writes of the preference store against a real database in a temporary folder.
 * Each benchmark builds its own BenchStore and fills it through FillLikeAPlayer before the timed
 * loop, so setup stays out of the result. The cases cover a lookup, a write that changes the
 * value, one that repeats it, and a commit blocked by a second SQLite connection.
 */
#include "platform/store/preference_store.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

// A store in a fresh temporary folder, removed afterwards.
class BenchStore {
 public:
  BenchStore() : folder_(MakeFolder()), store_(tr::PreferenceStore::Open(folder_)) {}
  ~BenchStore() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;

  tr::PreferenceStore& Store() { return store_; }

 private:
  static std::filesystem::path MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "trailrider-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name once it succeeds.
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("mkdtemp failed for " + pattern);
    }
    return pattern;
  }

  // Must stay declared before store_: members are initialised in this order, and Open needs the
  // finished path.
  std::filesystem::path folder_;
  tr::PreferenceStore store_;
};

// The settings every course scene holds, so the read looks up a realistically filled map.
void FillLikeAPlayer(tr::PreferenceStore& store) {
  for (const char* key :
       {"Coins", "Coinpoints", "TopSpeed", "Traction", "FirstTime", "Level2", "Level3", "LiczbaBoostow",
        "TypSterowania", "NumerPojazdu", "Muzyka", "FreeTime", "ExtraReset", "Licznikdoreklamy"}) {
    store.SetInt(key, 1);
  }
  for (const char* key : {"kalorie", "przejechaneflofull", "licznik", "wybortrudnosci"}) {
    store.SetFloat(key, 1.0f);
  }
}

void BM_ReadStoredSetting(benchmark::State& state) {
  BenchStore bench;
  FillLikeAPlayer(bench.Store());
  // The fill stored this key as a float; it is set as an int here to match the timed GetInt.
  bench.Store().SetInt("przejechaneflofull", 42);
  const tr::PreferenceStore& store = bench.Store();
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetInt("przejechaneflofull"));
  }
}
BENCHMARK(BM_ReadStoredSetting);

void BM_ChangedWrite(benchmark::State& state) {
  BenchStore bench;
  FillLikeAPlayer(bench.Store());
  int value = 0;
  for (auto _ : state) {
    bench.Store().SetInt("Coins", value);
    // Coins starts at 1 from the fill, so writing 0, 1, 0 and so on differs from the previous
    // value each time.
    value ^= 1;
  }
}
BENCHMARK(BM_ChangedWrite)->Unit(benchmark::kMicrosecond);

void BM_UnchangedWrite(benchmark::State& state) {
  BenchStore bench;
  FillLikeAPlayer(bench.Store());
  // Stored once beforehand, so even the first timed write repeats the value.
  bench.Store().SetFloat("przejechaneflofull", 12.5f);
  for (auto _ : state) {
    bench.Store().SetFloat("przejechaneflofull", 12.5f);
  }
}
BENCHMARK(BM_UnchangedWrite);

// A frame's commit while another program holds the write lock: the frame waits at most
// PreferenceStore::kFrameLockWait and keeps its change for a later frame.
void BM_FrameCommitUnderAnotherProgramsLock(benchmark::State& state) {
  BenchStore bench;
  FillLikeAPlayer(bench.Store());
  sqlite3* other = nullptr;
  sqlite3_open((bench.Store().File()).c_str(), &other);
  // EXCLUSIVE takes the lock at once, not at a first write, and holds it through every iteration.
  sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
  int value = 0;
  for (auto _ : state) {
    tr::PreferenceStore::WriteGroup frame(bench.Store());
    bench.Store().SetInt("Coins", ++value);
    try {
      frame.Commit();
    } catch (const tr::StoreBusyError&) {
      // what every frame meets while the lock holds
    }
  }
  // Releases the lock before bench is destroyed at the end of the function.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}
BENCHMARK(BM_FrameCommitUnderAnotherProgramsLock)->Unit(benchmark::kMillisecond);

}  // namespace
