#pragma once
// Turns a level's laid-out track into the scene: the rail pieces the trains
// run on (one RailTrack, switch branches gated by the colliders under
// "Switch<n>/CurrentTrack" and "Switch<n>/NewTrack", each switch's first
// child "PointIndicator" a glowing arrow between the rails towards the
// branch it can be thrown to), buffer stops ("Buffers<n>", solid, tagged
// "Obstacle") where the line and its sidings end, and the look of the line:
// ballast, sleepers and rails, the tracks beside the line, bridge decks on
// piers, tunnel bores with portals.
#include <vector>

#include "content/level/LevelDefinition.h"
#include "content/level/LevelMaterials.h"
#include "content/level/MeshBins.h"
#include "platform/assets/Extrusion.h"

namespace rh {
class GameObject;
class RailTrack;
class Transform;
class World;
}  // namespace rh
class Terrain;

class TrackBuilder {
 public:
  static constexpr const char* kObstacleTag = "Obstacle";

  struct Built {
    rh::RailTrack* track = nullptr;
    std::vector<rh::GameObject*> switches;  // "Switch1", "Switch2", ...
    std::vector<rh::GameObject*> buffers;
  };

  TrackBuilder(const LevelDefinition& level, const Terrain& terrain, const LevelMaterials& materials)
      : level_(level), terrain_(terrain), materials_(materials) {}

  Built buildRails(rh::World& world, rh::Transform* parent) const;
  // Appends the line's geometry to `bins`.
  void buildLooks(MeshBins& bins) const;

 private:
  void bed(MeshBins& bins, const std::vector<rh::PathPoint>& path, float at) const;
  void bridges(MeshBins& bins) const;
  void tunnels(MeshBins& bins) const;
  void sideTracks(MeshBins& bins) const;
  void bufferStops(rh::World& world, rh::Transform& parent, Built& built) const;
  void formation(rh::World& world, rh::Transform& parent, const std::vector<rh::GameObject*>& buffers) const;

  const LevelDefinition& level_;
  const Terrain& terrain_;
  const LevelMaterials& materials_;
};
