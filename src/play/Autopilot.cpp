#include "play/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/GlobalVariables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Variables.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "play/GamePlayManager.h"
#include "play/GameTimerHandler.h"
#include "play/LevelData.h"
#include "play/LevelLayout.h"
#include "play/RaceDirector.h"
#include "train/TrainMovementScript.h"
#include "train/TrainSignalController.h"
#include "train/TrainSignalHandler.h"

namespace {

using State = eGAME_STATE;

// The read-out's units of a speed in m/s, and back (read-out = v^2 / 5).
float readoutOf(float v) { return v * v / 5.f; }
float metresPerSecond(float readout) { return std::sqrt(std::max(0.f, readout) * 5.f); }

// Where the engine is aimed to come to rest when it stops short of the stop
// point: the stop volume holds it from here on.
constexpr float kStopReached = 1.5f;
// Metres before a lower limit's sign by which the train is down to it.
constexpr float kLimitLead = 20.f;
// Seconds of the brake's own build-up it allows for before it bites.
constexpr float kBrakeLead = 0.8f;
// Seconds it stands at a red signal before going on past it.
constexpr float kLongestSignalWait = 15.f;
// Metres before a red signal the engine stands, clear of what lies past it.
constexpr float kSignalStand = 25.f;
// The crawl it creeps up to a stop at, m/s.
constexpr float kCrawl = 2.5f;
// Seconds after the end of a level before the run ends: the result pop-up
// has counted its coins by then.
constexpr float kEndLinger = 1.5f;

}  // namespace

Autopilot* Autopilot::Instance() { return rh::InstanceOf<Autopilot>::get(); }

Autopilot& Autopilot::install(rh::World& world) {
  if (Autopilot* a = world.findObjectOfType<Autopilot>(true)) return *a;
  rh::GameObject& o = world.createObject("Autopilot");
  world.keepAlive(o);
  return o.addComponent<Autopilot>();
}

void Autopilot::registerVariables() {
  auto add = [](const char* name, auto read) { rh::Variables::global().addOf(name, &Instance, read); };
  add("autopilot.at", [](const Autopilot& a) { return a.trackAt; });
  add("autopilot.target", [](const Autopilot& a) { return a.targetSpeed; });
  add("autopilot.lever", [](const Autopilot& a) { return a.lever; });
  add("autopilot.brake", [](const Autopilot& a) { return a.braking; });
  add("autopilot.horn", [](const Autopilot& a) { return a.horning; });
  add("autopilot.nextStop", [](const Autopilot& a) { return a.nextStop; });
}

void Autopilot::newLevel(const LevelDefinitionPtr& level) {
  level_ = level;
  located_ = false;
  locateNear_.reset();
  controls_.clear();
  trackAt = level ? level->trainStart : 0;
  // A pattern's station is a stop ahead, not the one the train starts from.
  nextStop = level && level->pattern ? 0 : 1;
  result.clear();
  endTime_ = 0;
  tapWait_ = 0;
  swipeFrames_ = 0;
  lampsChecked_ = false;
  signals_.clear();
  standing_ = 0;
  // A scene change took the old controls away with the fingers on them.
  lever_.down = brake_.down = horn_.down = direction_.down = false;
  braking = horning = false;
}

void Autopilot::onUpdate() {
  const LevelLayout* layout = LevelLayout::Instance();
  const LevelDefinitionPtr level = layout ? layout->definition : nullptr;
  if (level && level_ && level != level_ && level->pattern && level_->pattern) {
    // The endless track hands the train on to the next pattern: the same
    // run, with the line ahead read afresh from the start of the new
    // pattern, where the train has just run onto it off the end of the old.
    locateNear_ = std::max(0.f, trackAt - level_->track.length());
    level_ = level;
    located_ = false;
    nextStop = 0;
    signals_.clear();
  } else if (level != level_) {
    newLevel(level);
  }
  if (!level_ || !GamePlayManager::Instance()) return;
  const float dt = world().time().unscaledDeltaTime;
  tapWait_ = std::max(0.f, tapWait_ - dt);
  // Two players race each other: the level's own train stands aside, and
  // the run ends once the race is decided.
  if (const RaceDirector* race = RaceDirector::Instance(); race && race->players == 2) {
    if (race->decided()) afterRace(dt);
    return;
  }
  switch (GlobalVariables::mGameState) {
    case State::GamePlay:
      lampsForTheLight();
      drive(dt);
      break;
    case State::StartStation:
    case State::MiddleStation:
    case State::LastStation:
    case State::Station: atStation(); break;
    case State::LevelComplete:
    case State::LevelFailed: afterEnd(dt); break;
    default: break;
  }
}

// ---- driving --------------------------------------------------------------------------------

void Autopilot::locateEngine() {
  const TrainMovementScript* train = TrainMovementScript::Instance();
  const rh::Rigidbody* engine = train ? train->EngineRigidBody() : nullptr;
  if (!engine) return;
  const LevelLayout* layout = LevelLayout::Instance();
  const rh::Vec3 origin = layout ? layout->origin : rh::Vec3(0, 0, 0);
  const rh::Vec3 p = engine->gameObject().transform().position() - origin;
  const TrackLayout& track = level_->track;
  trackAt = track.nearestDistance(p, located_ ? std::optional(trackAt) : locateNear_);
  // Not where it was thought to be: the whole line is searched.
  if (!located_ && locateNear_ && glm::length(track.pointAt(trackAt).position - p) > 10)
    trackAt = track.nearestDistance(p, std::nullopt);
  locateNear_.reset();
  if (!located_) {
    // The signals along the line, each by the place it stands at (its
    // handler rides the volume where the driver comes in sight of it).
    signals_.clear();
    std::vector<rh::Vec3> alerts;  // where each of the line's signals comes in sight
    alerts.reserve(level_->signals.size());
    for (const SignalPlace& s : level_->signals) alerts.push_back(track.pointAt(s.at - s.alert).position);
    auto placeOf = [&](const rh::Component& c, SignalSeen seen) {
      const rh::Vec3 q = c.gameObject().transform().position() - origin;
      float nearest = 1e30f;
      for (size_t i = 0; i < alerts.size(); ++i) {
        const float d = glm::length(alerts[i] - q);
        if (d < nearest) nearest = d, seen.at = level_->signals[i].at;
      }
      if (nearest < 40) signals_.push_back(seen);
    };
    // Through the lists of the two types, not every object of the scene: on
    // the endless track this is done at every pattern.
    auto usable = [](const rh::Component& c) { return !c.isDestroyed() && !c.gameObject().isSuspended(); };
    for (TrainSignalHandler* h : world().componentsOfType<TrainSignalHandler>()) {
      if (!usable(*h)) continue;
      SignalSeen seen;
      seen.handler = h;
      placeOf(*h, seen);
    }
    for (TrainSignalController* c : world().componentsOfType<TrainSignalController>()) {
      if (!usable(*c)) continue;
      SignalSeen seen;
      seen.semaphore = c;
      placeOf(*c, seen);
    }
  }
  located_ = true;
}

bool Autopilot::SignalSeen::red() const {
  if (const TrainSignalHandler* h = handler.get()) return h->mCurrentSignal == e_TRAIN_SIGNAL::Red;
  // A semaphore stands at danger until its time is up.
  if (const TrainSignalController* c = semaphore.get()) return c->mCurrentSignal != e_TRAIN_SIGNAL::Green;
  return false;
}

float Autopilot::stopPointOf(size_t station) const {
  // The middle of the station's stop volume, which the stop board marks.
  return level_->stations[station].stopAt;
}

// The speed the train may have here so that it can still keep every
// constraint it sees ahead: each limit by its sign, the stop at its point.
float Autopilot::targetAt(float v) const {
  const TrainMovementScript* train = TrainMovementScript::Instance();
  const int limit = train ? train->m_iSpeedLimiterValue : 0;
  float target = metresPerSecond(static_cast<float>(limit - limitMargin));
  const float lead = v * kBrakeLead;
  auto keep = [&](float at, float speed) {
    const float d = std::max(0.f, at - trackAt - lead);
    target = std::min(target, std::sqrt(speed * speed + 2 * planBrake * d));
  };
  for (const SpeedLimitPlace& s : level_->speedLimits)
    if (s.at > trackAt && s.at < trackAt + sightDistance && s.limit < limit)
      keep(s.at - kLimitLead, metresPerSecond(static_cast<float>(s.limit - limitMargin)));
  if (static_cast<size_t>(nextStop) < level_->stations.size()) {
    const float stop = stopPointOf(static_cast<size_t>(nextStop));
    if (stop - trackAt < sightDistance) {
      const float d = stop - trackAt;
      if (d <= kStopReached) return 0;
      keep(stop, 0);
      // The last stretch at a crawl, so that the brake brings it to rest on the spot.
      target = std::max(target, std::min(kCrawl, std::sqrt(2 * planBrake * d)));
    }
  }
  // A red signal in sight: to a stand before it, until it shows green.
  for (const SignalSeen& s : signals_) {
    if (s.at < trackAt - 5 || s.at > trackAt + sightDistance) continue;
    if (!s.red() || s.givenUp) continue;
    const float d = s.at - kSignalStand - trackAt;
    if (d <= kStopReached) return 0;
    keep(s.at - kSignalStand, 0);
    target = std::max(target, std::min(kCrawl, std::sqrt(2 * planBrake * d)));
  }
  // The buffers at the end of the line (a pattern's runs on into the next).
  if (!level_->pattern) keep(level_->track.length() - 15.f, 0);
  return target;
}

void Autopilot::drive(float dt) {
  TrainMovementScript* train = TrainMovementScript::Instance();
  const rh::Rigidbody* engine = train ? train->EngineRigidBody() : nullptr;
  if (!engine) return;
  locateEngine();
  const float v = glm::length(engine->velocity());
  targetSpeed = targetAt(v);
  // A red signal that stays red however long the train stands: after a
  // while the driver goes on past it, as told to by the signal box.
  standing_ = targetSpeed <= 0 && v < 0.5f ? standing_ + dt : 0;
  if (standing_ > kLongestSignalWait)
    for (SignalSeen& s : signals_)
      if (!s.givenUp && s.at > trackAt && s.at < trackAt + kSignalStand + 10) {
        s.givenUp = true;
        rh::Log::info("Autopilot: the signal at " + std::to_string(static_cast<int>(s.at)) + " m stays red; going on past it");
        targetSpeed = targetAt(v);
      }

  // Brake when too fast for what is ahead, let go once back under it.
  // Over the posted limit costs the XP of every second there, so a coast
  // downhill that takes it over is braked too.
  const bool stopHere = targetSpeed <= 0;
  if (stopHere || v > targetSpeed + 0.7f || train->m_fTrainSpeed > static_cast<float>(train->m_iSpeedLimiterValue))
    braking = true;
  else if (v < targetSpeed + 0.1f)
    braking = false;

  if (braking) {
    // The lever down first, the finger off it, then the brake.
    setLever(0);
    if (!lever_.down) hold(brake_, "Brake", true);
  } else {
    hold(brake_, "Brake", false);
    // The lever sets the top speed the train drives up to.
    const float top = train->_fMaxSpeedOfTrain > 0 ? train->_fMaxSpeedOfTrain : 1.f;
    setLever(std::clamp(readoutOf(targetSpeed) / top, 0.f, 1.f));
  }

  // The horn through every horn zone.
  bool inZone = false;
  for (const HornZonePlace& z : level_->hornZones) inZone = inZone || (trackAt >= z.at && trackAt <= z.at + z.length);
  horning = inZone;
  hold(horn_, "Horn", inZone);

  // A switch on offer is thrown where the line ahead leaves along its
  // diverging branch (the other way is a siding that ends in buffers), to the
  // side the offer takes.
  const SwitchLayout* coming = nullptr;
  for (const SwitchLayout& s : level_->track.switches())
    if (s.onMainLine && s.at > trackAt && (!coming || s.at < coming->at)) coming = &s;
  const GamePlayManager* director = GamePlayManager::Instance();
  const eDIRECTION_TO_CHANGE offered = director ? director->mDirectionToChange : eDIRECTION_TO_CHANGE::None;
  if (coming && coming->lineDiverging && offered == eDIRECTION_TO_CHANGE::Left)
    swipeDirection(-1);
  else if (coming && coming->lineDiverging && offered == eDIRECTION_TO_CHANGE::Right)
    swipeDirection(1);
  else
    swipeDirection(0);
}

void Autopilot::lampsForTheLight() {
  if (lampsChecked_) return;
  const EnvironmentInfo& e = level_->environment;
  const GamePlayManager* director = GamePlayManager::Instance();
  if (e.daylight() > 0.3f || (director && director->isLightsOn)) {
    lampsChecked_ = true;
    return;
  }
  if (tap("Light")) lampsChecked_ = true;
}

void Autopilot::atStation() {
  liftAll();
  if (GlobalVariables::mGameState != State::StartStation) {
    // Stopped at a stop: on to the next one once this one is behind.
    for (size_t i = static_cast<size_t>(nextStop); i < level_->stations.size(); ++i)
      if (std::abs(stopPointOf(i) - trackAt) < level_->stations[i].length / 2 + 20) nextStop = static_cast<int>(i) + 1;
  }
  // An endless stop sends the train on by itself.
  if (tapWait_ > 0 || GlobalVariables::mGameState == State::Station) return;
  if (tap("DoorOpen") || tap("DoorClose")) tapWait_ = 0.3f;
}

void Autopilot::afterEnd(float dt) {
  liftAll();
  endTime_ += dt;
  // In a race the run goes on until the other train is in too.
  if (const RaceDirector* race = RaceDirector::Instance(); race && !race->decided()) endTime_ = 0;
  if (!result.empty() || endTime_ < kEndLinger) return;
  const GamePlayManager* director = GamePlayManager::Instance();
  const LevelData* data = LevelData::Instance();
  const GameTimerHandler* timer = GameTimerHandler::Instance();
  const bool complete = GlobalVariables::mGameState == State::LevelComplete;
  const int stars = director ? director->unlockedStars : 0;
  int coins = 0;
  if (data) coins = stars >= 3 ? data->mi_CoinReward3 : stars == 2 ? data->mi_CoinReward2 : stars == 1 ? data->mi_CoinReward1 : 0;
  const float left = timer ? timer->mf_LevelCompleteTimer : 0;
  const int countdown = level_->levelInfo.front()._LevelSec;
  char line[256];
  std::snprintf(line, sizeof line, "Autopilot: %s %s: %d stars, %d XP, %d coins, %.1f s left of %d s (%.0f%%)",
                world().activeSceneName().c_str(), complete ? "complete" : "failed", stars, director ? director->mi_XPPoint : 0,
                coins, std::max(0.f, left), countdown, 100.f * std::max(0.f, left) / static_cast<float>(countdown));
  result = line;
  rh::Log::info(result);
  if (quitAtEnd) world().requestQuit(complete ? 0 : 3);
}

void Autopilot::afterRace(float dt) {
  endTime_ += dt;
  if (!result.empty() || endTime_ < kEndLinger) return;
  result = "Autopilot: " + world().activeSceneName() + " race decided";
  rh::Log::info(result);
  if (quitAtEnd) world().requestQuit(0);
}

// ---- the controls ---------------------------------------------------------------------------

rh::GameObject* Autopilot::control(const std::string& element) const {
  for (Control& c : controls_)
    if (c.name == element) return world().findKept(c.object, element);
  controls_.push_back({element, {}});
  return world().findKept(controls_.back().object, element);
}

bool Autopilot::shown(const std::string& element, rh::Vec2* centre) const {
  const rh::GameObject* o = control(element);
  if (!o) return false;
  const auto rect = rh::UiSystem::install(world()).shownRect(*o);
  if (!rect) return false;
  const rh::Vec2 c{rect->x + rect->width / 2, rect->y + rect->height / 2};
  if (centre) *centre = c;
  // Covered, or not taking presses now.
  return rh::UiSystem::install(world()).elementAt(c) == o;
}

rh::Vec2 Autopilot::sliderPoint(const std::string& element, float n) const {
  const rh::GameObject* o = control(element);
  const rh::Slider* s = o ? o->getComponent<rh::Slider>() : nullptr;
  if (!s) return {0, 0};
  const rh::Vec2 screen = rh::UiSystem::install(world()).screenSize();
  const auto* rt = s->track().getComponent<rh::RectTransform>();
  const rh::Rect r = rt ? rt->screenRect(screen) : rh::Rect{};
  const rh::Vec2 mid{r.x + r.width / 2, r.y + r.height / 2};
  switch (s->direction) {
    case rh::SliderDirection::LeftToRight: return {r.x + r.width * n, mid.y};
    case rh::SliderDirection::RightToLeft: return {r.x + r.width * (1 - n), mid.y};
    case rh::SliderDirection::BottomToTop: return {mid.x, r.y + r.height * (1 - n)};
    case rh::SliderDirection::TopToBottom: return {mid.x, r.y + r.height * n};
  }
  return mid;
}

void Autopilot::setLever(float value) {
  lever = value;
  rh::Input& input = rh::InputSystem::install(world());
  const rh::GameObject* o = control("Accelerometer");
  const rh::Slider* s = o ? o->getComponent<rh::Slider>() : nullptr;
  if (!s || !shown("Accelerometer") || !s->pressable()) {
    if (lever_.down) input.feedTouch(lever_.id, rh::TouchAction::Up, lever_.at.x, lever_.at.y);
    lever_.down = false;
    return;
  }
  const float range = s->maxValue - s->minValue;
  const float want = range > 0 ? (value - s->minValue) / range : 0;
  if (!lever_.down) {
    if (std::abs(want - s->normalizedValue()) < 0.004f) return;
    // The thumb goes down on the handle where it is, then moves it.
    lever_.at = sliderPoint("Accelerometer", s->normalizedValue());
    input.feedTouch(lever_.id, rh::TouchAction::Down, lever_.at.x, lever_.at.y);
    lever_.down = true;
    return;
  }
  const rh::Vec2 to = sliderPoint("Accelerometer", want);
  if (want <= 0 && s->normalizedValue() <= 0) {
    // At the bottom: the thumb comes off.
    input.feedTouch(lever_.id, rh::TouchAction::Up, to.x, to.y);
    lever_.down = false;
    return;
  }
  if (glm::length(to - lever_.at) > 0.25f) {
    lever_.at = to;
    input.feedTouch(lever_.id, rh::TouchAction::Move, to.x, to.y);
  }
}

void Autopilot::hold(Finger& finger, const std::string& element, bool down) {
  if (down == finger.down) return;
  rh::Input& input = rh::InputSystem::install(world());
  if (down) {
    rh::Vec2 at;
    if (!shown(element, &at)) return;
    finger.at = at;
    input.feedTouch(finger.id, rh::TouchAction::Down, at.x, at.y);
  } else {
    input.feedTouch(finger.id, rh::TouchAction::Up, finger.at.x, finger.at.y);
  }
  finger.down = down;
}

bool Autopilot::tap(const std::string& element) {
  rh::Vec2 at;
  if (!shown(element, &at)) return false;
  rh::Input& input = rh::InputSystem::install(world());
  const int64_t id = nextTapId_++;
  input.feedTouch(id, rh::TouchAction::Down, at.x, at.y);
  input.feedTouch(id, rh::TouchAction::Up, at.x, at.y);
  return true;
}

// A swipe of the direction slider: the thumb down on the handle in the
// middle, over to the side over a few frames, and off.
void Autopilot::swipeDirection(int side) {
  rh::Input& input = rh::InputSystem::install(world());
  if (direction_.down) {
    if (++swipeFrames_ < 3) {
      const rh::Vec2 to = sliderPoint("DirectionChangeSlider", side < 0 ? 0.02f : 0.98f);
      if (side != 0) direction_.at = to;
      input.feedTouch(direction_.id, rh::TouchAction::Move, direction_.at.x, direction_.at.y);
      return;
    }
    input.feedTouch(direction_.id, rh::TouchAction::Up, direction_.at.x, direction_.at.y);
    direction_.down = false;
    return;
  }
  if (side == 0 || swipeFrames_ < 0) {
    if (side == 0) swipeFrames_ = 0;
    return;
  }
  if (!shown("DirectionChangeSlider")) return;
  direction_.at = sliderPoint("DirectionChangeSlider", 0.5f);
  input.feedTouch(direction_.id, rh::TouchAction::Down, direction_.at.x, direction_.at.y);
  direction_.down = true;
  swipeFrames_ = 0;
}

void Autopilot::liftAll() {
  rh::Input& input = rh::InputSystem::install(world());
  for (Finger* f : {&lever_, &brake_, &horn_, &direction_}) {
    if (f->down) input.feedTouch(f->id, rh::TouchAction::Up, f->at.x, f->at.y);
    f->down = false;
  }
  braking = horning = false;
}
