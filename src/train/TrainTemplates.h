#pragma once
// Builds the trains of the catalogue as templates: inactive object trees that
// TrainManager copies to the start point. Each has its engine ("Engine", the
// trigger dispatcher on it) and compartments ("Compartment1".."Compartment4")
// as bodies on one RailGuide, wheel bodies on every axle (the engine's are
// driven) with visible wheel sets that turn with them, sliding door leaves,
// door points on both sides, lamps, a cab interior ("Cockpit") and the camera
// anchors "DriverView", "FreeHandDriverView", "FreeDoorView", "BridgeView_1",
// "TrainFullView" and "TrainFrontView".
#include <string>
#include <vector>

#include "train/TrainCatalog.h"

namespace rh {
class GameObject;
class Transform;
class World;
}  // namespace rh
struct LevelMaterials;

class TrainTemplates {
 public:
  static constexpr float kCarLength = 18.f;
  static constexpr float kBogieDistance = 12.4f;
  static constexpr float kGap = 1.2f;

  // One inactive template per train, in catalogue order.
  static std::vector<rh::GameObject*> build(rh::World& world, rh::Transform* parent, const std::vector<TrainInfo>& trains,
                                            const LevelMaterials& materials);
  static rh::GameObject& build(rh::World& world, rh::Transform* parent, const TrainInfo& train,
                               const LevelMaterials& materials);
  // The engine's length for a style ("highspeed" and "steam" differ from a car).
  static float engineLength(const std::string& style);
  // The whole train, from the engine's nose to the end of the last car.
  static float trainLength(const TrainLook& look);
};
