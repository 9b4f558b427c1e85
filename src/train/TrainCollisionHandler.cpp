/*
 * Turns physics callbacks on the train into game events. On a trigger entry the engine's instance
 * looks up the volume's record, keeps it in _TriggerScript and switches on its kind; a volume
 * without a record goes to OnTutorialVolume instead. A station stop spans several calls: entry
 * stores the collider and raises mb_IsStationTriggered, TrainMovementScript polls that flag each
 * frame and calls DisableCollider once the train rests, and an exit without a stop is tidied up
 * here. Collisions take a separate path that ends in lFailCall, whose change of game state keeps
 * later contacts out.
 */
#include "train/TrainCollisionHandler.h"

#include "audio/SoundController.h"
#include "cameras/CameraChangerHandler.h"
#include "core/GlobalVariables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "play/GamePlayManager.h"
#include "play/LevelEnabler.h"
#include "play/LevelManager.h"
#include "train/CarAIEnableOnTrigger.h"
#include "train/CharAIEnableOnTrigger.h"
#include "train/InstructionTriggerScript.h"
#include "train/OnTriggerFunctionalities.h"
#include "train/TrainAIEnableOnTrigger.h"
#include "train/TrainMovementScript.h"
#include "train/TrainSignalController.h"
#include "train/TrainSignalHandler.h"
#include "train/TrainStaticCamera.h"
#include "train/TrainStationTransform.h"
#include "train/TriggerPropertiesForTrain.h"

namespace {

using Kind = eTRIGGER_STATE;

// Disables the box alone: the volume's object stays active, so its companion script is not
// switched off along with it.
void switchOffBox(rh::GameObject& volume) {
  if (auto* box = volume.getComponent<rh::BoxCollider>()) box->setEnabled(false);
}

// An empty reference is skipped, so a level need not have both weather effects.
void showObject(const rh::ObjectRef& o, bool shown) {
  if (rh::GameObject* g = o.get()) g->setActive(shown);
}

}  // namespace

void TrainCollisionHandler::onStart() { mee = this; }

// Passes each reference through the clone map so that a copied train refers to its own parts and
// not to the template's. A new reference field needs its own line here.
void TrainCollisionHandler::onCloned(const rh::CloneMap& map) {
  _TriggerScript = map.map(_TriggerScript);
  _cCollider = map.map(_cCollider);
  _Particle = map.map(_Particle);
}

// TrainMovementScript calls this after a completed stop, when _cCollider still holds the volume
// recorded on entry; with none recorded it does nothing.
void TrainCollisionHandler::DisableCollider() {
  if (rh::Collider* c = _cCollider.get()) c->setEnabled(false);
}

void TrainCollisionHandler::onTriggerEnter(rh::Collider& other) {
  if (!IsEngine) return;
  rh::GameObject& volume = other.gameObject();
  TriggerPropertiesForTrain* record = volume.getComponent<TriggerPropertiesForTrain>();
  // Stored even when null, so a volume without a record does not leave the previous one standing.
  _TriggerScript = record;
  if (!record) {
    OnTutorialVolume(other);
    return;
  }
  GamePlayManager* director = GamePlayManager::Instance();
  switch (record->mTriggerState) {
    case Kind::None:
      break;
    case Kind::SpeedLimiter:
      if (TrainMovementScript* train = TrainMovementScript::Instance()) train->ResetSpeedLimiterValues(record->SpeedLimit);
      break;
    case Kind::Horn:
      if (director) director->OnResetHornBool(true);
      break;
    case Kind::HornGateClose:
      // The record keeps its kind, but the gate's own state is set to None after the first pass,
      // so a second entry finds no match and does not call the gate again.
      if (auto* gate = volume.getComponent<OnTriggerFunctionalities>()) {
        if (gate->mTriggerState == Kind::HornGateClose) gate->OnHornTriggerEnter();
        gate->mTriggerState = Kind::None;
      }
      break;
    case Kind::DirectionChangeEnable:
      if (director)
        director->ResetDirectionChangeValue(record->mb_IsFakeDirectionAvalaiable ? record->mFakeDirection
                                                                                 : record->mDirection);
      break;
    case Kind::StationStop:
      // Entering only notes the volume. The stop itself is decided in
      // TrainMovementScript::CheckForStationStop, which needs this flag, a read-out of 0 and a
      // real speed of at most 1 unit/s.
      _cCollider = &other;
      mb_IsStationTriggered = true;
      break;
    case Kind::DirectionChangeDisable:
      if (!director) break;
      // Forward the offer ends; backing over the switch offers it again.
      if (LevelEnabler::TrainDirection == 1)
        director->ResetDirectionChangeValue(eDIRECTION_TO_CHANGE::None);
      else if (LevelEnabler::TrainDirection == -1)
        director->ResetDirectionChangeValue(record->mDirection);
      break;
    case Kind::AITrainStart:
      if (auto* start = volume.getComponent<TrainAIEnableOnTrigger>()) start->OnTriggerToEnableAIMovement();
      break;
    case Kind::AICarStart:
      if (auto* start = volume.getComponent<CarAIEnableOnTrigger>()) start->OnTriggerToEnableAIMovement();
      // Runs whether or not a companion was found, so the volume gets one entry at most.
      switchOffBox(volume);
      break;
    case Kind::TrainSignalAlert:
      if (auto* signal = volume.getComponent<TrainSignalHandler>()) signal->SetSignalToRed();
      // A semaphore on the alert volume starts counting down to clear.
      if (auto* semaphore = volume.getComponent<TrainSignalController>()) semaphore->SetSignaltoRed();
      switchOffBox(volume);
      break;
    case Kind::TrainSignalAlertExit:
      if (director) director->OnSignalBroke();
      break;
    case Kind::LeftTrainStationTrigger:
    case Kind::RightTrainStationTrigger: {
      const bool left = record->mTriggerState == Kind::LeftTrainStationTrigger;
      // The level hears the side even without a director. Below, the director's target changes
      // only if the volume carries a TrainStationTransform, while its side flag is set in either
      // case.
      if (LevelManager* level = LevelManager::Instance()) level->SideGettingOff(left);
      if (!director) break;
      if (auto* station = volume.getComponent<TrainStationTransform>()) director->_currentTraget = station->_stationTransform;
      director->mb_IsStationLeftSide = left;
      break;
    }
    case Kind::StaticCameraEntry:
      if (auto* spot = volume.getComponent<TrainStaticCamera>(); spot && director) {
        // The spot may have no camera point; the director then gets the mode with a null
        // transform.
        rh::GameObject* point = spot->_currentTransform.get();
        director->OnStaticCameraEntry(spot->cameraMode, point ? &point->transform() : nullptr);
      }
      break;
    case Kind::StaticCameraExit:
      if (director) director->OnStaticCameraExit();
      break;
    case Kind::TunnelStaticCameraEntry:
    case Kind::TunnelStaticCameraExit:
      if (director) director->OnTunnelEnterTrain(record->mTriggerState == Kind::TunnelStaticCameraEntry);
      break;
    case Kind::AICharacterStart:
      if (auto* start = volume.getComponent<CharAIEnableOnTrigger>()) start->OnTriggerToEnableAICharsMovement();
      switchOffBox(volume);
      break;
    case Kind::MenuCameraChanger:
      if (auto* changer = volume.getComponent<CameraChangerHandler>()) changer->RequestToSwitchCamera(changer->_cameraIndex);
      rh::Log::info("MenuCameraChanger");
      break;
    // Showing one effect does not hide the other; each needs its own Off volume.
    case Kind::SnowEffectOn:
    case Kind::RainEffectOn:
      // The weather is shown here as well as hidden: the level's own choice.
      if (director) showObject(record->mTriggerState == Kind::SnowEffectOn ? director->SnowEffect : director->RainEffect, true);
      break;
    case Kind::SnowEffectOff:
      if (director) showObject(director->SnowEffect, false);
      break;
    case Kind::RainEffectOff:
      if (director) showObject(director->RainEffect, false);
      break;
  }
}

// Maps the lesson's trigger to the instruction card to show, for example StationStopTrigger to
// Card::Break. Only SpeedTrigger also records itself in GlobalVariables::mInsTrigger. NoTrigger
// returns before the collider is switched off, so such a volume stays live and shows nothing.
void TrainCollisionHandler::OnTutorialVolume(rh::Collider& volume) {
  using Trigger = e_INSTRUCTION_TRIGGER;
  using Card = e_INSTRUCTION_STATE;
  const auto* lesson = volume.gameObject().getComponent<InstructionTriggerScript>();
  if (!lesson) return;
  Card card = Card::NoInstruction;
  switch (lesson->mTriggerState) {
    case Trigger::SpeedTrigger:
      GlobalVariables::mInsTrigger = Trigger::SpeedTrigger;
      card = Card::SpeedLimit;
      break;
    case Trigger::ChangeDirectionLeft_Trigger: card = Card::ChangeDirection_Left; break;
    case Trigger::ChangeDirectionRight_Trigger: card = Card::ChangeDirection_Right; break;
    case Trigger::HornTrigger: card = Card::Horn; break;
    case Trigger::StationStopTrigger: card = Card::Break; break;
    case Trigger::AITrainSignalTrigger: card = Card::Signals; break;
    case Trigger::NoTrigger: return;
  }
  // Off before the card is requested, so the lesson cannot be triggered a second time, even when
  // there is no director to show it.
  volume.setEnabled(false);
  if (GamePlayManager* director = GamePlayManager::Instance()) director->SetInstructionVisibleOnTrigger(card);
}

void TrainCollisionHandler::onTriggerExit(rh::Collider& other) {
  if (!IsEngine) return;
  // An exit may come from a volume destroyed this frame.
  if (other.isDestroyed()) return;
  rh::GameObject& volume = other.gameObject();
  TriggerPropertiesForTrain* record = volume.getComponent<TriggerPropertiesForTrain>();
  _TriggerScript = record;
  if (!record) return;
  switch (record->mTriggerState) {
    case Kind::StationStop:
      // Only the volume recorded on entry is switched off and forgotten. Driving through without
      // stopping therefore uses up the station stop: backing into it does not raise the flag
      // again.
      if (_cCollider.get() == &other) {
        other.setEnabled(false);
        _cCollider = nullptr;
      }
      mb_IsStationTriggered = false;
      break;
    case Kind::Horn:
      if (GamePlayManager* director = GamePlayManager::Instance()) director->OnResetHornBool(false);
      volume.setActive(false);
      break;
    default:
      break;
  }
}

// Runs on cars as well as the engine, hence no IsEngine test. Outside GamePlay, contacts are
// ignored, so a train that rolls on after the level has ended cannot fail it.
void TrainCollisionHandler::onCollisionBegin(const rh::Collision& collision) {
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay || !collision.gameObject) return;
  rh::GameObject& obstacle = *collision.gameObject;
  if (!obstacle.compareTag(_sObstacleTag)) return;
  // A collision reported without contact points falls back to this object's own position.
  const rh::Vec3 impact = collision.contacts.empty() ? transform().position() : collision.contacts.front().point;

  if (TrainMovementScript* train = TrainMovementScript::Instance()) train->OnCollisionDisableLimits();
  if (SoundController* sounds = SoundController::Instance()) sounds->TrainCrash();
  CreateParticleOnCollision(impact);
  // Takes the body named by the collision first, then one on the obstacle itself, and adds one
  // only if both are lacking, so that the obstacle can be knocked away.
  rh::Rigidbody* body = collision.rigidbody ? collision.rigidbody : obstacle.getComponent<rh::Rigidbody>();
  if (!body) body = &obstacle.addComponent<rh::Rigidbody>();
  // A kinematic body would ignore the forces of the crash.
  body->setKinematic(false);
  body->setMass(kObstacleMass);
  // The marker is a child of this object, so after being placed at the impact it moves along with
  // the car that was hit.
  rh::GameObject& view = world().createObject(kCrashViewName, &transform());
  view.transform().setPosition(impact);
  // Comes last because it ends GamePlay: contacts of the other cars then fail the state test at
  // the top, and the crash effects are not repeated for each.
  lFailCall();
}

// Without a template the crash simply has no burst. The copy is moved first and activated last,
// which also lets the template itself be kept inactive.
void TrainCollisionHandler::CreateParticleOnCollision(const rh::Vec3& pos) {
  const rh::GameObject* effect = _Particle.get();
  if (!effect) return;
  rh::GameObject& burst = world().instantiate(*effect, &transform());
  burst.transform().setPosition(pos);
  burst.setActive(true);
}

// The state is set before the director is told, so OnLevelFailed already runs under LevelFailed.
// The same state stops the drive torque in TrainMovementScript.
void TrainCollisionHandler::lFailCall() {
  GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
  if (GamePlayManager* director = GamePlayManager::Instance()) director->OnLevelFailed();
}
