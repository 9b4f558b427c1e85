#pragma once
// Which of the locomotive's running sounds was started last. The speed
// read-out picks the next sound from these and the brake sound resets them;
// they carry over from one level to the next. The level director exposes them as its own
// (GamePlayManager::goingSlow, goingSpeed, crowdSnd).
struct LocomotiveSoundFlags {
  // The slow running sound is playing.
  static inline bool goingSlow = false;
  // The fast running sound is playing, or must not be started again yet.
  static inline bool goingSpeed = false;
  // The idle sound is due when the train next stands.
  static inline bool crowdSnd = false;
};
