/*
 * Creates the objects that wait at a level's road and crowd crossings and returns handles to them,
 * grouped by crossing in the level's order. One noise generator, seeded from the level, runs
 * through both loops, so an extra draw shifts the results of the draws after it. A route is first
 * worked out as points along the road or path, then handed to a WaypointMover on the car or
 * walker. Nothing sets off here, as the movers are created with playOnStart off.
 */
#include "play/CrossingTraffic.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "content/Noise.h"
#include "content/level/SceneryMeshes.h"
#include "content/level/TrackSideBuilder.h"
#include "content/people/PassengerMeshes.h"
#include "content/traffic/CarMeshes.h"
#include "platform/anim/CharacterAnimator.h"
#include "platform/anim/RigBatch.h"
#include "platform/anim/WaypointMover.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"

using rh::GameObject;
using rh::Vec3;

namespace {

// Degrees about the vertical axis, 0 along +z and 90 along +x, which is why x comes first in the
// atan2.
float headingOf(const Vec3& d) { return glm::degrees(std::atan2(d.x, d.z)); }

// One mesh for each body in each paint, shared by every car that looks alike
// (moving copies of one mesh in one material are drawn together).
class CarLooks {
 public:
  std::shared_ptr<const rh::MeshData> get(carmesh::Body body, size_t paint) {
    // The map slot starts out empty, so the mesh is made at the first request for a body and paint
    // and shared after that.
    auto& m = meshes_[{body, paint}];
    if (!m) m = std::make_shared<const rh::MeshData>(carmesh::car(body, carmesh::paints()[paint]));
    return m;
  }

 private:
  std::map<std::pair<carmesh::Body, size_t>, std::shared_ptr<const rh::MeshData>> meshes_;
};

}  // namespace

CrossingTraffic::Built CrossingTraffic::build(rh::World& world, const LevelDefinition& level, const TrackSideBuilder& side,
                                              const LevelMaterials& materials) {
  Built built;
  // From the file's name, not its path: the same level moves the same wherever the game is installed.
  rh::Noise noise(level.nameSeed() ^ level.scenery.seed);
  CarLooks looks;
  const auto arm = std::make_shared<const rh::MeshData>(scenery::barrierArm(kArmLength));
  GameObject* barriers = nullptr;

  for (size_t n = 0; n < level.crossings.size(); ++n) {
    const CrossingPlace& c = level.crossings[n];
    const std::string num = std::to_string(n + 1);
    Road road;
    road.root = &world.createObject("RoadTraffic" + num);
    if (c.barriers) {
      if (!barriers) barriers = &world.createObject("Barriers");
      for (float s : {1.f, -1.f}) {
        const TrackSideBuilder::Spot post = side.barrierPost(c, s);
        GameObject& a = world.createObject("BarrierArm" + num + (s > 0 ? "_1" : "_2"), &barriers->transform());
        a.transform().setPositionAndRotation(post.position + Vec3(0, 1.0f, 0), rh::quatFromEuler({kArmOpen, post.heading, 0}));
        a.addComponent<rh::MeshRenderer>(arm, materials.painted);
        road.arms.emplace_back(&a);
      }
    }
    // Cars on both sides, each keeping to its own lane: the ones out to the
    // line's right drive left, in the lane ahead of the middle of the road.
    for (int i = 0; i < c.cars; ++i) {
      // Cars alternate between the sides and fill both queues from the front: i = 0, 1, 2, 3 gives
      // out = 1, -1, 1, -1 and place = 0, 0, 1, 1.
      const float out = i % 2 ? -1.f : 1.f;
      const int place = i / 2;
      const float lane = -out * kLane;
      const auto body = carmesh::kBodies[static_cast<size_t>(noise.unit() * 3) % 3];
      const size_t paint = static_cast<size_t>(noise.unit() * static_cast<float>(carmesh::paints().size())) %
                           carmesh::paints().size();
      // Each waits a car and a gap behind the one in front, and starts the
      // same way further back, so none catches up with another.
      float stop = kStopLine;
      // Cars in front count as 4.9 long whatever their body: place 1 gives 7.5 + 4.9 + 1.6 = 14,
      // place 2 gives 20.5. Half of this car's own length comes on top.
      for (int k = 0; k < place; ++k) stop += 4.9f + kQueueGap;
      stop += carmesh::length(body) / 2;
      const float start = CrossingPlace::carRoad(2 * place + 2) - 8.f;
      std::vector<Vec3> points;
      // The 0.1 margin keeps a step from landing almost on the stop point, which follows as the
      // exact last one.
      for (float s = start; s > stop + 0.1f; s -= 6.f) points.push_back(side.roadPoint(c, out * s, lane));
      points.push_back(side.roadPoint(c, out * stop, lane));
      GameObject& car = world.createObject("Car" + num + "_" + std::to_string(i + 1), &road.root->transform());
      // A start no farther out than the stop leaves a single point and no direction to read, so a
      // fixed one along x stands in.
      const Vec3 toward = points.size() > 1 ? points[1] - points[0] : -out * Vec3(1, 0, 0);
      car.transform().setPositionAndRotation(points.front(), rh::quatFromEuler({0, headingOf(toward), 0}));
      car.addComponent<rh::MeshRenderer>(looks.get(body, paint), materials.painted);
      auto& mover = car.addComponent<rh::WaypointMover>();
      mover.points = std::move(points);
      mover.speed = 8.f + 3.f * noise.unit();
      mover.turnSpeed = 90;
      mover.atEnd = rh::WaypointMover::AtEnd::Stop;
      mover.playOnStart = false;
      road.cars.emplace_back(&mover);
      ++built.cars;
    }
    built.roads.push_back(std::move(road));
  }

  for (size_t n = 0; n < level.crowdCrossings.size(); ++n) {
    const CrowdCrossingPlace& c = level.crowdCrossings[n];
    Crowd crowd;
    crowd.root = &world.createObject("CrowdCrossing" + std::to_string(n + 1));
    crowd.root->addComponent<rh::MeshRenderer>(nullptr, materials.painted);
    auto& batch = crowd.root->addComponent<rh::RigBatch>();
    const float from = c.from == TrackSide::Left ? -1.f : 1.f;
    // On the path (the spot's height is the path's), spread out a little.
    auto onPath = [&](float out, float along) {
      const TrackSideBuilder::Spot at = side.beside(c.at + along, out);
      Vec3 p = at.position;
      const float away = std::abs(out);
      // Beyond 3 out the path falls by 0.05 plus 0.12 per unit, but stays 0.06 above the ground.
      // At 8 out the drop is 0.05 + 0.12 * 5 = 0.65.
      if (away > 3.f) p.y = std::max(p.y - 0.05f - 0.12f * (away - 3.f), side.groundHeight(p) + 0.06f);
      return p;
    };
    for (int i = 0; i < c.people; ++i) {
      // Bigger crowds spread wider: 8 people give a factor of 3, about 1.65 either way; from 20
      // people on it stays at 6, about 3.3 either way.
      const float spread = 1.1f * (noise.unit() - 0.5f) * std::min(6.f, 1.f + static_cast<float>(c.people) / 4.f);
      const float startOut = from * (8.f + 9.f * noise.unit());
      const float endOut = -from * (9.f + 10.f * noise.unit());
      // The crowd narrows to 0.4 of its spread while it crosses the line and fans out to 1.3 of it
      // at the far end.
      std::vector<Vec3> points{onPath(startOut, spread), onPath(from * 3.f, spread * 0.4f),
                               onPath(-from * 3.f, spread * 0.4f), onPath(endOut, spread * 1.3f)};
      const PassengerMeshes::Look look = PassengerMeshes::random(noise.nextBits());
      auto rig = std::make_shared<rh::BipedRig>(PassengerMeshes::rig(look));
      // Built against the rig, so this has to come before the rig is moved into the figure.
      auto skin = std::make_shared<rh::SkinnedMesh>(PassengerMeshes::build(look, *rig));
      GameObject& o = world.createObject("Walker" + std::to_string(i + 1), &crowd.root->transform());
      o.transform().setPositionAndRotation(points.front(), rh::quatFromEuler({0, headingOf(points[1] - points[0]), 0}));
      auto& figure = o.addComponent<rh::CharacterAnimator>();
      figure.rig = std::move(rig);
      figure.skin = std::move(skin);
      figure.idleSeed = 100 * noise.unit();
      figure.batch = &batch;
      auto& mover = o.addComponent<rh::WaypointMover>();
      mover.points = std::move(points);
      mover.speed = 1.2f + 0.5f * noise.unit();
      mover.turnSpeed = 240;
      mover.atEnd = rh::WaypointMover::AtEnd::Stop;
      mover.playOnStart = false;
      crowd.people.emplace_back(&o);
      ++built.people;
    }
    built.crowds.push_back(std::move(crowd));
  }
  return built;
}
