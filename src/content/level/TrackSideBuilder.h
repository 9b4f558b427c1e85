#pragma once
// What stands beside the line: station platforms with their buildings,
// shelters, benches and lamps; speed-limit signs, horn boards, signals, level
// crossings with their roads, barrier posts and signs, the paths where people
// cross; telegraph poles with their
// wires. Station surroundings and crossing roads also shape the ground, so
// plan() runs before the terrain is cut into meshes.
#include <vector>

#include "content/level/LevelDefinition.h"
#include "content/level/LevelMaterials.h"
#include "content/level/MeshBins.h"

namespace rh {
class GameObject;
class Transform;
class World;
}  // namespace rh
class Terrain;

class TrackSideBuilder {
 public:
  // Small things are culled early by the camera (its layers 8 to 11).
  static constexpr int kSmallLayer = 8;

  TrackSideBuilder(const LevelDefinition& level, Terrain& terrain, const LevelMaterials& materials)
      : level_(level), terrain_(terrain), materials_(materials) {}

  void plan();
  void build(MeshBins& bins) const;
  // Objects that later steps switch or look at: "Signal<n>" with its lamps
  // "RedLamp" and "GreenLamp" (a semaphore: its "Arm" instead, on an
  // "ArmPivot" whose +X runs along the line) and their halos "RedHalo" and
  // "GreenHalo", "Station<n>" points, "StaticCamera<n>" points; in the level's order.
  struct Markers {
    struct Signal {
      rh::GameObject* post = nullptr;
      rh::GameObject *redLamp = nullptr, *greenLamp = nullptr, *redHalo = nullptr, *greenHalo = nullptr;
      rh::GameObject* arm = nullptr;
    };
    std::vector<Signal> signals;
    std::vector<rh::GameObject*> stations, cameras;
  };
  Markers buildMarkers(rh::World& world, rh::Transform* parent) const;

  // A point beside the line: `right` metres to its right (negative: left), `up` above the rails.
  struct Spot {
    rh::Vec3 position;
    float heading;
  };
  Spot beside(float at, float right, float up = 0) const;
  // A point on a crossing's road: `along` metres out to the line's right
  // (negative: left), `lane` metres towards the line's direction, on its top.
  rh::Vec3 roadPoint(const CrossingPlace& c, float along, float lane = 0) const;
  // A barrier's post on the line's right (side 1) or left (-1), turned so that
  // its +Z runs along the arm over the road.
  Spot barrierPost(const CrossingPlace& c, float side) const;
  // The land's height under a point, as the level's ground is cut.
  float groundHeight(const rh::Vec3& p) const;

 private:
  void stations(MeshBins& bins) const;
  void crossings(MeshBins& bins) const;
  void signs(MeshBins& bins) const;
  void poles(MeshBins& bins) const;
  bool clearOfStructures(float at) const;

  const LevelDefinition& level_;
  Terrain& terrain_;
  const LevelMaterials& materials_;
};
