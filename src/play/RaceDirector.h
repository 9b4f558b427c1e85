#pragma once
// The referee of a race between the player's train and the rival beside it.
// Both leave together the moment the player's doors close at the first
// station (the race clock starts there); each side is judged by its own
// RaceLane. Once both have finished it shows the result with both times and
// the winner, and keeps the player's best time for the route in the
// progress store ("RaceBestTenths<route>", tenths of a second).
//
// Runs in the frame phase, after the train's physics of the frame. It writes
// the race's own fields and the HUD's race texts; it reads the player's
// train and the rival.
#include <optional>
#include <string>

#include "content/level/LevelDefinition.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "play/RaceLane.h"

class RaceRival;
namespace rh {
class Canvas;
class Preferences;
class Text;
}  // namespace rh

class RaceDirector : public rh::Component {
  RH_COMPONENT(RaceDirector)

 public:
  static RaceDirector* Instance();
  // The progress store's key for the best time of route `route`.
  static std::string bestKey(int route);
  // The best time kept for `route`, seconds; none before the first finish.
  static std::optional<float> bestTime(const rh::Preferences& prefs, int route);
  // Its trace values: "race.clock", ".player", ".rival", ".winner", and
  // ".rivalSkips" (settable: a station the rival runs through).
  static void registerVariables();

  // ---- settings -----------------------------------------------------------------
  LevelDefinitionPtr level;
  int route = 1;
  rh::Ref<RaceRival> rival;
  rh::Ref<rh::Text> statusText;  // the gap to the rival, on the HUD
  rh::Ref<rh::Canvas> resultPanel;  // shown once the race is decided
  rh::Ref<rh::Text> resultTitle, playerTimeText, rivalTimeText, bestTimeText;

  // ---- the race ------------------------------------------------------------------
  bool started = false;
  float clock = 0;
  float playerAt = 0;
  std::optional<RaceLane> player, other;
  // "player", "rival" or "draw" once both are in; empty until then.
  std::string winner;
  bool decided() const { return !winner.empty(); }

  void onStart() override;
  void onUpdate() override;

 private:
  void locatePlayer();
  void decide();
  void report(const char* who, const RaceLane& lane, int overspeeds, int missed);
  bool located_ = false;
  int playerOverspeeds_ = 0, playerMissed_ = 0, rivalOverspeeds_ = 0, rivalMissed_ = 0;
};
