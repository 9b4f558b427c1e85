#pragma once
// Asks for the top banner when its scene starts (the loading page carries one).
#include "platform/engine/Component.h"

class CallBannerAdOnLoading : public rh::Component {
  RH_COMPONENT(CallBannerAdOnLoading)
 public:
  void onStart() override;
};
