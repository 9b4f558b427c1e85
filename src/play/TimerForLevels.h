#pragma once
// The driving time so far, on a label of its own where a level carries one:
// "Time - mm : ss", counted only while driving. The seconds are rounded up,
// so they read 01 to 60 within a minute.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace rh {
class Text;
}

class TimerForLevels : public rh::Component {
  RH_COMPONENT(TimerForLevels)
 public:
  rh::Ref<rh::Text> _text;
  float mf_TimerVal = 0;
  int min = 0;
  int sec = 0;

  void onUpdate() override;
  void onCloned(const rh::CloneMap& map) override;

  static std::string Format(float elapsed, int* minutes = nullptr, int* seconds = nullptr);
};
