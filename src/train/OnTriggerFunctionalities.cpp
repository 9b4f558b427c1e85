/*
 * Turns a crossing's two arms with rotation tweens and keeps in mTriggerState whether the gate may
 * fire. OnTriggered is the guarded way in and uses the state up; OnHornTriggerEnter lowers the
 * arms whatever the state, and OnHornReset arms the gate and raises them.
 */
#include "train/OnTriggerFunctionalities.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/tween/TweenRequest.h"
#include "platform/tween/TweenSystem.h"

void OnTriggerFunctionalities::registerMethods(rh::Methods<OnTriggerFunctionalities>& m) {
  m.add("OnHornTriggerEnter", &OnTriggerFunctionalities::OnHornTriggerEnter);
  m.add("OnTriggered", &OnTriggerFunctionalities::OnTriggered);
  m.add("OnHornReset", &OnTriggerFunctionalities::OnHornReset);
  m.add("OnHornResetTrigger", &OnTriggerFunctionalities::OnHornResetTrigger);
}

void OnTriggerFunctionalities::onCloned(const rh::CloneMap& map) {
  for (auto& o : _ArrayOfSceneObjects) o = map.map(o);
}

void OnTriggerFunctionalities::TurnArms(float x, float seconds) {
  rh::TweenSystem& tweens = rh::TweenSystem::install(world());
  // Entries past the first two are not turned, and a shorter list ends the loop early.
  for (size_t i = 0; i < 2 && i < _ArrayOfSceneObjects.size(); ++i) {
    rh::GameObject* arm = _ArrayOfSceneObjects[i].get();
    if (!arm) continue;
    // Only x is changed; y and z keep their present angles, so each arm keeps its heading.
    const rh::Vec3 now = rh::eulerFromQuat(arm->transform().rotation());
    auto request = rh::TweenRequest::rotateTo(*arm, {x, now.y, now.z}, seconds);
    request.ease = rh::Ease::Linear;
    tweens.start(request);
  }
}

void OnTriggerFunctionalities::OnHornTriggerEnter() { TurnArms(0, 1); }

void OnTriggerFunctionalities::OnTriggered() {
  if (mTriggerState == eTRIGGER_STATE::HornGateClose) OnHornTriggerEnter();
  // Cleared after the test, so a second call does nothing until the gate is armed.
  mTriggerState = eTRIGGER_STATE::None;
}

void OnTriggerFunctionalities::OnHornReset() {
  mTriggerState = eTRIGGER_STATE::HornGateClose;
  TurnArms(310, 0);
}
