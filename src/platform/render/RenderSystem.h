#pragma once
// The renderer in the frame: in the draw phase it draws every camera of the
// world, then the interface on top, shows the frame, and hands the window's
// events to the input module for the next frame.
//
// A headless run has no RenderSystem at all: nothing is opened or drawn, and
// the components (cameras, renderers, lights) are plain data there.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/System.h"
#include "platform/render/RenderScene.h"
#include "platform/render/Window.h"

namespace rh {

class GlFrameTarget;
class GlSceneRenderer;
class GlTextureCache;
class GlUiRenderer;
class TextCache;

struct RenderStats {
  uint64_t frames = 0;
  size_t cameras = 0;
  size_t drawCalls = 0;  // 3D and interface
  size_t triangles = 0;
  size_t batches = 0;    // static batches drawn
  size_t culled = 0;
};

class RenderSystem final : public System {
 public:
  // Opens the window and the renderer. Null, with an error line giving the
  // reason, when there is no display or no OpenGL 3.3 core context.
  static std::unique_ptr<RenderSystem> open(const WindowSettings& settings);
  static RenderSystem* of(const World& world);
  ~RenderSystem() override;

  const char* systemName() const override { return "render"; }
  void onDraw(World& world) override;
  void onSceneLoaded(World& world, const std::string& name) override;
  // Static geometry's GPU copy goes with it at once: a scene's is freed before
  // the next scene is built, not beside it.
  void onComponentDestroyed(World& world, Component& component) override;

  // Writes the last drawn frame as a PNG. False (and an error line) before
  // the first frame or when the file cannot be written.
  bool saveScreenshot(const std::string& path) const;
  // The last drawn frame, RGBA, top row first; empty before the first frame.
  std::vector<uint8_t> readFrame(int& width, int& height) const;

  // Blocks until the GPU has finished every frame handed to it (benchmarks).
  void finishFrame() const;

  Vec2 screenSize() const { return window_->drawableSize(); }
  Window& window() { return *window_; }
  RenderScene& scene() { return scene_; }
  const RenderStats& stats() const { return stats_; }

 private:
  RenderSystem() = default;
  // Frames handed to the driver and not yet drawn, at most.
  static constexpr size_t kFramesInFlight = 1;
  void throttle();

  std::unique_ptr<Window> window_;
  std::unique_ptr<GlTextureCache> textures_;
  std::unique_ptr<TextCache> text_;
  std::unique_ptr<GlSceneRenderer> sceneRenderer_;
  std::unique_ptr<GlUiRenderer> uiRenderer_;
  std::unique_ptr<GlFrameTarget> target_;
  RenderScene scene_;
  RenderStats stats_;
  std::vector<void*> inFlight_;  // GL fences of the frames still drawing, oldest first
  int trimCountdown_ = 0;        // frames until the free heap is handed back
  bool sweepNow_ = false;        // a scene was loaded: free what the last one left on the GPU
};

}  // namespace rh
