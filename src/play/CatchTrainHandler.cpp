/*
 * Runs the boarding at the first station as soon as the scene starts: the train's doors open, the
 * director sends the waiting passengers to them, and its door sequence then leads into play.
 */
#include "play/CatchTrainHandler.h"

#include "platform/engine/Singleton.h"
#include "platform/engine/World.h"
#include "play/GamePlayManager.h"
#include "train/TrainMovementScript.h"

CatchTrainHandler* CatchTrainHandler::Instance() { return rh::InstanceOf<CatchTrainHandler>::get(); }

void CatchTrainHandler::onStart() {
  if (TrainMovementScript* train = TrainMovementScript::Instance()) train->OpenDoor();
  if (GamePlayManager* director = GamePlayManager::Instance()) {
    director->OnStationCatchTrain();
    director->doorclose();
  }
}

void CatchTrainHandler::onCloned(const rh::CloneMap& map) {
  for (auto& b : btnDoor) b = map.map(b);
}
