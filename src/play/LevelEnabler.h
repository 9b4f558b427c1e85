#pragma once
// The level's set-up: it resets the driving direction when the level is
// created and switches the music to the level's own when the scene starts.
#include "platform/engine/Component.h"

class LevelEnabler : public rh::Component {
  RH_COMPONENT(LevelEnabler)
 public:
  static LevelEnabler* Instance();

  // +1 while the train is driven forward, -1 in reverse.
  static inline int TrainDirection = 1;
  // False from a flip of the direction until the train has been seen standing
  // in reverse.
  static inline bool ReverseDone = false;

  void onCreate() override;
  void onStart() override;
  void SetDataObjects();
};
