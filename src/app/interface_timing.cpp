/*
 * Takes the layer's place as the engine's interface host to time its passes, and times the drawing
 * separately. A frame's passes must end before AfterDrawing, which adds passSeconds_ to the
 * drawing for one whole sample.
 */
#include "app/interface_timing.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <string_view>

namespace tr {

bool InterfaceTimingAsked() {
  const char* asked = std::getenv("TRAILRIDER_TIME_INTERFACE");
  return asked && std::string_view(asked) == "1";
}

InterfaceTiming::InterfaceTiming(Engine& engine, ImmediateGuiHost& layer) : engine_(engine), layer_(layer) {
  engine_.SetImmediateGuiHost(this);
}

// The layer must still be alive here, since the engine gets it back as host.
InterfaceTiming::~InterfaceTiming() { engine_.SetImmediateGuiHost(&layer_); }

void InterfaceTiming::BeginPass() {
  passStart_ = Clock::now();
  layer_.BeginPass();
}

void InterfaceTiming::EndPass() {
  layer_.EndPass();
  passSeconds_ = std::chrono::duration<double>(Clock::now() - passStart_).count();
}

void InterfaceTiming::BeforeDrawing() {
  glFinish();  // the scene's drawing is done: what follows is the interface's
  drawStart_ = Clock::now();
}

void InterfaceTiming::AfterDrawing(bool keep) {
  // GL calls may only queue work, so the clock is read after waiting for it to finish.
  glFinish();
  const double drawing = std::chrono::duration<double>(Clock::now() - drawStart_).count();
  if (!keep) return;
  drawing_.Add(drawing);
  whole_.Add(passSeconds_ + drawing);
}

void InterfaceTiming::AddTo(nlohmann::json& line) const {
  line["interface_ms_median"] = whole_.MedianMs();
  line["interface_ms_p99"] = whole_.PercentileMs(99.0);
  line["interface_draw_ms_median"] = drawing_.MedianMs();
}

}  // namespace tr
