// The local games service's file: writing it grows with the entries, never faster.

#include "platform/services/local_services_record.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

tr::LocalServicesRecord BoardOf(long entries) {
  tr::LocalServicesRecord record;
  auto& board = record.leaderboards["CgkI7rider0000best"];
  for (long i = 0; i < entries; ++i) {
    const std::string id = "local-" + std::to_string(1'000'000'000'000 + i);
    board[id] = {"rider " + std::to_string(i), i * 7, "2026-01-01T10:00:00Z"};
    record.players[id].name = "rider " + std::to_string(i);
  }
  return record;
}

// Entries per second stays flat from 2k to 200k entries when the save is linear.
void BM_LeaderboardFileText(benchmark::State& state) {
  const tr::LocalServicesRecord record = BoardOf(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(tr::RecordToText(record));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LeaderboardFileText)->Arg(2'000)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

void BM_LeaderboardFileRead(benchmark::State& state) {
  const std::string text = tr::RecordToText(BoardOf(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(tr::RecordFromText(text));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LeaderboardFileRead)->Arg(2'000)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

}  // namespace
