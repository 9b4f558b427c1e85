#pragma once
// The renderer in the frame: in the draw phase it draws every camera of the
// world, then the interface on top, shows the frame, and hands the window's
// events to the input module for the next frame.
//
// A headless run has no RenderSystem at all: nothing is opened or drawn, and
// the components (cameras, renderers, lights) are plain data there.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/System.h"
#include "platform/render/GlSceneRenderer.h"
#include "platform/render/RenderScaler.h"
#include "platform/render/RenderScene.h"
#include "platform/render/Window.h"

namespace rh {

class GlFrameTarget;
class GlShadingCounter;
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
  float renderScale = 1;  // the 3D view's resolution against the window's
  // Summed over the frames counted since countShading was switched on (see GlShadingCounter).
  uint64_t countedFrames = 0;
  uint64_t fragments = 0;  // pixel shader runs in the 3D view
  uint64_t rasterisedTriangles = 0;
  uint64_t shadedVertices = 0;  // vertex shader runs in the 3D view
};

class RenderSystem final : public System {
 public:
  // Opens the window and the renderer. Null, with an error line giving the
  // reason, when there is no display or no OpenGL 3.3 core context.
  static std::unique_ptr<RenderSystem> open(const WindowSettings& settings);
  static RenderSystem* of(const World& world);
  ~RenderSystem() override;

  const char* systemName() const override { return "render"; }
  void onFrameBegin(World& world) override;
  void onDraw(World& world) override;
  void onSceneLoaded(World& world, const std::string& name) override;
  // A loaded scene is ready once its scenery is on the GPU and every program
  // and state it draws with has been drawn once.
  bool readyForLoadedScene(World&) override { return readyForScene_; }
  // Static geometry's GPU copy goes with it at once: a scene's is freed before
  // the next scene is built, not beside it.
  void onComponentDestroyed(World& world, Component& component) override;

  // The 3D view is drawn at this fraction of the window's resolution (0.5 to
  // 1) and stretched to fill it; the interface stays at full resolution.
  // 0 chooses the scale from the measured frame time. 1 unless set.
  void setRenderScale(float scale);
  float renderScale() const { return scaler_.scale(); }
  // Frames on a screen are drawn straight into the window, and are gone once
  // shown. Kept, each frame is drawn into a buffer of its own first, so the
  // last one can be read back (screenshots); off screen they always are.
  void keepFrames(bool keep) { keepFrames_ = keep; }

  // Writes the last drawn frame as a PNG. False (and an error line) before
  // the first frame or when the file cannot be written.
  bool saveScreenshot(const std::string& path) const;
  // The last drawn frame, RGBA, top row first; empty before the first frame.
  std::vector<uint8_t> readFrame(int& width, int& height) const;

  // Counts the 3D view's fragments and rasterised triangles into the stats
  // (benchmarks), where the driver can.
  void countShading();
  bool countsShading() const;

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
  // What a loading frame may spend taking the next scene's scenery to the GPU.
  static constexpr double kUploadAheadSeconds = 0.01;
  static constexpr double kPrepareSeconds = 0.008;
  // A frame drawn straight into a window goes to the driver in parts of
  // about this many triangles (see GlSceneRenderer::handOffEvery): a
  // level's view is eight or ten of them.
  static constexpr size_t kHandOffTriangles = 10000;
  // What any frame may spend taking new scenery it does not draw yet to the GPU.
  static constexpr double kUploadSeconds = 0.002;
  void throttle();
  void gatherIncoming(World& world);

  std::unique_ptr<Window> window_;
  std::unique_ptr<GlTextureCache> textures_;
  std::unique_ptr<TextCache> text_;
  std::unique_ptr<GlSceneRenderer> sceneRenderer_;
  std::unique_ptr<GlUiRenderer> uiRenderer_;
  std::unique_ptr<GlShadingCounter> shading_;  // while benchmarks count
  std::unique_ptr<GlFrameTarget> target_;  // the frame, when it is kept or off screen
  std::unique_ptr<GlFrameTarget> view_;    // the 3D view, when it is drawn smaller
  RenderScene scene_;
  std::vector<StaticGeometry*> ahead_;  // pieces of a scene being built, not yet on the GPU
  GlSceneRenderer::Incoming incoming_;  // what a scene being built will draw, gathered each loading frame
  bool readyForScene_ = true;           // as the last loading frame left it
  RenderScaler scaler_;
  bool keepFrames_ = false;
  std::chrono::steady_clock::time_point frameStart_{};
  RenderStats stats_;
  std::vector<void*> inFlight_;  // GL fences of the frames still drawing, oldest first
  int trimCountdown_ = 0;        // frames until the free heap is handed back
  bool sweepNow_ = false;        // a scene was loaded: free what the last one left on the GPU
};

}  // namespace rh
