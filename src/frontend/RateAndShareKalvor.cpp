/*
 * Turns the button names of two prompts into stored answers and hidden panels. Clicks arrive by
 * name through the registered OnClick; a Yes writes its preference before hide switches the prompt
 * off, while a No leaves the preferences untouched, and an unknown name does nothing.
 */
#include "frontend/RateAndShareKalvor.h"

#include "core/GameEnums.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/World.h"
#include "platform/ui/Text.h"

RateAndShareKalvor* RateAndShareKalvor::Instance() { return rh::InstanceOf<RateAndShareKalvor>::get(); }

void RateAndShareKalvor::registerMethods(rh::Methods<RateAndShareKalvor>& m) {
  m.add("OnClick", &RateAndShareKalvor::OnClick);
}

void RateAndShareKalvor::onCloned(const rh::CloneMap& map) {
  for (auto& o : RateNShare) o = map.map(o);
  RateText = map.map(RateText);
  ShareText = map.map(ShareText);
}

// The index goes unchecked into a two-element array, so it must be 0 or 1.
void RateAndShareKalvor::hide(size_t which) {
  if (rh::GameObject* o = RateNShare[which].get()) o->setActive(false);
}

void RateAndShareKalvor::OnClick(const std::string& _click) {
  if (_click == "RateButtonYes") {
    rh::Log::info(_click);
    world().prefs().setString(GameEnums::Rateme, "true");
    hide(0);
  } else if (_click == "RateButtonNo") {
    rh::Log::info(_click);
    hide(0);
  } else if (_click == "ShareButtonYes") {
    rh::Log::info(_click);
    world().prefs().setString(GameEnums::Shareme, "true");
    hide(1);
  } else if (_click == "ShareButtonNo") {
    hide(1);
    rh::Log::info(_click);
  }
}
