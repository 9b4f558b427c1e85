/*
 * Keeps an endless track going by reusing a set of patterns, placing the next at the head of the
 * one before. onStart parks all but the start pattern; the engine running into an armed generate
 * volume leads to SetToNextPattern, which shifts the ids and brings the next pattern in. In random
 * order onUpdate picks and prepares that pattern over several frames beforehand, and the hand-over
 * finishes what is left; in a queue all is done at the hand-over. onUpdate also tells LevelLayout
 * which pattern the engine is on.
 */
#include "train/PatternManager.h"

#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Variables.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "play/LevelLayout.h"
#include "train/PatternController.h"
#include "train/TrackChangeHandler.h"
#include "train/TrainMovementScript.h"

PatternManager* PatternManager::Instance() { return rh::InstanceOf<PatternManager>::get(); }

void PatternManager::registerVariables() {
  // The getters look the manager up when read, so they can be registered before one exists; until
  // then they give -1.
  auto get = [](int PatternManager::*field) {
    return [field]() -> nlohmann::json {
      PatternManager* m = Instance();
      return m ? m->*field : -1;
    };
  };
  rh::Variables::global().add("pattern.next", get(&PatternManager::nextPatternId));
  rh::Variables::global().add("pattern.current", get(&PatternManager::currentPatternId));
  rh::Variables::global().add("pattern.previous", get(&PatternManager::previousPatternId));
  rh::Variables::global().add("pattern.laps", get(&PatternManager::LapCount));
  rh::Variables::global().add("pattern.placed", get(&PatternManager::patternsPlaced));
}

// Null for an index out of range, negative ones included, so callers can pass an id that is not
// set.
PatternScript* PatternManager::pattern(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= Patterns.size()) return nullptr;
  return Patterns[static_cast<size_t>(index)].get();
}

// Which id names the pattern in use depends on the order: a hand-over shifts it into
// previousPatternId for a queue, into currentPatternId for random order.
int PatternManager::patternInUse() const {
  if (patternsPlaced == 0) return startPatternID;
  return PatternsGeneration == ePATTERN_GENERATION::Queue ? previousPatternId : currentPatternId;
}

void PatternManager::onStart() {
  rh::InstanceOf<PatternManager>::set(this);
  startPatternID = 2;
  if (Patterns.size() <= static_cast<size_t>(startPatternID)) {
    rh::Log::error("PatternManager: the endless track needs at least three patterns, it has " +
                   std::to_string(Patterns.size()));
    return;
  }
  ApplyLook(startPatternID);
  for (size_t i = 0; i < Patterns.size(); ++i)
    if (static_cast<int>(i) != startPatternID)
      if (PatternScript* p = Patterns[i].get()) p->transform().setPosition(kParking);
  nextPatternId = previousPatternId = startPatternID;
  // In the tutorial the start pattern's volume is not armed here, so running into it brings no
  // hand-over.
  if (!isTutorialMode) armGenerate(startPatternID);
}

void PatternManager::onUpdate() {
  LevelLayout* layout = LevelLayout::Instance();
  const TrainMovementScript* train = TrainMovementScript::Instance();
  const rh::Rigidbody* engine = train ? train->EngineRigidBody() : nullptr;
  if (!layout || !engine) return;
  const rh::Vec3 at = engine->gameObject().transform().position();
  // The next pattern but one, made ready a step a frame while the train
  // runs through the one in hand (random order; a queue places ahead as it
  // is). Before the first hand-over nothing is behind the train: the first
  // is made ready once it has left its start, clear of what the start of a
  // run does.
  if (!startSeen_) {
    startSeen_ = true;
    startAt_ = at;
  }
  if (PatternsGeneration == ePATTERN_GENERATION::Random && Patterns.size() >= 3 && !isTutorialMode) {
    const PatternScript* inHand = pattern(patternsPlaced > 0 ? currentPatternId : startPatternID);
    const bool clear = patternsPlaced > 0 ? (at - (inHand ? inHand->transform().position() : at)).z >= prepareAfter
                                          : glm::length(at - startAt_) >= kFirstPrepareAfter;
    if (upcomingId < 0 && inHand && clear) {
      // Leaves out the pattern in hand and the one ahead: with 0 in hand, 3 ahead and four
      // patterns, the pick is 1 or 2, to be joined on to 3.
      upcomingId = RequestToGenerateRandomNumber(currentPatternId, nextPatternId, static_cast<int>(Patterns.size()));
      upcomingAfter_ = nextPatternId;
      upcomingSteps = 0;
    }
    // Once all steps are done the pattern waits until SetToNextPattern takes it and sets
    // upcomingId back to -1.
    if (upcomingId >= 0 && upcomingSteps < kPrepareSteps) {
      prepareStep();
      ++handOverWork;
    }
  }
  // The pattern in use is tried first and the first match wins; with no match the layout keeps its
  // last values.
  for (int id : {patternInUse(), nextPatternId, previousPatternId}) {
    const PatternScript* p = pattern(id);
    if (!p || static_cast<size_t>(id) >= definitions.size()) continue;
    const rh::Vec3 local = at - p->transform().position();
    // The plain subtraction takes patterns as unturned, running along z. With a head.z of 1000, a
    // local z from 0 to just under 1000 counts; 1000 itself is left to the pattern joined on
    // there.
    if (local.z < 0 || local.z >= definitions[static_cast<size_t>(id)]->head.z || std::abs(local.x) > 600) continue;
    layout->definition = definitions[static_cast<size_t>(id)];
    layout->origin = p->transform().position();
    return;
  }
}

// Does one step of preparing upcomingId and returns whether steps remain.
bool PatternManager::prepareStep(bool hurry) {
  switch (upcomingSteps) {
    case 0: {
      // Where it joins on: the head of the pattern that will be in hand.
      const PatternScript* from = pattern(upcomingAfter_);
      const rh::GameObject* head = from ? from->head.get() : nullptr;
      place(upcomingId, head ? head->transform().position() : rh::Vec3(0, 0, 0));
      if (rh::PhysicsSystem* physics = rh::PhysicsSystem::of(world()))
        if (const PatternScript* p = pattern(upcomingId)) physics->spreadMoves(p->gameObject(), kVolumesPerStep);
      break;
    }
    case 1:
      // The physics brings its volumes to their new place a few a step; in
      // a hurry, the next step brings the rest.
      if (rh::PhysicsSystem* physics = rh::PhysicsSystem::of(world()); physics && physics->spreadingMoves()) {
        // Returns before the counter moves, so this step repeats on later frames. In a hurry it
        // must move on, or the loop in SetToNextPattern could spin without end.
        if (!hurry) return true;
        physics->stopSpreadingMoves();
      }
      break;
    default:
      // The first two steps are the move and the wait, so step 2 resets part 0.
      if (upcomingSteps - 2 < kResetParts) resetPart(upcomingId, upcomingSteps - 2);  // put back, a part a frame
      // Its generate volume armed last, where the pattern now is.
      if (upcomingSteps + 1 == kPrepareSteps) armGenerate(upcomingId);
      break;
  }
  ++upcomingSteps;
  return upcomingSteps < kPrepareSteps;
}

void PatternManager::place(int index, const rh::Vec3& at) {
  PatternScript* p = pattern(index);
  if (!p) return;
  // Its land is in its own space and comes along: what is still in reach of
  // the camera stays, what is not is let go of, and the rest is built as the
  // camera comes.
  p->transform().setPosition(at);
}

void PatternManager::armGenerate(int index) {
  if (const PatternScript* p = pattern(index))
    if (rh::GameObject* g = p->nextPatternGenerate.get())
      if (auto* controller = g->getComponent<PatternController>()) controller->armed = true;
}

void PatternManager::SetToNextPattern() {
  const int size = static_cast<int>(Patterns.size());
  if (size < 3) return;  // no pick could keep clear of the two in use
  int after = 0;  // the pattern whose head the next one is put at
  if (PatternsGeneration == ePATTERN_GENERATION::Queue) {
    // With four patterns and 3 ahead, 3 becomes the one in use, 0 comes next and LapCount goes up
    // by one.
    previousPatternId = nextPatternId;
    if (++nextPatternId >= size) {
      nextPatternId = 0;
      ++LapCount;
    }
    after = previousPatternId;
  } else {
    // The ids move up one place: the one ahead is now in use, and the one in use falls behind.
    previousPatternId = currentPatternId;
    currentPatternId = nextPatternId;
    // Picked and made ready beforehand (what is left of that is done now),
    // or picked and placed here.
    const bool ready = upcomingId >= 0;
    randonNum = ready ? upcomingId : RequestToGenerateRandomNumber(previousPatternId, currentPatternId, size);
    nextPatternId = randonNum;
    after = currentPatternId;
    // The steps have placed, reset and armed the prepared pattern, so this branch returns before
    // the code below would do it again.
    if (ready) {
      while (upcomingSteps < kPrepareSteps) prepareStep(true);
      upcomingId = -1;
      ++patternsPlaced;
      ++handOverWork;
      RequestToEnableEffect(currentPatternId, false);
      rh::Log::info("Pattern " + std::to_string(nextPatternId + 1) + " ahead");
      return;
    }
  }
  PatternScript* from = pattern(after);
  rh::GameObject* head = from ? from->head.get() : nullptr;
  place(nextPatternId, head ? head->transform().position() : rh::Vec3(0, 0, 0));
  armGenerate(nextPatternId);
  ++patternsPlaced;
  ++handOverWork;
  // The reset comes after the placing, since trains are put at their first waypoint's present
  // position.
  OnRequestToResetTrack();
  if (PatternsGeneration == ePATTERN_GENERATION::Random) RequestToEnableEffect(currentPatternId, false);
  rh::Log::info("Pattern " + std::to_string(nextPatternId + 1) + " ahead");
}

int PatternManager::RequestToGenerateRandomNumber(int previous, int current, int size) const {
  if (size < 3) return 0;
  int r = 0;
  // With three or more patterns, an index other than the two left out exists, so drawing again
  // comes to an end.
  do r = rh::Random::range(0, size);
  while (r == previous || r == current);
  return r;
}

void PatternManager::OnRequestToResetTrack() { resetTrack(nextPatternId); }

void PatternManager::resetTrack(int index) {
  for (int part = 0; part < kResetParts; ++part) resetPart(index, part);
}

// Splitting the reset lets prepareStep spread it over frames, while resetTrack runs it at once.
// The default case takes part kResetParts - 2 as the first half of the people and any other as the
// second, so a new case needs kResetParts raised with it.
void PatternManager::resetPart(int index, int part) {
  PatternScript* p = pattern(index);
  if (!p) return;
  auto show = [](const rh::ObjectRef& o) {
    if (rh::GameObject* g = o.get()) g->setActive(true);
  };
  switch (part) {
    case 0:
      for (const TrackInfo& t : p->_scrTrackChange) {
        if (TrackChangeHandler* h = t.trackChanger.get()) h->OnResetChangeTrack();
        show(t.startCollider);
      }
      for (const CrowdCrossingInfo& c : p->_CrowdCrossingInfo) show(c.hornCollider);
      break;
    case 1:
      for (const RoadCrossingInfo& c : p->_RoadCrossingInfo) {
        show(c.hornCollider);
        if (OnTriggerFunctionalities* gate = c.onTrigger.get()) gate->OnHornReset();
      }
      break;
    case 2:
      for (const auto& train : p->_AIWayPointMovement)
        if (AIWayPointMovement* t = train.get()) t->OnRequestToSetInitialPosition();
      break;
    case 3:
      for (const auto& signal : p->_AISignalHandler)
        if (TrainSignalHandler* s = signal.get()) s->_AITrainSignalReset();
      break;
    case 4:
      if (rh::Collider* trigger = p->_stationInfo._StationTrigger.get()) trigger->setEnabled(true);
      break;
    case 5:
      show(p->_stationInfo._StationStopPoint);
      show(p->_stationInfo._StationRoadBlocker);
      break;
    default: {
      // The people in two halves: a walker switched on starts its animation.
      const size_t n = p->_characterInfo.size(), half = (n + 1) / 2;
      const size_t from = part == kResetParts - 2 ? 0 : half, to = part == kResetParts - 2 ? half : n;
      for (size_t i = from; i < to; ++i)
        if (rh::GameObject* o = p->_characterInfo[i]._Character.get()) {
          // A local position, so it holds wherever the pattern was placed; it is set before the
          // person is switched on.
          o->transform().setLocalPosition(p->_characterInfo[i]._InitialPosition);
          o->setActive(true);
        }
      break;
    }
  }
}

// Leaves at most one effect on. The parameter hides the method pattern() in here.
void PatternManager::RequestToEnableEffect(int pattern, bool isTunnelEnter) {
  for (const rh::ObjectRef& o : particles)
    if (rh::GameObject* g = o.get()) g->setActive(false);
  const int r = rh::Random::range(0, 100);
  // A draw of 50 or less, or a tunnel, leaves them all off.
  if (r <= 50 || isTunnelEnter) return;
  // An id outside 0 to 3 gives particles.size(), which fails the test below.
  const size_t which = pattern == 2 ? 0 : (pattern == 0 || pattern == 1 || pattern == 3) ? 1 : particles.size();
  if (which < particles.size())
    if (rh::GameObject* g = particles[which].get()) g->setActive(true);
}

// Skyboxes, looks and lights are checked apart, so a list too short for the index skips only its
// own part. The lights all go off first, so a missing entry there leaves none of them on.
void PatternManager::ApplyLook(int index) {
  rh::RenderSettings* settings = world().findObjectOfType<rh::RenderSettings>();
  if (settings && static_cast<size_t>(index) < skyboxes.size() && skyboxes[static_cast<size_t>(index)])
    settings->skybox = skyboxes[static_cast<size_t>(index)];
  if (settings && static_cast<size_t>(index) < looks.size()) {
    const Look& look = looks[static_cast<size_t>(index)];
    settings->ambientLight = look.ambient;
    settings->fogColor = look.fogColor;
    settings->fogDensity = look.fogDensity;
  }
  for (const rh::ObjectRef& o : lights)
    if (rh::GameObject* g = o.get()) g->setActive(false);
  if (static_cast<size_t>(index) < lights.size())
    if (rh::GameObject* g = lights[static_cast<size_t>(index)].get()) {
      g->setActive(true);
      if (settings)
        if (auto* sun = g->getComponentInChildren<rh::Light>()) settings->sun = sun;
    }
}
