#pragma once
// A place beside one door of the player's train, kept there as the train
// moves: where the passengers who get off at a stop walk to, out on the
// platform, at whichever station the train stands.
#include "platform/engine/Component.h"

class TrainSidePoint : public rh::Component {
  RH_COMPONENT(TrainSidePoint)
 public:
  int door = 0;       // index into the train's door points of that side
  bool left = false;
  float out = 3.5f;   // metres out from the door point, away from the train
  float along = 0;    // metres towards the front of the train

  void onUpdate() override;
  // Moves the point to its place now.
  void Follow();
};
