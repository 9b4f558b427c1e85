/*
 * Pairs the two lists by index and copies each physics wheel's local angles to its model. Where
 * the lists differ in length or a handle is empty, the wheel is passed over.
 */
#include "train/TrainWheels.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

void TrainWheels::onFixedUpdate() {
  const size_t n = std::min(_WheelColliders.size(), _Wheels.size());
  for (size_t i = 0; i < n; ++i) {
    rh::GameObject* physical = _WheelColliders[i].get();
    rh::GameObject* model = _Wheels[i].get();
    if (physical && model) model->transform().setLocalEulerAngles(physical->transform().localEulerAngles());
  }
}

void TrainWheels::onCloned(const rh::CloneMap& map) {
  for (auto& w : _WheelColliders) w = map.map(w);
  for (auto& w : _Wheels) w = map.map(w);
}
