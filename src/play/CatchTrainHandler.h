#pragma once
// The two door buttons of the first station, and the automatic boarding when
// the scene starts: the doors open, the waiting passengers board, the doors
// close and the train is driven 1 s later.
#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class CatchTrainHandler : public rh::Component {
  RH_COMPONENT(CatchTrainHandler)
 public:
  static CatchTrainHandler* Instance();

  // [0] the open-doors button ("DoorOpen"), [1] the close-doors button
  // ("DoorClose"); the door sequence hides and shows them.
  std::array<rh::ObjectRef, 2> btnDoor;

  void onStart() override;
  void onCloned(const rh::CloneMap& map) override;
};
