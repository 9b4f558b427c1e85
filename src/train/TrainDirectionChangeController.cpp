/*
 * Resets the direction slider to 0 whenever its release event fires.
 */
#include "train/TrainDirectionChangeController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Slider.h"

void TrainDirectionChangeController::onStart() {
  rh::Slider* slider = getComponent<rh::Slider>();
  if (!slider) return;
  // The listener holds a handle instead of a raw pointer, so a release after this component is
  // gone does nothing.
  const rh::Ref<TrainDirectionChangeController> self(this);
  slider->listenReleased([self](const float&) {
    if (TrainDirectionChangeController* c = self.get()) c->OnRelease();
  });
}

void TrainDirectionChangeController::OnRelease() {
  if (rh::Slider* slider = getComponent<rh::Slider>()) slider->setValue(0);
}
