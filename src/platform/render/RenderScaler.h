#pragma once
// Picks the resolution of the 3D view from how long frames take: on a slow
// machine (a software rasteriser on two cores) the view is drawn smaller and
// stretched to the window, so the game keeps 60 frames a second; where frames
// are quick it stays at full size. The interface is never scaled.
//
// Frames are judged by their median over a short run, so one slow frame (a
// new scene, a shader built) moves nothing. A step up is taken only when the
// frame it predicts is well inside the budget, so the scale does not swing;
// a step down that did not make frames quicker (the time goes elsewhere, and
// stretching the view costs a little too) is taken back, and not tried again
// for a while.
#include <vector>

namespace rh {

class RenderScaler {
 public:
  static constexpr float kMinScale = 0.5f;
  static constexpr float kStep = 0.1f;
  // A frame 60 times a second, with room for the slower ones.
  static constexpr double kStepDownAbove = 0.014;
  static constexpr double kStepUpBelow = 0.011;
  // A step down must take this much off the median frame to be kept.
  static constexpr double kWorthKeeping = 0.92;
  static constexpr int kFramesJudged = 30;
  static constexpr int kFramesBeforeRetry = 1800;

  // A fixed scale (clamped to kMinScale..1), or 0 to choose it.
  void setFixed(float scale);
  bool automatic() const { return automatic_; }
  float scale() const { return scale_; }

  // The busy time of one frame: from its start to its picture being done,
  // without any rest the loop takes. Returns true when the scale changed.
  bool addFrame(double seconds);
  // Frames that are not typical (a scene being built and uploaded) are left out.
  void skipFrames(int count) { skip_ = count > skip_ ? count : skip_; }

 private:
  bool change(float to);

  bool automatic_ = false;
  float scale_ = 1.f;
  int skip_ = 0;
  int hold_ = 0;                // frames left before a step down is tried again
  double medianBefore_ = 0;     // the median frame before the last step down; 0 once judged
  std::vector<double> frames_;
};

}  // namespace rh
