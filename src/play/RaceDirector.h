#pragma once
// The referee of a race. The start card asks for one player or two. One
// player races the rival beside the level's train: both leave together the
// moment the player's doors close at the first station (the race clock starts
// there). Two players race each other on a split screen, each in a
// locomotive of their own (`first` on the level's line, `rival` beside it),
// and leave together at the end of a short count. Each side is judged by its
// own RaceLane. Once both have finished it shows the result with both times
// and the winner, and keeps the best time a player made on the route in the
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
  rh::Ref<RaceRival> rival;  // the rival, or the right half's locomotive
  rh::Ref<RaceRival> first;  // two players: the left half's locomotive
  float countdownSeconds = 3;
  rh::Ref<rh::Text> statusText;  // the gap to the rival, on the HUD
  rh::Ref<rh::Canvas> resultPanel;  // shown once the race is decided
  rh::Ref<rh::Text> resultTitle, playerTimeText, rivalTimeText, bestTimeText;

  // ---- the race ------------------------------------------------------------------
  // 0 until the start card is answered, then 1 or 2. Written by the card's
  // buttons (input phase) through choose().
  int players = 0;
  float countdown = 0;
  bool started = false;
  float clock = 0;
  float playerAt = 0;
  std::optional<RaceLane> player, other;
  // "player", "rival" or "draw" once both are in ("player1" or "player2"
  // in a race of two players); empty until then.
  std::string winner;
  bool decided() const { return !winner.empty(); }

  // The start card's answer; the two-player locomotives are the scene's to
  // set up before.
  void choose(int playerCount);

  void onStart() override;
  void onUpdate() override;

 private:
  void locatePlayer();
  bool go();
  const char* sideName(int side) const;
  void decide();
  void report(const char* who, const RaceLane& lane, int overspeeds, int missed);
  bool located_ = false;
  int playerOverspeeds_ = 0, playerMissed_ = 0, rivalOverspeeds_ = 0, rivalMissed_ = 0;
};
