#pragma once
// The train selection page's panels: 0 is the selection itself, 2 the rating
// pop-up, offered when the rating prompt counter "RateUs" is 1, 5 or 7.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class TrainSelectionObjOnOff : public rh::Component {
  RH_COMPONENT(TrainSelectionObjOnOff)
 public:
  static TrainSelectionObjOnOff* Instance();
  static void registerMethods(rh::Methods<TrainSelectionObjOnOff>& m);

  std::vector<rh::ObjectRef> TrainSelectionObject;

  void onStart() override;
  void onCloned(const rh::CloneMap& map) override;
  void RateUsOk();
  void RateUsLater();
  void MainMenu();

 private:
  void showOnly(size_t which);
};
