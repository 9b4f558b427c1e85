#pragma once
// The burst where a train hits something: splinters, sparks and a cloud of
// dust flung out from the point of impact, one mesh that grows and fades
// over a couple of seconds and then hides. Its object is the template the
// train copies to the place of each crash.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace rh {
class World;
class GameObject;
class Transform;
}  // namespace rh

class CrashBurst : public rh::Component {
  RH_COMPONENT(CrashBurst)
 public:
  // An inactive template object under `parent`.
  static rh::GameObject& buildTemplate(rh::World& world, rh::Transform* parent);

  float duration = 2.5f;  // seconds until it is gone
  float spread = 3.f;     // how much larger than its mesh it grows
  float age = 0;

  void onEnable() override;
  void onUpdate() override;

 private:
  void show();
};
