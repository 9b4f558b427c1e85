#pragma once
// The guided tutorial of the level that teaches the controls: the first time
// driving starts there, and until the player has been through the lesson
// chain once (the preference "TutorialComplete" is 1 from the moment the horn
// lesson is confirmed), the countdown waits and the camera lesson comes up;
// every later lesson follows from the control it explains (see
// InstructionHandler and the button routers). A player who has finished it
// drives the level like any other.
//
// The tutorial-complete pop-up is on screen exactly while the director says
// it is up (isTutorialCompletePopUpShow), whoever raises or closes it.
#include "platform/engine/Component.h"

class TutorialLevel : public rh::Component {
  RH_COMPONENT(TutorialLevel)
 public:
  static constexpr const char* kDoneKey = "TutorialComplete";

  void onUpdate() override;

  // Whether this run of the level shows the lessons; known once driving has started.
  bool guided() const { return guided_; }

 private:
  void ShowCompletePopUp();

  bool begun_ = false;
  bool guided_ = false;
};
