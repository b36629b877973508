// The cost of one frame of the engine loop itself: 1,000 live objects, each carrying a
// component that does nothing. Goal: under 50 microseconds per frame.

#include <string>

#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

namespace {

class Idle : public tr::ComponentOf<Idle> {
 public:
  static constexpr std::string_view kTypeName = "Idle";
};

void BM_FrameOfIdleObjects(benchmark::State& state) {
  tr::Engine engine;
  const int objects = static_cast<int>(state.range(0));
  for (int i = 0; i < objects; ++i) engine.CreateObject("object " + std::to_string(i)).AddComponent<Idle>();
  engine.RunFrame(1.0 / 60);  // creation steps happen once, outside the measurement
  for (auto _ : state) engine.RunFrame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_FrameOfIdleObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
