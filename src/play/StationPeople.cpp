#include "play/StationPeople.h"

#include <memory>
#include <string>

#include "content/level/StationProps.h"
#include "content/people/PassengerMeshes.h"
#include "platform/anim/CharacterAnimator.h"
#include "platform/anim/RigBatch.h"
#include "platform/anim/WaypointMover.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "play/LevelManager.h"
#include "play/TrainSidePoint.h"

using rh::GameObject;
using rh::Vec3;

namespace {

// The platform's walking strip, metres out from the track's middle.
constexpr float kPlatformNear = 3.6f, kPlatformFar = 6.4f;
constexpr float kPlatformTop = 0.95f;

struct Place {
  Vec3 position;
  float heading;  // degrees, the track's direction
  Vec3 right;
};

Place beside(const LevelDefinition& level, float at, float right) {
  const rh::RailPoint p = level.track.pointAt(at);
  Vec3 flat{p.tangent.x, 0, p.tangent.z};
  flat = glm::length(flat) > 1e-4f ? glm::normalize(flat) : rh::kForward;
  const Vec3 r = glm::cross(rh::kUp, flat);
  return {p.position + r * right + Vec3(0, kPlatformTop, 0), glm::degrees(std::atan2(flat.x, flat.z)), r};
}

float sideSign(TrackSide s) { return s == TrackSide::Left ? -1.f : 1.f; }

// A stream of seeds so every level has its own crowd, the same each load.
struct Crowd {
  rh::World& world;
  rh::RigBatch& batch;
  GameObject& root;
  uint32_t seed;
  StationPeople::Stats stats;

  GameObject& person(const std::string& name, const Vec3& at, float heading, GameObject* parent = nullptr) {
    const PassengerMeshes::Look look = PassengerMeshes::random(seed++);
    auto rig = std::make_shared<rh::BipedRig>(PassengerMeshes::rig(look));
    auto skin = std::make_shared<rh::SkinnedMesh>(PassengerMeshes::build(look, *rig));
    GameObject& o = world.createObject(name, &(parent ? *parent : root).transform());
    o.transform().setPositionAndRotation(at, rh::quatFromEuler({0, heading, 0}));
    auto& a = o.addComponent<rh::CharacterAnimator>();
    a.rig = rig;
    a.idleSeed = static_cast<float>(seed % 97);
    a.batch = &batch;
    stats.vertices += skin->mesh.positions.size();
    a.skin = std::move(skin);
    ++stats.figures;
    return o;
  }
};

}  // namespace

StationPeople::Stats StationPeople::build(rh::World& world, const LevelDefinition& level, const rh::MaterialPtr& material,
                                         LevelManager* manager) {
  if (level.stations.empty()) return {};
  if (!manager) manager = world.findObjectOfType<LevelManager>();
  if (!manager) manager = &world.createObject("LevelManager").addComponent<LevelManager>();

  GameObject& root = world.createObject("Passengers");
  root.addComponent<rh::MeshRenderer>(nullptr, material);
  auto& batch = root.addComponent<rh::RigBatch>();
  Crowd crowd{world, batch, root, level.nameSeed(), {}};

  // The first platform: people stroll up and down by the train's cars until
  // its doors open.
  const StationPlace& first = level.stations.front();
  const float firstSign = sideSign(first.side);
  // A pattern's train comes from the pattern before: nobody boards at a start.
  for (int i = 0; i < (level.pattern ? 0 : kBoardingAtStart); ++i) {
    const float at = level.trainStart - 14.f - 9.f * static_cast<float>(i);
    const float out = kPlatformNear + 0.6f * static_cast<float>(i % 3);
    const Place p = beside(level, at, firstSign * out);
    GameObject& o = crowd.person("Boarding" + std::to_string(i), p.position, p.heading + (i % 2 ? 180.f : 0.f));
    o.getComponent<rh::CharacterAnimator>()->SetWalking(true);
    auto& stroll = o.addComponent<rh::WaypointMover>();
    const Place there = beside(level, at + (i % 2 ? -3.5f : 3.5f), firstSign * (out + 0.4f));
    stroll.points = {p.position, there.position};
    stroll.speed = 0.7f;
    stroll.pauseSeconds = 1.5f + 0.7f * static_cast<float>(i);
    manager->_characterInStation.push_back({&o, first.side == TrackSide::Left});
  }

  // Each later station: waiting people, and the stop's board and barrier.
  const size_t firstStop = level.pattern ? 0 : 1;
  for (size_t s = firstStop; s < level.stations.size(); ++s) {
    const StationPlace& st = level.stations[s];
    const float sign = sideSign(st.side);
    const size_t entry = s - firstStop;
    if (manager->_stationCharacterInfo.size() <= entry) manager->_stationCharacterInfo.resize(entry + 1);
    StationCharacterInfo& info = manager->_stationCharacterInfo[entry];
    const float stop = st.stopAt;  // where the engine comes to rest
    const bool last = !level.pattern && s + 1 == level.stations.size();
    for (int i = 0; i < kWaitingPerStation; ++i) {
      const float at = stop - 8.f - 7.f * static_cast<float>(i);
      const Place p = beside(level, at, sign * (kPlatformNear + 1.2f + 0.8f * static_cast<float>(i % 2)));
      // They face the track, waiting for the train.
      GameObject& o = crowd.person("Waiting" + std::to_string(s) + "_" + std::to_string(i), p.position,
                                   p.heading + (sign > 0 ? -90.f : 90.f) + 15.f * static_cast<float>(i % 3 - 1));
      // At the last station nobody boards: they stay as the town's people.
      if (!last) info._characterInStation.push_back({&o, o.transform().position()});
    }
    const Place board = beside(level, stop + kBoardAhead, sign * 2.3f);
    GameObject& boardObject = world.createObject("StopPoint" + std::to_string(s), &root.transform());
    boardObject.transform().setPositionAndRotation(board.position, rh::quatFromEuler({0, board.heading + 180.f, 0}));
    boardObject.addComponent<rh::MeshRenderer>(std::make_shared<rh::MeshData>(station_props::stopBoard()), material);
    info._StationStopPoint = &boardObject;
    const Place block = beside(level, st.at + st.length / 2 + 12.f, 0);
    GameObject& blocker = world.createObject("RoadBlocker" + std::to_string(s), &root.transform());
    blocker.transform().setPositionAndRotation(block.position - Vec3(0, kPlatformTop, 0),
                                               rh::quatFromEuler({0, block.heading, 0}));
    blocker.addComponent<rh::MeshRenderer>(std::make_shared<rh::MeshData>(station_props::roadBlocker(4.2f)), material);
    info._StationRoadBlocker = &blocker;
  }

  // Those who get off at every stop: templates the stop copies at its doors,
  // walking out onto the platform. Each station's side volume turns them to
  // its own side; until the first, they face the first stop's.
  // Nobody gets off at an endless stop: the run's passengers ride on.
  if (level.pattern) return crowd.stats;
  const TrackSide offSide = level.stations[level.stations.size() > 1 ? 1 : 0].side;
  GameObject& templates = world.createObject("GettingOff", &root.transform());
  for (int i = 0; i < kGettingOff; ++i) {
    GameObject& o = crowd.person("GettingOff" + std::to_string(i), {0, -50, 0}, 0, &templates);
    o.getComponent<rh::CharacterAnimator>()->SetWalking(true);
    o.setActive(false);
    GameObject& end = world.createObject("GettingOffEnd" + std::to_string(i), &root.transform());
    auto& follow = end.addComponent<TrainSidePoint>();
    follow.door = i;
    follow.left = offSide == TrackSide::Left;
    follow.out = 3.2f + 0.5f * static_cast<float>(i);
    follow.along = -3.f + 3.f * static_cast<float>(i);
    manager->_Characters.push_back({&o, offSide == TrackSide::Left, &end});
  }
  return crowd.stats;
}
