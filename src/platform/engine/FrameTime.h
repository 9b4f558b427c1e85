#pragma once
// Frame timing as the game sees it. Scaled values stop while timeScale is 0.
#include <cstdint>

namespace rh {

struct FrameTime {
  static constexpr float kFixedStep = 0.02f;  // physics step, seconds of scaled time
  static constexpr int kMaxStepsPerFrame = 8;  // catch-up cap; the rest is dropped

  float deltaTime = 0;          // scaled frame time
  float unscaledDeltaTime = 0;
  float smoothDeltaTime = 0;    // scaled, smoothed over recent frames
  float timeScale = 1;
  double time = 0;              // scaled seconds since start
  double unscaledTime = 0;
  uint64_t frameCount = 0;
  float fixedDeltaTime = kFixedStep;
  bool inFixedStep = false;
};

}  // namespace rh
