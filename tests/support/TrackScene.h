#pragma once
// The test level with physics, a straight track along +Z under the train
// (the engine's middle starts at z = 50) and helpers to put trigger volumes
// on the line and roll the train through them.
#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RailGuide.h"
#include "support/LevelTestScene.h"
#include "train/TriggerPropertiesForTrain.h"

namespace testing_support {

class TrackScene : public LevelTestScene {
 public:
  TrackScene() : LevelTestScene({.physics = true}) {
    startDriving();
    // No XP for keeping to the limit here: the tests count the track's own.
    director().mf_TimerTargetToCalculateXP = 1e9f;
  }

  // A box trigger across the track from z to z + length.
  rh::GameObject& box(const std::string& name, float z, float length = 4) {
    rh::GameObject& o = world.createObject(name);
    o.transform().setPosition({0, 2.5f, z + length / 2});
    auto& c = o.addComponent<rh::BoxCollider>();
    c.setTrigger(true);
    c.setSize({6, 6, length});
    return o;
  }
  TriggerPropertiesForTrain& volume(eTRIGGER_STATE kind, float z, float length = 4) {
    auto& record = box(enumName(kind), z, length).addComponent<TriggerPropertiesForTrain>();
    record.mTriggerState = kind;
    return record;
  }

  rh::RailGuide& guide() const { return *train().getComponent<rh::RailGuide>(); }
  float engineZ() const { return engine().transform().position().z; }

  // Rolls at `speed` (negative: backwards, the train in reverse) until the
  // engine's middle passes z.
  void rollTo(float z, float speed = 10) {
    LevelEnabler::TrainDirection = speed < 0 ? -1 : 1;
    for (int i = 0; i < 3000; ++i) {
      if (speed > 0 ? engineZ() >= z : engineZ() <= z) return;
      guide().setSpeed(speed);
      frame();
    }
  }
};

}  // namespace testing_support
