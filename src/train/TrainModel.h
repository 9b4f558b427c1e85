#pragma once
// A train's looks without its workings, for the showcases of the menus and
// the house adverts: a copy of a train template's tree that keeps every
// object's name and place and the meshes it is drawn with, and nothing that
// moves it (no bodies, colliders, scripts or lights). The camera anchors of
// the template ("TrainFrontView", "DriverView", ...) come along as plain
// objects.
#include <vector>

namespace rh {
class GameObject;
class Transform;
class World;
}  // namespace rh
struct LevelMaterials;
struct TrainInfo;

class TrainModel {
 public:
  // An active copy of the looks of `templ` under `parent`.
  static rh::GameObject& copyLooks(rh::World& world, const rh::GameObject& templ, rh::Transform* parent);
  // The looks of one train of the catalogue (its template is built and removed again).
  static rh::GameObject& build(rh::World& world, rh::Transform* parent, const TrainInfo& train,
                               const LevelMaterials& materials);
};
