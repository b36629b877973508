#pragma once
// The "auto" preset: High wherever High keeps up with the display, Low elsewhere.
//
// A graphics chip takes High at once. A processor-drawn picture (llvmpipe and the like)
// starts on High too and is watched: once a scene has settled, the medians of its runs of
// frames are held against the frame budget, and a scene where two runs in a row do not
// fit moves the game to Low. One slow run is not enough: a processor shared with other
// work has slow seconds that say nothing of the game. Low is kept for the rest of the
// run, so the picture never flickers between the two; a preset named in settings.ini is
// never second-guessed.

#include <cstddef>
#include <vector>

#include "platform/render/gl_renderer.h"

namespace tr {

class AutoPreset {
 public:
  static constexpr double kBudgetMs = 1000.0 / 60.0;
  static constexpr int kSettleFrames = 30;    // shaders, meshes and textures made on first sight
  static constexpr int kMeasuredFrames = 90;  // a run: a second and a half of frames
  static constexpr int kSlowRunsForLow = 2;    // in a row

  explicit AutoPreset(bool softwareRenderer) : watching_(softwareRenderer) {}

  GraphicsPreset preset() const { return preset_; }
  // The median of the last frames measured, in milliseconds (0 before any).
  double measuredMs() const { return measuredMs_; }
  // A new scene is measured afresh: a light menu says nothing of a course.
  void SceneChanged();
  // One frame's cost in milliseconds, without any wait for the display. True when the
  // preset has just changed.
  bool AddFrame(double ms);

 private:
  bool watching_;
  GraphicsPreset preset_ = GraphicsPreset::High;
  int seen_ = 0;
  int slowRuns_ = 0;
  double measuredMs_ = 0.0;
  std::vector<double> frames_;
};

}  // namespace tr
