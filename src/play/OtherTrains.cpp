/*
 * Models a locomotive in code and, for each other train of the level, creates a row of waypoint
 * objects and a kinematic body whose mover is given those waypoints. The trains share one mesh,
 * which isn't made at all for a level without other trains. The movers come back in the order of
 * the level's list, so position i in one belongs to position i in the other.
 */
#include "play/OtherTrains.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/level/SceneryMeshes.h"
#include "content/train/TrainMeshes.h"
#include "platform/assets/MeshBuilders.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "train/AIWayPointMovement.h"

namespace {

// The collider in build uses these same figures, so a change here resizes the body and its box
// together. The length runs along z with the origin in the middle, from -8.5 to 8.5.
constexpr float kHalfWidth = 1.45f, kFloor = 1.1f, kHeight = 3.f, kLength = 17.f;
constexpr float kWheelRadius = 0.46f;

// A freight diesel with a cab at each end, in a livery of its own.
rh::MeshData locomotive() {
  const float half = kLength / 2;
  const trainmesh::Livery livery{{1.7f, {0.16f, 0.17f, 0.19f, 1}}, {2.1f, {0.95f, 0.62f, 0.1f, 1}},
                                 {3.5f, {0.22f, 0.33f, 0.52f, 1}}, {10.f, {0.3f, 0.32f, 0.35f, 1}}};
  const rh::Color glass{0.13f, 0.17f, 0.22f, 1};
  rh::MeshData m = trainmesh::body(kHalfWidth, kFloor, kHeight,
                                   {{-half, 0.96f, 0.95f}, {-half + 0.3f, 1, 1}, {half - 0.3f, 1, 1}, {half, 0.96f, 0.95f}},
                                   livery);
  for (float end : {-1.f, 1.f}) {
    rh::MeshData screen = trainmesh::windscreen(kHalfWidth * 0.86f, kFloor + 1.3f, kFloor + 2.3f, half + 0.02f, 0, glass);
    // The screen is made for the +z end, 0.02 beyond the body; a half turn about the vertical
    // carries it to the other end.
    if (end < 0) screen.transform(glm::mat4_cast(rh::quatFromEuler({0, 180, 0})));
    m.append(screen);
  }
  // With a half length of 8.5, the cab windows run from -7 to -5 here and from 5 to 7 on the next
  // line.
  m.append(trainmesh::windows(kHalfWidth, kFloor + 1.1f, kFloor + 1.8f, -half + 1.5f, -half + 3.5f, 1, glass));
  m.append(trainmesh::windows(kHalfWidth, kFloor + 1.1f, kFloor + 1.8f, half - 3.5f, half - 1.5f, 1, glass));
  for (float z : {-5.5f, 5.5f}) {
    scenery::place(m, trainmesh::bogie(kWheelRadius, 2.5f), {0, 0, z});
    // Axles come to z = -6.75, -4.25, 4.25 and 6.75. Their height equals the wheel radius, so the
    // wheels stand on height 0.
    for (float a : {-1.25f, 1.25f}) scenery::place(m, trainmesh::wheelSet(kWheelRadius), {0, kWheelRadius, z + a});
  }
  for (float end : {-1.f, 1.f})
    for (float x : {-0.85f, 0.85f})
      scenery::place(m, trainmesh::headlamp(), {x, kFloor + 0.75f, end * (half + 0.03f)}, end < 0 ? 180.f : 0.f);
  return m;
}

}  // namespace

rh::MeshData OtherTrains::locomotiveMesh() { return locomotive(); }

std::vector<AIWayPointMovement*> OtherTrains::build(rh::World& world, const LevelDefinition& level,
                                                    const LevelMaterials& materials) {
  std::vector<AIWayPointMovement*> movers;
  if (level.otherTrains.empty()) return movers;
  const auto mesh = std::make_shared<const rh::MeshData>(locomotiveMesh());
  int n = 0;
  for (const OtherTrainPlace& t : level.otherTrains) {
    const std::string name = "OtherTrain" + std::to_string(++n);
    rh::GameObject& way = world.createObject(name + "Way");
    // A train whose way runs towards smaller distances gets -1, which reverses both its waypoints
    // and its heading.
    const float direction = t.to > t.from ? 1.f : -1.f;
    const float span = std::abs(t.to - t.from);
    // Rounding up keeps the gaps at or below the spacing: a span of 12 gives ceil(2.4) + 1 = 4
    // points. From 100 to 88 they fall at 100, 96, 92 and 88, both ends included. The minimum of 2
    // keeps the division below from dividing by zero when the span is 0.
    const int points = std::max(2, static_cast<int>(std::ceil(span / kWaypointSpacing)) + 1);
    std::vector<rh::ObjectRef> waypoints;
    for (int i = 0; i < points; ++i) {
      const float at = t.from + direction * span * static_cast<float>(i) / static_cast<float>(points - 1);
      rh::GameObject& p = world.createObject("Waypoint" + std::to_string(i + 1), &way.transform());
      p.transform().setPosition(level.otherTrainPoint(at).position);
      waypoints.emplace_back(&p);
    }
    rh::GameObject& train = world.createObject(name);
    train.setTag(kTag);
    const rh::RailPoint start = level.otherTrainPoint(t.from);
    // The tangent is flipped with the direction, so the train faces the way it will drive.
    train.transform().setPositionAndRotation(start.position, rh::lookRotation(start.tangent * direction, rh::kUp));
    train.addComponent<rh::MeshRenderer>(mesh, materials.painted);
    auto& box = train.addComponent<rh::BoxCollider>();
    box.setSize({kHalfWidth * 2, kHeight, kLength});
    // The centre lies at 1.1 + 1.5 = 2.6, so the box reaches from 1.1 to 4.1 and leaves the space
    // under the floor open.
    box.setCentre({0, kFloor + kHeight / 2, 0});
    // Kinematic, so forces and gravity don't push the train off its way.
    train.addComponent<rh::Rigidbody>().setKinematic(true);
    auto& mover = train.addComponent<AIWayPointMovement>();
    mover._WayPoints = std::move(waypoints);
    mover.mf_Speed = t.speed;
    mover._fWayPointRadius = 1.5f;
    mover.mb_IsOrientToPath = true;
    // The pointer is borrowed: the component belongs to its game object in the world.
    movers.push_back(&mover);
  }
  return movers;
}
