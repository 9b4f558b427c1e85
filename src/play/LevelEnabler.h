#pragma once
// The driving direction of the level being played. Every level start resets
// both (forward, not yet seen standing in reverse).
class LevelEnabler {
 public:
  // +1 while the train is driven forward, -1 in reverse.
  static inline int TrainDirection = 1;
  // False from a flip of the direction until the train has been seen standing
  // in reverse.
  static inline bool ReverseDone = false;
};
