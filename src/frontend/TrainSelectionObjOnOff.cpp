/*
 * Switches between the panels of the selection page through showOnly. On start the stored counter
 * decides between the selection and the rating pop-up, and each of the three registered methods
 * returns to panel 0.
 */
#include "frontend/TrainSelectionObjOnOff.h"

#include "core/GameSettings.h"
#include "core/LinkOpener.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/World.h"

TrainSelectionObjOnOff* TrainSelectionObjOnOff::Instance() { return rh::InstanceOf<TrainSelectionObjOnOff>::get(); }

void TrainSelectionObjOnOff::registerMethods(rh::Methods<TrainSelectionObjOnOff>& m) {
  m.add("RateUsOk", &TrainSelectionObjOnOff::RateUsOk);
  m.add("RateUsLater", &TrainSelectionObjOnOff::RateUsLater);
  m.add("MainMenu", &TrainSelectionObjOnOff::MainMenu);
}

void TrainSelectionObjOnOff::onCloned(const rh::CloneMap& map) {
  for (auto& o : TrainSelectionObject) o = map.map(o);
}

// An index past the end of the list hides all panels.
void TrainSelectionObjOnOff::showOnly(size_t which) {
  for (size_t k = 0; k < TrainSelectionObject.size(); ++k)
    if (rh::GameObject* o = TrainSelectionObject[k].get()) o->setActive(k == which);
}

void TrainSelectionObjOnOff::onStart() {
  showOnly(0);
  const int rateUs = world().prefs().getInt("RateUs");
  if (rateUs == 1 || rateUs == 5 || rateUs == 7) showOnly(2);
}

void TrainSelectionObjOnOff::RateUsOk() {
  showOnly(0);
  // With 8 stored, the test in onStart no longer matches, so the pop-up stays closed as long as
  // the counter keeps that value.
  world().prefs().setInt("RateUs", 8);
  LinkOpener::open(world(), GameSettings::get().gameStoreLink);
}

void TrainSelectionObjOnOff::RateUsLater() { showOnly(0); }

void TrainSelectionObjOnOff::MainMenu() { showOnly(0); }
