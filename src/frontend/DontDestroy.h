#pragma once
// Keeps the object it sits on (its whole tree) across every later scene change.
#include "platform/engine/Component.h"

class DontDestroy : public rh::Component {
  RH_COMPONENT(DontDestroy)
 public:
  void onCreate() override;
};
