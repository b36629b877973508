#include "app/auto_preset.h"

#include "app/frame_times.h"

namespace tr {

void AutoPreset::SceneChanged() {
  seen_ = 0;
  frames_.clear();
}

bool AutoPreset::AddFrame(double ms) {
  if (!watching_ || preset_ == GraphicsPreset::Low) return false;
  if (++seen_ <= kSettleFrames) return false;
  frames_.push_back(ms);
  if (frames_.size() < static_cast<std::size_t>(kMeasuredFrames)) return false;
  measuredMs_ = Median(frames_);
  const bool fits = measuredMs_ <= kBudgetMs;
  frames_.clear();
  if (fits) {
    seen_ = 0;  // keep watching: the scene may grow heavier further on
    return false;
  }
  preset_ = GraphicsPreset::Low;
  return true;
}

}  // namespace tr
