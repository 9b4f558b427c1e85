#include "platform/render/RenderScaler.h"

#include <algorithm>
#include <cmath>

namespace rh {

void RenderScaler::setFixed(float scale) {
  frames_.clear();
  medianBefore_ = 0;
  hold_ = 0;
  automatic_ = !(scale > 0);
  if (!automatic_) scale_ = std::clamp(scale, kMinScale, 1.f);
}

bool RenderScaler::change(float to) {
  to = std::round(std::clamp(to, kMinScale, 1.f) * 100.f) / 100.f;
  if (to == scale_) return false;
  scale_ = to;
  // The frames right after a change still show the old cost.
  skip_ = std::max(skip_, 5);
  return true;
}

bool RenderScaler::addFrame(double seconds) {
  if (!automatic_) return false;
  if (hold_ > 0) --hold_;
  if (skip_ > 0) {
    --skip_;
    return false;
  }
  frames_.push_back(seconds);
  if (static_cast<int>(frames_.size()) < kFramesJudged) return false;
  std::nth_element(frames_.begin(), frames_.begin() + kFramesJudged / 2, frames_.end());
  const double median = frames_[kFramesJudged / 2];
  frames_.clear();

  if (medianBefore_ > 0) {
    const double before = medianBefore_;
    medianBefore_ = 0;
    if (median > before * kWorthKeeping) {
      hold_ = kFramesBeforeRetry;
      return change(scale_ + kStep);
    }
  }
  if (median > kStepDownAbove) {
    if (hold_ > 0 || scale_ <= kMinScale) return false;
    medianBefore_ = median;
    return change(scale_ - kStep);
  }
  if (scale_ < 1.f) {
    // As if the whole frame grew with the pixels: it grows less, so a step
    // taken on this guess is not taken back.
    const float up = std::min(1.f, scale_ + kStep);
    if (median * (up * up) / (scale_ * scale_) < kStepUpBelow) return change(up);
  }
  return false;
}

}  // namespace rh
