#pragma once
// The title page: shows the game's title for `loadTime` seconds, then loads
// `sceneName`. When that scene cannot be loaded the run ends with exit code 1.
#include <string>

#include "platform/engine/Component.h"

class TitlePageHandler : public rh::Component {
  RH_COMPONENT(TitlePageHandler)

 public:
  static TitlePageHandler* Instance();

  float loadTime = 2.f;
  std::string sceneName = "GameUI";

  void onStart() override;
  rh::Sequence RequestToLoadNextScene(float lTime);
};
