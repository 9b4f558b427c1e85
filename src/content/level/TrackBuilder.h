#pragma once
// Turns a level's laid-out track into the scene: the rail pieces the trains
// run on (one RailTrack, switch branches gated by the colliders under
// "Switch<n>/CurrentTrack" and "Switch<n>/NewTrack"), and the look of the
// line: ballast, sleepers and rails, bridge decks on piers, tunnel bores with
// portals, buffer stops at the ends.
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
  struct Built {
    rh::RailTrack* track = nullptr;
    std::vector<rh::GameObject*> switches;  // "Switch1", "Switch2", ...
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
  void bufferStops(MeshBins& bins) const;

  const LevelDefinition& level_;
  const Terrain& terrain_;
  const LevelMaterials& materials_;
};
