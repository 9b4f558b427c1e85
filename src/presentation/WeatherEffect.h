#pragma once
// Falling snow or rain around the camera.
//
// The flakes (or drops) of one tile, a box of the weather that repeats in
// every direction, are one mesh built once; eight copies of it, one draw
// each, cover the box around the camera and are moved every frame as the
// weather falls and drifts. Nothing is rebuilt or sent to the GPU again after
// the first frame, which keeps it cheap on a software rasteriser. The tiles
// are children of the effect's object, so hiding that object stops it all.
#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace rh {
class World;
class GameObject;
}  // namespace rh

class WeatherEffect : public rh::Component {
  RH_COMPONENT(WeatherEffect)
 public:
  enum class Kind { Snow, Rain };
  static constexpr size_t kTiles = 8;

  // Gives `object` the effect and its tiles.
  static WeatherEffect& build(rh::World& world, rh::GameObject& object, Kind kind);

  Kind kind = Kind::Snow;
  rh::Vec3 fall{0.5f, -1.3f, 0.25f};  // metres per second: the wind and the fall
  rh::Vec3 tileSize{36, 20, 36};
  std::array<rh::ObjectRef, kTiles> tiles;
  float elapsed = 0;  // seconds the weather has been falling

  void onEnable() override;
  void onLateUpdate() override;
  void onCloned(const rh::CloneMap& map) override;

 private:
  // Puts the tiles around the main camera.
  void place();
};
