#pragma once
// The route-progress pointer of the HUD: a marker that climbs its strip as
// the train gets from its start towards the end of the route. Progress is
// measured along world z only (the routes run along z) and clamped, so the
// marker stops at the top once the train has come the whole way and never
// drops below its start when the train backs up.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace rh {
class RectTransform;
}

class PointerHandler : public rh::Component {
  RH_COMPONENT(PointerHandler)
 public:
  // The scene's one pointer, found on first use; null when it has none.
  static PointerHandler* Instance(rh::World& world);

  float totalDistance = 0;
  rh::ObjectRef finalPosition;
  rh::Ref<rh::RectTransform> _pointerPlayer;
  rh::ObjectRef _player;  // the engine, set when the train is spawned
  rh::Vec3 startPlayerPosition{0, 0, 0};
  rh::Vec3 _pointerInitialPos{0, 0, 0};
  float pointerToTravel = 200;
  rh::Vec3 _currentPointerPosition{0, 0, 0};
  rh::Vec3 _diffPointer{0, 0, 0};

  // Once the train exists: where the measurement starts from.
  void StartToProcess();
  // Every frame of level play.
  void UpdateToProcess();

 private:
  bool started_ = false;
};
