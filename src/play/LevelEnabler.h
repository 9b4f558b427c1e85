#pragma once
// The level's set-up and its second button router. When the level is created
// it resets the driving direction; when the scene starts it switches the
// music to the level's own and connects every button of the level to a
// router: the driving controls, the door buttons and the pause and rate
// pop-ups to the director's (GamePlayManager::OnButtonClick), the result,
// share and tutorial pop-ups to this one. Both routers act by the button's
// name and the level's state (LevelButtonRoutes).
#include <string>

#include "platform/engine/Component.h"

class LevelEnabler : public rh::Component {
  RH_COMPONENT(LevelEnabler)
 public:
  static LevelEnabler* Instance();
  static void registerMethods(rh::Methods<LevelEnabler>& m);

  // +1 while the train is driven forward, -1 in reverse.
  static inline int TrainDirection = 1;
  // False from a flip of the direction until the train has been seen standing
  // in reverse.
  static inline bool ReverseDone = false;

  // The canvases whose buttons go to the director's router.
  static bool RoutedByDirector(const std::string& canvasName);

  void onCreate() override;
  void onStart() override;
  void SetDataObjects();
  void OnButtonClick(const std::string& _str);
  void AutoShare();

 private:
  void WireButtons();
};
