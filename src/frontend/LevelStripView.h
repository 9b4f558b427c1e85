#pragma once
// What the level strip looks like on screen: each level's tile (number,
// stars, lock, play button; a gate or "coming soon" look where that applies)
// drawn over the place the selection camera sees the level's collider, so the
// tiles slide with the strip. Also keeps the page's star and coin counters
// and the gate pop-up's prices up to date.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace rh {
class Camera;
class Text;
class World;
}  // namespace rh
class LevelSelectionHandler;

class LevelStripView : public rh::Component {
  RH_COMPONENT(LevelStripView)
 public:
  // World units: tile side and distance from one tile to the next.
  static constexpr float kTileSize = 2.2f, kSpacing = 2.8f;

  std::vector<rh::ObjectRef> tiles;  // the levels' colliders, level 1 first
  rh::Ref<rh::Camera> camera;
  rh::Ref<rh::Text> starsText, coinsText, unlockText, unlockCoinsText, unlockStarsText;

  // Makes one tile of the interface per level under `parent` and hands the
  // page its lock, number and play images.
  void build(rh::World& world, rh::GameObject& parent, LevelSelectionHandler& page);

  void onLateUpdate() override;

 private:
  struct Tile {
    rh::ObjectRef root, plate, soon, lock, play, stars[3];
  };
  std::vector<Tile> views_;
};
