#pragma once
// The interface's share of a window frame, for the benchmark line: its passes (the
// scenes' texts, buttons and images and the components' immediate-mode drawing, built on
// the CPU inside the engine's frame) and its drawing, with the GL work finished before
// and after that drawing so the figure is the interface's alone. Finishing the GL work
// stalls the pipeline, so a run that times the interface is not one whose frame times
// stand for the game's: it is asked for on its own (TRAILRIDER_TIME_INTERFACE=1).

#include <chrono>

#include <nlohmann/json.hpp>

#include "app/frame_times.h"
#include "platform/core/engine.h"

namespace tr {

// True when the environment asks a benchmark run to time the interface.
bool InterfaceTimingAsked();

class InterfaceTiming final : public ImmediateGuiHost {
 public:
  // Stands between the engine and the interface layer's passes until destroyed.
  InterfaceTiming(Engine& engine, ImmediateGuiHost& layer);
  ~InterfaceTiming() override;
  InterfaceTiming(const InterfaceTiming&) = delete;
  InterfaceTiming& operator=(const InterfaceTiming&) = delete;

  void BeginPass() override;
  void EndPass() override;

  // Around the interface's drawing; `keep` false for a frame the figures leave out.
  void BeforeDrawing();
  void AfterDrawing(bool keep);

  // interface_ms_median and _p99 (passes and drawing), interface_draw_ms_median.
  void AddTo(nlohmann::json& line) const;

 private:
  using Clock = std::chrono::steady_clock;
  Engine& engine_;
  ImmediateGuiHost& layer_;
  Clock::time_point passStart_, drawStart_;
  double passSeconds_ = 0;
  FrameTimes whole_, drawing_;
};

}  // namespace tr
