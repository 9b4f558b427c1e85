/*
 * Registers named read-outs of the running level in the global variable table, each a small
 * function that fetches its value when called. Director, train and timer figures go through their
 * component's Instance(), so no closure here holds a pointer to a level object. A figure whose
 * owner is absent gives JSON null, which a reader can tell apart from a real 0 or false.
 */
#include "play/GamePlayTrace.h"

#include <sys/resource.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "platform/engine/Variables.h"
#include "platform/ui/Text.h"
#include "play/GamePlayManager.h"
#include "play/GameTimerHandler.h"
#include "play/LevelData.h"
#include "play/LevelEnabler.h"
#include "platform/engine/World.h"
#include "train/TrainCollisionHandler.h"
#include "train/TrainSignalController.h"
#include "train/TrainSignalHandler.h"
#include "train/TriggerPropertiesForTrain.h"
#include "train/TrainMovementScript.h"
#include "train/PatternManager.h"

namespace {

// Passes the address of Instance, not its result, so registering needs no director to exist yet.
template <class Fn>
void addDirector(const char* name, Fn read) {
  rh::Variables::global().addOf(name, &GamePlayManager::Instance, read);
}

template <class Fn>
void addTrain(const char* name, Fn read) {
  rh::Variables::global().addOf(name, &TrainMovementScript::Instance, read);
}

// The values read through here are static members of LevelEnabler and could be read with no level
// at all. The Instance() test turns them into null then, so a value left from an earlier level
// isn't reported. Both branches are spelled as json because the conditional needs one common type.
template <class Fn>
void addLevel(const char* name, Fn read) {
  rh::Variables::global().add(name, [read] { return LevelEnabler::Instance() ? nlohmann::json(read()) : nlohmann::json(); });
}

}  // namespace

void registerGamePlayVariables() {
  addTrain("m_fTrainSpeed", [](const TrainMovementScript& t) { return t.m_fTrainSpeed; });
  addTrain("m_iSpeedLimiterValue", [](const TrainMovementScript& t) { return t.m_iSpeedLimiterValue; });
  addDirector("f_DiffInSpeed", [](const GamePlayManager& d) { return d.f_DiffInSpeed; });
  addDirector("mb_IsBreak", [](const GamePlayManager& d) { return d.mb_IsBreak; });
  addDirector("mi_XPPoint", [](const GamePlayManager& d) { return d.mi_XPPoint; });
  // Two things can be absent here, the director and its label, and either one gives null. An
  // existing label with no text gives an empty string instead.
  rh::Variables::global().add("SpeedText", [] {
    const GamePlayManager* d = GamePlayManager::Instance();
    const rh::Text* label = d ? d->_gSpeed.get() : nullptr;
    return label ? nlohmann::json(label->text) : nlohmann::json();
  });
  addDirector("mDirectionToChange", [](const GamePlayManager& d) { return enumName(d.mDirectionToChange); });
  addDirector("mi_DirectionChangeArrayVal", [](const GamePlayManager& d) { return d.mi_DirectionChangeArrayVal; });
  addDirector("mb_HornEnabled", [](const GamePlayManager& d) { return d.mb_HornEnabled; });
  // Takes a pointer to member, so one body serves several labels. The inner lambda must capture
  // `field` by value, since it outlives this call.
  auto label = [](const char* name, rh::Ref<rh::Text> GamePlayManager::*field) {
    rh::Variables::global().add(name, [field] {
      const GamePlayManager* d = GamePlayManager::Instance();
      const rh::Text* text = d ? (d->*field).get() : nullptr;
      return text ? nlohmann::json(text->text) : nlohmann::json();
    });
  };
  label("MaxSpeedText", &GamePlayManager::_SpeedLimitText);
  label("WarningText", &GamePlayManager::_WarningText);
  // Where the engine is, and how many crash marks the level holds.
  addTrain("EnginePosition", [](const TrainMovementScript& t) {
    const rh::Rigidbody* e = t.EngineRigidBody();
    // Spelled as json() so that both returns have the same type, which a lambda without a declared
    // return type requires.
    if (!e) return nlohmann::json();
    const rh::Vec3 p = e->transform().position();
    return nlohmann::json::array({p.x, p.y, p.z});
  });
  addTrain("LevelFailedCameraView", [](const TrainMovementScript& t) {
    // A std::function because the lambda has to call itself by name. Capturing by reference is
    // fine, as `count` is used only before the enclosing read returns. Each call adds 1 for a
    // matching name plus its children's totals: a matching object with two matching leaf children
    // gives 3.
    std::function<int(const rh::Transform&)> count = [&](const rh::Transform& at) {
      int n = at.gameObject().name() == TrainCollisionHandler::kCrashViewName;
      for (const rh::Transform* c : at.children()) n += count(*c);
      return n;
    };
    return count(t.transform());
  });
  // Every signal's aspect, in the level's order: each rides its alert volume,
  // lit signals and semaphores alike.
  addTrain("SignalAspects", [](const TrainMovementScript& t) {
    nlohmann::json aspects = nlohmann::json::array();
    for (const TriggerPropertiesForTrain* v : t.world().findObjectsOfType<TriggerPropertiesForTrain>()) {
      if (v->mTriggerState != eTRIGGER_STATE::TrainSignalAlert) continue;
      // A volume with neither component adds no entry, so positions in the array count signals,
      // not alert volumes.
      if (const auto* s = v->getComponent<TrainSignalHandler>()) aspects.push_back(enumName(s->mCurrentSignal));
      if (const auto* s = v->getComponent<TrainSignalController>()) aspects.push_back(enumName(s->mCurrentSignal));
    }
    return aspects;
  });
  addLevel("TrainDirection", [] { return LevelEnabler::TrainDirection; });
  addLevel("ReverseDone", [] { return LevelEnabler::ReverseDone; });
  // The countdown, its label and colour, the stars, the stops still to make.
  auto timer = [](const char* name, auto read) {
    // `read` is copied into the closure, which stays in the table after this function has
    // returned.
    rh::Variables::global().add(name, [read] {
      const GameTimerHandler* t = GameTimerHandler::Instance();
      return t ? nlohmann::json(read(*t)) : nlohmann::json();
    });
  };
  timer("mf_LevelCompleteTimer", [](const GameTimerHandler& t) { return t.mf_LevelCompleteTimer; });
  timer("isTimmerUpdate", [](const GameTimerHandler& t) { return t.isTimmerUpdate; });
  timer("TimerText", [](const GameTimerHandler& t) {
    const rh::Text* label = t.gameObject().getComponent<rh::Text>();
    // A timer without a label gives an empty string, while no timer at all gives null.
    return label ? label->text : std::string();
  });
  timer("TimerAlert", [](const GameTimerHandler& t) {
    const rh::Text* label = t.gameObject().getComponent<rh::Text>();
    // True only while the label has the alert colour at this moment. The label blinks near the
    // end, so false doesn't prove that plenty of time is left.
    return label && label->color() == t.AlertColor;
  });
  addDirector("isLightsOn", [](const GamePlayManager& d) { return d.isLightsOn; });
  addDirector("iCameraCurrentView", [](const GamePlayManager& d) { return d.iCameraCurrentView; });
  addDirector("unlockedStars", [](const GamePlayManager& d) { return d.unlockedStars; });
  addDirector("_iCurrentStationIndex", [](const GamePlayManager& d) { return d._iCurrentStationIndex; });
  PatternManager::registerVariables();
  // The process's peak memory so far, for runs that must stay flat.
  rh::Variables::global().add("memory.peakKb", [] {
    // Zeroed first, so a failed getrusage reads as 0. ru_maxrss is a high-water mark that doesn't
    // fall when memory is freed, and Linux gives it in kilobytes. It needs no level, so it is
    // never null.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return nlohmann::json(u.ru_maxrss);
  });
  rh::Variables::global().add("_LevelStop", [] {
    const LevelData* data = LevelData::Instance();
    // The empty test must come before front(), which is undefined on an empty vector.
    return data && !data->_levelInfo.empty() ? nlohmann::json(data->_levelInfo.front()._LevelStop) : nlohmann::json();
  });
}
