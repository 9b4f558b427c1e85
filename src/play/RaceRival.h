#pragma once
// A locomotive of a race, outside the physics world (the track volumes never
// hear of it). Against one player it is the rival on the line beside the
// player's train, driven by a careful driver of its own whose controls are
// not on screen: it reads the same limits and stations as the player, brakes
// for each in time, stands at every platform for its dwell and stops at the
// last one. In a race of two players each drives one (`humanDriven`): the
// lever and the brake are then what that player's half of the screen sets,
// and a stop at a platform holds it there for the dwell, as the doors would.
//
// Its driving runs in the frame phase on scaled time; it stands until
// `start()`. Who writes what: the race director calls start(); a player's
// half (RaceSplitSide) writes `lever` and `brakeApplied` of a human-driven
// one in the frame phase; everything else is this component's own.
#include "content/level/LevelDefinition.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class RaceRival : public rh::Component {
  RH_COMPONENT(RaceRival)

 public:
  // ---- settings -----------------------------------------------------------------
  LevelDefinitionPtr level;
  size_t line = 0;            // which of the level's side tracks it runs on...
  bool mainLine = false;      // ...unless it runs on the level's own line
  bool humanDriven = false;
  rh::Vec3 origin{0, 0, 0};   // where the level's origin stands in the world
  float acceleration = 0.6f;  // m/s^2 at full lever
  float brake = 0.9f;         // m/s^2 at full brake
  float planBrake = 0.7f;     // what it plans its braking with, m/s^2
  int limitMargin = 2;        // read-out units it keeps below a limit
  float dwell = 6;            // seconds at each platform
  int skipStop = -1;          // a station it runs through (never, unless set)
  // Drives on unscaled time (set by the director once the player's side is
  // over, so that the level's result pop-up pausing the game stops it not).
  bool unscaledTime = false;

  // ---- its state, read by the director ------------------------------------------------
  float at = 0;      // metres along the line
  float speed = 0;   // m/s
  float lever = 0, brakeApplied = 0;
  int nextStop = 1;
  // Seconds left standing at a platform.
  float dwellLeft() const { return standing_; }

  void start() { running_ = true; }
  float readout() const { return speed * speed / 5.f; }
  int limitAt(float where) const;
  // Puts the locomotive where `at` says.
  void place();

  void onUpdate() override;

 private:
  float targetSpeed() const;
  void driveByHand(float dt);
  bool running_ = false;
  float standing_ = 0;
};
