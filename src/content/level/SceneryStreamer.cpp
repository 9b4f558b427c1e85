#include "content/level/SceneryStreamer.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"

namespace {

std::string areaName(MeshBins::Area a) { return "Area_" + std::to_string(a.x) + "_" + std::to_string(a.z); }

bool contains(const std::vector<MeshBins::Area>& areas, MeshBins::Area a) {
  return std::find(areas.begin(), areas.end(), a) != areas.end();
}

}  // namespace

SceneryStreamer::~SceneryStreamer() { stopWork(); }

void SceneryStreamer::onDestroy() { stopWork(); }

void SceneryStreamer::stopWork() {
  if (cancel_) *cancel_ = true;
  if (job_.valid()) job_.wait();
  job_ = {};
  making_.clear();
}

rh::Vec3 SceneryStreamer::localEye(const rh::Vec3& eye) const { return eye - transform().position(); }

size_t SceneryStreamer::place(MeshBins& bins, MeshBins::Area area, size_t most) {
  const size_t triangles = bins.triangleCount();
  rh::ObjectRef& root = built_[area];
  if (!root.get()) root = &world().createObject(areaName(area), &transform());
  const size_t pieces = bins.emit(world(), &root.get()->transform(), "Static", area, most);
  triangles_ += triangles - bins.triangleCount();
  placed_ += pieces;
  return pieces;
}

std::set<MeshBins::Area> SceneryStreamer::areasAround(const LevelScenery& scenery, float radius,
                                                      const std::vector<rh::Vec3>& around) {
  std::set<MeshBins::Area> out;
  for (const rh::Vec3& at : around)
    for (MeshBins::Area a : scenery.areasNear(at, radius)) out.insert(a);
  return out;
}

MeshBins SceneryStreamer::make(const LevelScenery& scenery, const std::set<MeshBins::Area>& areas) {
  if (areas.empty()) return {};
  return scenery.build([&areas](MeshBins::Area a) { return areas.count(a) > 0; }, 0);
}

size_t SceneryStreamer::put(MeshBins& bins, const std::set<MeshBins::Area>& areas) {
  size_t pieces = 0;
  for (MeshBins::Area a : areas)
    if (!built_.count(a)) pieces += place(bins, a);
  return pieces;
}

size_t SceneryStreamer::buildNow(const std::vector<rh::Vec3>& around) {
  if (!scenery) return 0;
  std::vector<rh::Vec3> local;
  for (const rh::Vec3& at : around) local.push_back(localEye(at));
  std::set<MeshBins::Area> wanted = areasAround(*scenery, radius, local);
  std::erase_if(wanted, [this](MeshBins::Area a) { return built_.count(a) > 0; });
  MeshBins bins = make(*scenery, wanted);
  return put(bins, wanted);
}

void SceneryStreamer::start(const std::vector<MeshBins::Area>& areas) {
  making_ = areas;
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  job_ = std::async(std::launch::async, [scenery = scenery, areas, cancel = cancel_] {
    // Below the frame's own threads: a frame never waits for the land ahead.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
    return scenery->build([&areas](MeshBins::Area a) { return contains(areas, a); }, 1, cancel.get());
  });
}

void SceneryStreamer::onUpdate() {
  if (!scenery || !followCamera) return;
  const rh::Camera* camera = rh::Camera::main();
  if (!camera) return;
  const rh::Vec3 eye = localEye(camera->transform().position());

  // A few pieces of the nearest built area a frame go into the scene.
  if (!readyAreas_.empty()) {
    if (place(ready_, readyAreas_.back(), piecesPerFrame) < piecesPerFrame) readyAreas_.pop_back();
  } else if (job_.valid() && job_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    ready_ = job_.get();
    readyAreas_ = making_;
    std::reverse(readyAreas_.begin(), readyAreas_.end());  // nearest first, off the back
    making_.clear();
  }

  // Far behind: let go. A little past the reach an area is out of sight for
  // good; kept to a whole area's width past it, a drive held half as much
  // land again as its start.
  const float keep = radius + kKeepBeyond;
  for (auto it = built_.begin(); it != built_.end();) {
    if (LevelScenery::distance(eye, it->first) > keep && !contains(readyAreas_, it->first)) {
      if (rh::GameObject* o = it->second.get()) world().destroy(*o);
      it = built_.erase(it);
      ++letGo_;
    } else {
      ++it;
    }
  }

  if (job_.valid() || !readyAreas_.empty()) return;
  // A look around costs a search of the line for each area in reach: a few times a second is enough.
  if (++framesSinceLook_ < 8) return;
  framesSinceLook_ = 0;
  std::vector<MeshBins::Area> next;
  for (MeshBins::Area a : scenery->areasNear(eye, radius)) {
    if (built_.count(a)) continue;
    next.push_back(a);
    if (next.size() == kAreasPerJob) break;
  }
  if (!next.empty()) start(next);
}
