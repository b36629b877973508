#include "app/auto_preset.h"

#include "app/frame_times.h"

namespace tr {

void AutoPreset::SceneChanged() {
  seen_ = 0;
  slowRuns_ = 0;
  frames_.clear();
}

bool AutoPreset::AddFrame(double ms) {
  if (!watching_ || preset_ == GraphicsPreset::Low) return false;
  if (++seen_ <= kSettleFrames) return false;
  frames_.push_back(ms);
  if (frames_.size() < static_cast<std::size_t>(kMeasuredFrames)) return false;
  // Runs follow each other for as long as the scene lasts: it may grow heavier further on.
  measuredMs_ = Median(frames_);
  frames_.clear();
  slowRuns_ = measuredMs_ <= kBudgetMs ? 0 : slowRuns_ + 1;
  if (slowRuns_ < kSlowRunsForLow) return false;
  preset_ = GraphicsPreset::Low;
  return true;
}

}  // namespace tr
