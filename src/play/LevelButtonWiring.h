#pragma once
// Connects the level's buttons to the director by their object names: pause,
// resume, retry, home, next level, sound, camera, lights and the first
// station's door buttons. Each press counts only in the states where that
// button means something (resume only while paused, the camera only while
// driving, ...); any other press is ignored. The brake, reverse and horn
// buttons act on press and release through their own components
// (TrainBreakScript, HornCheckScript) and are not routed here.
#include <string>

#include "platform/engine/Component.h"

class LevelButtonWiring : public rh::Component {
  RH_COMPONENT(LevelButtonWiring)
 public:
  static void registerMethods(rh::Methods<LevelButtonWiring>& m);
  // The names this wiring listens to.
  static constexpr const char* kButtons[] = {"PauseButton", "Resume", "Retry",    "Home",     "NextLevel",
                                             "Sound",       "CameraButton", "Light", "DoorOpen", "DoorClose"};

  void onStart() override;
  // A tap on the button of that name.
  void OnButtonClick(const std::string& name);
};
