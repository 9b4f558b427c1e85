#include "platform/render/RenderSystem.h"

#include <epoxy/gl.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/assets/Bitmap.h"
#include "platform/assets/PngFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/ResidentPages.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/GlFrameTarget.h"
#include "platform/render/GlSceneRenderer.h"
#include "platform/render/GlShadingCounter.h"
#include "platform/render/GlTextureCache.h"
#include "platform/render/GlUiRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ScreenShade.h"
#include "platform/render/StaticGeometry.h"
#include "platform/render/TextCache.h"
#include "platform/ui/UiSystem.h"

namespace rh {

std::unique_ptr<RenderSystem> RenderSystem::open(const WindowSettings& settings) {
  std::string error;
  std::unique_ptr<RenderSystem> r(new RenderSystem());
  r->window_ = Window::open(settings, error);
  if (!r->window_) {
    Log::error("no window: " + error);
    return nullptr;
  }
  r->textures_ = std::make_unique<GlTextureCache>();
  r->text_ = std::make_unique<TextCache>(*r->textures_);
  r->sceneRenderer_ = std::make_unique<GlSceneRenderer>(*r->textures_);
  r->uiRenderer_ = std::make_unique<GlUiRenderer>(*r->textures_, *r->text_);
  r->target_ = std::make_unique<GlFrameTarget>();
  r->view_ = std::make_unique<GlFrameTarget>();
  if (!r->sceneRenderer_->init(error) || !r->uiRenderer_->init(error)) {
    Log::error("the renderer cannot start: " + error);
    return nullptr;
  }
  // What the driver's compiler touched while it loaded and started (see onDraw).
  ResidentPages::release("libLLVM");
  return r;
}

RenderSystem* RenderSystem::of(const World& world) { return world.system<RenderSystem>(); }

// The GL objects go before the context that holds them.
RenderSystem::~RenderSystem() {
  for (void* fence : inFlight_) glDeleteSync(static_cast<GLsync>(fence));
  shading_.reset();
  uiRenderer_.reset();
  sceneRenderer_.reset();
  text_.reset();
  target_.reset();
  view_.reset();
  textures_.reset();
  window_.reset();
}

void RenderSystem::onSceneLoaded(World&, const std::string&) {
  trimCountdown_ = 2;
  sweepNow_ = true;
  scaler_.skipFrames(30);
}

void RenderSystem::onComponentDestroyed(World&, Component& component) {
  if (auto* geometry = dynamic_cast<StaticGeometry*>(&component)) sceneRenderer_->forget(*geometry);
}

void RenderSystem::setRenderScale(float scale) {
  scaler_.setFixed(scale);
  if (scaler_.automatic()) Log::info("render scale: chosen from the frame time");
}

void RenderSystem::onFrameBegin(World&) { frameStart_ = std::chrono::steady_clock::now(); }

void RenderSystem::onDraw(World& world) {
  window_->followKeepAwake(world);
  const Vec2 size = window_->drawableSize();
  const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
  scene_.gather(world);
  // The scene before goes from the GPU before the new one's geometry arrives.
  if (sweepNow_) {
    sceneRenderer_->sweep(scene_);
    sweepNow_ = false;
  }
  // While a scene is built a step a frame its scenery goes to the GPU a few
  // milliseconds a frame, under the loading page, instead of all in its first frame.
  const bool loading = world.isLoading();
  if (loading) {
    ahead_.clear();
    for (StaticGeometry* g : world.componentsOfType<StaticGeometry>())
      if (g->gameObject().isSuspended() && !g->isDestroyed()) ahead_.push_back(g);
    sceneRenderer_->uploadAhead(ahead_, kUploadAheadSeconds);
    gatherIncoming(world);
  }
  // On a screen the frame goes straight into the window: a copy from a
  // buffer of its own would have to wait for the whole frame to be drawn
  // before the driver could start on it.
  const bool direct = window_->isOnScreen() && !keepFrames_;
  // There the driver also finishes each frame before it is shown, so a smaller
  // view only waits a second time to be stretched: it gains no frames and its
  // buffer is memory for nothing (ten megabytes more at the peak, reallocated
  // at every step). The choice from the frame time is for frames off screen.
  const bool fullView = direct && scaler_.automatic();
  size_t unprepared = 0;
  size_t taken = 0;  // pieces of scenery taken to the GPU this frame
  const unsigned frameBuffer = direct ? 0 : (target_->begin(width, height) ? target_->framebuffer() : 0);
  if (direct || frameBuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glViewport(0, 0, width, height);
    const float scale = fullView ? 1.f : scaler_.scale();
    const int viewWidth = std::max(1, static_cast<int>(std::lround(size.x * scale)));
    const int viewHeight = std::max(1, static_cast<int>(std::lround(size.y * scale)));
    std::vector<UiDrawItem> interface = UiSystem::drawList(world, size);
    if (shading_) shading_->begin();
    sceneRenderer_->handOffEvery(direct ? kHandOffTriangles : 0);
    const ScreenShade shade = ScreenShade::takeFrom(interface, size);
    if (scene_.cameras().empty()) {
      glClearColor(shade.add.r, shade.add.g, shade.add.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (scale < 1.f && view_->begin(viewWidth, viewHeight)) {
      sceneRenderer_->draw(scene_, Vec2(static_cast<float>(viewWidth), static_cast<float>(viewHeight)), shade);
      taken = sceneRenderer_->stats().uploaded;
      view_->copyTo(frameBuffer, width, height, true);
      glViewport(0, 0, width, height);
    } else {
      sceneRenderer_->draw(scene_, size, shade);
      taken = sceneRenderer_->stats().uploaded;
    }
    if (shading_) shading_->end();
    // The interface's few draws are handed over while the view is drawn.
    if (direct) glFlush();
    // The new scene's programs and states are met now, a few a frame, not
    // all in its first frame; the interface then draws over.
    if (loading) {
      const auto until = std::chrono::steady_clock::now() +
                         std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(kPrepareSeconds));
      unprepared = sceneRenderer_->prepare(incoming_, kPrepareSeconds);
      // The interface's kinds of picture once the scene's are met, in the time left.
      if (unprepared == 0) unprepared = uiRenderer_->prepare(until);
    }
    uiRenderer_->draw(interface, size, shade);
    // Copying the frame to a window nobody sees would make the driver finish
    // every frame before the next one starts; screenshots read the frame
    // buffer either way.
    if (!direct && window_->isOnScreen()) target_->present();
  }
  // What the draw did not need yet goes a few milliseconds a frame: a line's
  // first frame took its 1,900 pieces, most of them out of sight. The arrays
  // they let go of are handed back at once.
  if (taken + sceneRenderer_->uploadNewGeometry(scene_, kUploadSeconds) > 0) {
    malloc_trim(0);
    scaler_.skipFrames(30);
  }
  readyForScene_ = !loading || (unprepared == 0 && std::none_of(ahead_.begin(), ahead_.end(), [this](const StaticGeometry* g) {
                                  return sceneRenderer_->waitsForUpload(*g);
                                }));
  window_->swap();
  throttle();
  if (!fullView && scaler_.addFrame(std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart_).count()))
    Log::info("render scale " + std::to_string(static_cast<int>(std::lround(scaler_.scale() * 100))) + "%");

  for (GlShadingCounter::Counts c; shading_ && shading_->take(c);) {
    ++stats_.countedFrames;
    stats_.fragments += c.fragments;
    stats_.rasterisedTriangles += c.triangles;
    stats_.shadedVertices += c.vertices;
  }
  const SceneDrawStats& s = sceneRenderer_->stats();
  ++stats_.frames;
  stats_.cameras = s.cameras;
  stats_.drawCalls = s.drawCalls + uiRenderer_->drawCalls();
  stats_.triangles = s.triangles;
  stats_.batches = s.batches;
  stats_.culled = s.culled;
  stats_.renderScale = fullView ? 1.f : scaler_.scale();

  text_->endFrame();
  if (stats_.frames % 120 == 0) {
    textures_->sweep();
    sceneRenderer_->sweep(scene_);
  }
  // The heap is kept from shrinking (see Window::open), so the pages that
  // building a scene and uploading it left free are handed back once its
  // first frames are drawn, and now and then after.
  const bool sceneDrawn = trimCountdown_ > 0 && --trimCountdown_ == 0;
  if (sceneDrawn || stats_.frames % 120 == 0) malloc_trim(0);
  // Mesa's software driver compiles its shaders with LLVM, whose loading and
  // start-up touch some 50 MB of its code and tables; a scene's shaders are
  // made under its loading page and its first frames, and after that nothing
  // runs that code but a shader seen for the first time. Its pages go back to
  // the file they came from and are read again when a compile needs them.
  if (sceneDrawn) ResidentPages::release("libLLVM");
  // Events that arrive now are the next frame's input.
  window_->pumpEvents(world, InputSystem::of(world));
}

// What the objects of a scene still being built will draw once it is active:
// those that will be active and enabled then.
void RenderSystem::gatherIncoming(World& world) {
  auto coming = [](const Component& c) {
    return c.gameObject().isSuspended() && !c.isDestroyed() && c.enabled() && c.gameObject().activeInHierarchy();
  };
  incoming_.geometry.clear();
  for (const StaticGeometry* g : ahead_)
    if (coming(*g)) incoming_.geometry.push_back(g);
  // Renderers on inactive objects too: templates, copied and shown once the scene runs.
  incoming_.renderers.clear();
  for (const MeshRenderer* r : world.componentsOfType<MeshRenderer>())
    if (r->mesh && r->sharedMaterial && r->gameObject().isSuspended() && !r->isDestroyed() && r->enabled())
      incoming_.renderers.push_back(r);
  incoming_.lamps = false;
  for (const Light* l : world.componentsOfType<Light>())
    if (l->type != LightType::Directional && l->range > 0 && coming(*l)) incoming_.lamps = true;
  incoming_.settings = nullptr;
  for (const RenderSettings* r : world.componentsOfType<RenderSettings>())
    if (coming(*r)) {
      incoming_.settings = r;
      break;
    }
}

// Without a copy to the window nothing makes the driver finish a frame before
// the next one is handed to it, and each queued frame holds its own copy of
// the binned triangles. Waiting for the frame before the last keeps one frame
// drawing while the next is prepared, and the memory of two.
void RenderSystem::throttle() {
  inFlight_.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
  glFlush();
  while (inFlight_.size() > kFramesInFlight) {
    auto fence = static_cast<GLsync>(inFlight_.front());
    glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
    glDeleteSync(fence);
    inFlight_.erase(inFlight_.begin());
  }
}

void RenderSystem::countShading() {
  if (!shading_) shading_ = std::make_unique<GlShadingCounter>();
}

bool RenderSystem::countsShading() const { return shading_ && shading_->available(); }

void RenderSystem::finishFrame() const { glFinish(); }

std::vector<uint8_t> RenderSystem::readFrame(int& width, int& height) const { return target_->read(width, height); }

bool RenderSystem::saveScreenshot(const std::string& path) const {
  int w = 0, h = 0;
  const std::vector<uint8_t> rgba = readFrame(w, h);
  if (rgba.empty()) {
    Log::error("no frame has been drawn yet, so there is no screenshot for '" + path + "'");
    return false;
  }
  Bitmap image(w, h);
  image.bytes() = rgba;
  if (!writePng(path, image)) {
    Log::error("the screenshot cannot be written to '" + path + "'");
    return false;
  }
  Log::info("screenshot " + std::to_string(w) + "x" + std::to_string(h) + " written to '" + path + "'");
  return true;
}

}  // namespace rh
