#pragma once
// Keeps a level's land and scenery built around the camera: areas that come
// within `radius` are built on a worker thread (a few at a time, at low
// priority) and put into the scene a few dozen pieces a frame, so no frame
// takes the whole upload of an area; areas left farther behind than a little past `radius` are
// let go of. The areas are in this object's own space: moved, it keeps those
// still in reach. A level's memory then goes with what is around the camera,
// not with the length of its line. Nothing the rules see is in these areas.
#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "content/level/LevelScenery.h"
#include "content/level/MeshBins.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class SceneryStreamer : public rh::Component {
  RH_COMPONENT(SceneryStreamer)
 public:
  SceneryStreamer() = default;
  // A copy builds nothing until it is given its own scenery.
  SceneryStreamer(const SceneryStreamer& o)
      : rh::Component(o), radius(o.radius), piecesPerFrame(o.piecesPerFrame), followCamera(o.followCamera) {}
  ~SceneryStreamer() override;

  static constexpr float kKeepBeyond = 128.f;  // metres past the reach an area stays built

  std::shared_ptr<const LevelScenery> scenery;
  float radius = 1600.f;
  // Pieces of static geometry put into the scene a frame while the camera
  // moves on: each goes to the GPU in the frame it arrives (about 10 us of
  // the main thread's time a piece on llvmpipe, and its first draws).
  size_t piecesPerFrame = 60;
  // Off, only what buildNow made is there: a run that draws nothing needs no land ahead.
  bool followCamera = true;

  // Builds and puts in the scene at once every area near any of `around`:
  // what the first frame shows. Returns the pieces of static geometry made.
  size_t buildNow(const std::vector<rh::Vec3>& around);
  // The same in two halves: the areas near any of `around` (in the scenery's
  // own frame) and their meshes, which touch nothing of the world (a loading page's frames go on while
  // they are made elsewhere), then putting them in the scene.
  static std::set<MeshBins::Area> areasAround(const LevelScenery& scenery, float radius, const std::vector<rh::Vec3>& around);
  static MeshBins make(const LevelScenery& scenery, const std::set<MeshBins::Area>& areas);
  size_t put(MeshBins& bins, const std::set<MeshBins::Area>& areas);

  void onUpdate() override;
  void onDestroy() override;

  // What is in the scene now, and what is being made.
  size_t areasBuilt() const { return built_.size(); }
  bool busy() const { return job_.valid() || !readyAreas_.empty(); }
  size_t trianglesBuilt() const { return triangles_; }
  // Pieces put into the scene and areas let go of since the start, for measuring what streaming costs a frame.
  size_t piecesPlaced() const { return placed_; }
  size_t areasLetGo() const { return letGo_; }

 private:
  static constexpr int kAreasPerJob = 4;
  void start(const std::vector<MeshBins::Area>& areas);
  // Puts up to `most` of the area's pieces into the scene under the area's object (made on its first piece).
  size_t place(MeshBins& bins, MeshBins::Area area, size_t most = static_cast<size_t>(-1));
  void stopWork();
  // The camera in this object's space (it may be moved, never turned).
  rh::Vec3 localEye(const rh::Vec3& eye) const;

  std::map<MeshBins::Area, rh::ObjectRef> built_;
  std::vector<MeshBins::Area> making_;             // the areas the worker is building
  std::future<MeshBins> job_;
  std::shared_ptr<std::atomic<bool>> cancel_;
  MeshBins ready_;                                 // built, waiting for their frame
  std::vector<MeshBins::Area> readyAreas_;
  size_t triangles_ = 0;
  size_t placed_ = 0, letGo_ = 0;
  int framesSinceLook_ = 0;
};
