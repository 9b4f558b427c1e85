#pragma once
// `railhead --autopilot`: the level drives itself as a careful player would,
// through the same on-screen controls a player's finger uses: it holds the
// accelerator lever and moves it, holds the brake and the horn, swipes the
// direction slider and taps the door buttons. It reads the level as a driver
// sees it from the cab: its own speed, the posted limit, and the signs,
// platforms and signals along the line ahead within sight; the branch a
// switch wants is what the route indicator shows.
//
// When the level ends it writes one line with the result (stars, XP, coins,
// time left) and, unless told to go on, ends the run: exit code 0 for a
// completed level, 3 for a failed one. In a race of two players the two
// locomotives drive themselves as the rival does (the race scene sees the
// autopilot and gives them no players); the run ends once the race is
// decided, with exit code 0.
//
// One instance lives across scene loads (install()); it drives whatever
// level is loaded and idles elsewhere. It runs in the frame phase: what it
// feeds the input is seen by the interface at the start of the next frame.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/level/LevelDefinition.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

class TrainSignalController;
class TrainSignalHandler;

class Autopilot : public rh::Component {
  RH_COMPONENT(Autopilot)

 public:
  static Autopilot* Instance();
  // The one autopilot of the world, created and kept alive on first call.
  static Autopilot& install(rh::World& world);
  // Its trace values: "autopilot.at", ".target", ".lever", ".brake", ".horn", ".nextStop".
  static void registerVariables();

  // ---- settings ----------------------------------------------------------------
  bool quitAtEnd = true;
  // How far ahead the driver reads signs, platforms and signals, metres.
  float sightDistance = 900;
  // The deceleration it plans its braking with, m/s^2: well inside what the
  // brake gives, so that a stop lands where it is meant to.
  float planBrake = 0.8f;
  // Read-out units it keeps below a posted limit.
  int limitMargin = 2;

  // ---- what it sees and wants, for the trace -------------------------------------
  float trackAt = 0;      // the engine, metres along the line
  float targetSpeed = 0;  // m/s it aims for now
  float lever = 0;        // the lever position it wants, 0..1
  bool braking = false;
  bool horning = false;
  int nextStop = 1;       // index of the station it means to stop at next
  std::string result;     // the result line, once the level has ended

  void onUpdate() override;

 private:
  struct Finger {
    int64_t id = 0;
    bool down = false;
    rh::Vec2 at{0, 0};
  };

  void newLevel(const LevelDefinitionPtr& level);
  void drive(float dt);
  void atStation();
  void afterEnd(float dt);
  void afterRace(float dt);
  void locateEngine();
  float stopPointOf(size_t station) const;
  float targetAt(float v) const;

  // The controls.
  void setLever(float value);
  void hold(Finger& finger, const std::string& element, bool down);
  bool tap(const std::string& element);
  // In the dark a driver switches the train's lamps on.
  void lampsForTheLight();
  void swipeDirection(int side);
  void liftAll();
  bool shown(const std::string& element, rh::Vec2* centre = nullptr) const;
  rh::Vec2 sliderPoint(const std::string& element, float normalized) const;
  // The control of that name, as the world's find gives it: kept once found,
  // as long as it stays findable, so that driving does not search every
  // object of the scene by name several times a frame.
  rh::GameObject* control(const std::string& element) const;

  struct SignalSeen {
    float at = 0;
    rh::Ref<TrainSignalHandler> handler;      // a lit signal,
    rh::Ref<TrainSignalController> semaphore;  // or a semaphore that clears on its own time
    bool givenUp = false;  // it stayed red; the train went on past it
    bool red() const;
  };
  std::vector<SignalSeen> signals_;
  LevelDefinitionPtr level_;
  bool located_ = false;
  // Metres along the line where the engine is looked for when not located:
  // the start of a pattern just come onto (unset: the whole line).
  std::optional<float> locateNear_;
  struct Control {
    std::string name;
    rh::ObjectRef object;
  };
  mutable std::vector<Control> controls_;
  Finger lever_{2001}, brake_{2002}, horn_{2003}, direction_{2004};
  int64_t nextTapId_ = 3000;
  int swipeFrames_ = 0;
  float endTime_ = 0;
  float tapWait_ = 0;
  bool lampsChecked_ = false;
  float standing_ = 0;  // seconds standing with nothing but a stop ahead
};
