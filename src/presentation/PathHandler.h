#pragma once
// Moves an object along a smooth path through scene points: a balloon, a
// boat, a bird. ON_COMPLETE makes one pass and logs "OnPathComplete" at its
// end, LOOP repeats the pass forever, ONCE and REMOVE only put the object on
// the first point.
#include <vector>

#include "core/Enumerations.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/MethodTable.h"

class PathHandler : public rh::Component {
  RH_COMPONENT(PathHandler)
 public:
  static void registerMethods(rh::Methods<PathHandler>& m);
  // How far ahead along the path it faces, as a share of the path.
  static constexpr float kLookAhead = 0.1f;

  rh::ObjectRef transformObject;
  float mSpeed = 10;  // seconds of one pass
  std::vector<rh::ObjectRef> path;
  TWEEN_EVENT _tweenEvent = TWEEN_EVENT::ON_COMPLETE;

  void onStart() override { SetToTweenEffect(_tweenEvent); }
  void SetToTweenEffect(TWEEN_EVENT event);
  void OnPathComplete();
};
