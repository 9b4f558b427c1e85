/*
 * Runs a race from the start card to the result panel, one frame at a time. onStart() gives each
 * side a lane of its own over the level's stations, and onUpdate() then idles until choose() has
 * set the number of players. From there go() is asked every frame until it lets the trains leave;
 * after that the clock advances and both lanes are fed position, speed and limit. A lane judges
 * its side alone, and decide() compares the two once both have finished. Filling `winner` there is
 * what ends the updates, so the result is worked out once.
 */
#include "play/RaceDirector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GlobalVariables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Variables.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "play/LevelLayout.h"
#include "play/RaceRival.h"
#include "train/TrainMovementScript.h"

namespace {

// Rounds to tenths before splitting, so that a carry reaches the minutes: 59.96 s becomes 600
// tenths and reads "1:00.0", not "0:60.0". Negative times read as zero.
std::string clockText(float seconds) {
  const int tenths = static_cast<int>(std::lround(std::max(0.f, seconds) * 10));
  char s[32];
  std::snprintf(s, sizeof s, "%d:%02d.%d", tenths / 600, tenths / 10 % 60, tenths % 10);
  return s;
}

// The total comes first, with its make-up after it when there is a penalty: 83.4 s and one
// overspeed give "YOU  1:33.4  (1:23.4 + 10 s penalty)". A retired side has no time worth showing,
// so it is handled before the total.
std::string laneText(const char* who, const RaceLane& lane) {
  if (lane.retired()) return std::string(who) + "  did not finish";
  std::string s = std::string(who) + "  " + clockText(lane.total());
  if (lane.penalty() > 0) {
    char p[64];
    std::snprintf(p, sizeof p, "  (%s + %.0f s penalty)", clockText(lane.time()).c_str(), lane.penalty());
    s += p;
  }
  return s;
}

// Keeps the level's station order, which the lane relies on: it works through the stops by index.
// A platform 120 m long counts for 60 m either side of its stop point.
std::vector<RaceLane::Stop> stopsOf(const LevelDefinition& level) {
  std::vector<RaceLane::Stop> stops;
  for (const StationPlace& s : level.stations) stops.push_back({s.stopAt, s.length / 2});
  return stops;
}

}  // namespace

RaceDirector* RaceDirector::Instance() { return rh::InstanceOf<RaceDirector>::get(); }

std::string RaceDirector::bestKey(int route) { return "RaceBestTenths" + std::to_string(route); }

// A route without a stored time reads as 0, so 0 has to mean "none"; decide() keeps to this by
// storing at least one tenth.
std::optional<float> RaceDirector::bestTime(const rh::Preferences& prefs, int route) {
  const int tenths = prefs.getInt(bestKey(route), 0);
  if (tenths <= 0) return std::nullopt;
  return static_cast<float>(tenths) / 10.f;
}

void RaceDirector::registerVariables() {
  // Hands over the Instance function rather than a director, so the variables hold on to none from
  // a past scene.
  auto add = [](const char* name, auto read) { rh::Variables::global().addOf(name, &Instance, read); };
  add("race.clock", [](const RaceDirector& r) { return r.clock; });
  add("race.player", [](const RaceDirector& r) { return r.playerAt; });
  add("race.rival", [](const RaceDirector& r) {
    const RaceRival* rival = r.rival.get();
    return rival ? rival->at : 0.f;
  });
  add("race.winner", [](const RaceDirector& r) { return r.winner; });
  // A script can send the rival through a station without stopping.
  rh::Variables::global().add(
      "race.rivalSkips",
      [] {
        const RaceDirector* r = Instance();
        const RaceRival* rival = r ? r->rival.get() : nullptr;
        return rival ? nlohmann::json(rival->skipStop) : nlohmann::json();
      },
      [](const std::string& text) -> std::optional<std::string> {
        RaceDirector* r = Instance();
        RaceRival* rival = r ? r->rival.get() : nullptr;
        if (!rival) return std::string("no race is being run");
        try {
          size_t used = 0;
          const int n = std::stoi(text, &used);
          // stoi stops quietly at the first character it can't use: "3x" would pass as 3.
          // Comparing the count used with the length refuses it; empty and out-of-range text
          // throws by itself.
          if (used != text.size()) throw std::invalid_argument(text);
          // An index into the level's stations, compared with the rival's nextStop. That starts at
          // 1 and only grows, so 0, a negative number or a station already behind has no effect.
          // The rival's lane still books the skipped station as a missed stop.
          rival->skipStop = n;
        } catch (const std::exception&) {
          return "'" + text + "' is not a whole number";
        }
        return std::nullopt;
      });
}

void RaceDirector::onStart() {
  if (!level) return;
  player.emplace(stopsOf(*level));
  other.emplace(stopsOf(*level));
  playerAt = level->trainStart;
  if (rh::Canvas* panel = resultPanel.get()) panel->setEnabled(false);
}

// Turns the engine's world position into metres along the track. Without a train or an engine
// playerAt keeps its last value.
void RaceDirector::locatePlayer() {
  const TrainMovementScript* train = TrainMovementScript::Instance();
  const rh::Rigidbody* engine = train ? train->EngineRigidBody() : nullptr;
  if (!engine) return;
  const LevelLayout* layout = LevelLayout::Instance();
  // The track is laid out in the level's own space, so the level's place in the world is taken off
  // first.
  const rh::Vec3 p = engine->gameObject().transform().position() - (layout ? layout->origin : rh::Vec3(0, 0, 0));
  // The first call has no measured distance to pass on, as playerAt is then just the level's start
  // value; later calls pass the previous result.
  playerAt = level->track.nearestDistance(p, located_ ? std::optional(playerAt) : std::nullopt);
  located_ = true;
}

// The first answer stands; later calls change nothing. The countdown set here is used by go() in a
// race of two.
void RaceDirector::choose(int playerCount) {
  if (players != 0) return;
  players = std::clamp(playerCount, 1, 2);
  countdown = countdownSeconds;
  rh::Log::info("Race: " + std::to_string(players) + (players == 1 ? " player" : " players"));
}

const char* RaceDirector::sideName(int side) const {
  if (players == 2) return side == 0 ? "player 1" : "player 2";
  return side == 0 ? "you" : "the rival";
}

bool RaceDirector::go() {
  RaceRival* r = rival.get();
  if (players == 2) {
    // Both players see the count; the clock starts at its end.
    countdown -= world().time().deltaTime;
    // Rounded up, so 2.4 s left shows "3" and 0.4 s shows "1"; a zero never appears before "GO".
    if (rh::Text* t = statusText.get()) t->text = countdown > 0 ? std::to_string(static_cast<int>(std::ceil(countdown))) : "GO";
    if (countdown > 0) return false;
    if (RaceRival* f = first.get()) f->start();
  } else if (GlobalVariables::mGameState != eGAME_STATE::GamePlay) {
    // The doors shut at the first station: both trains go.
    return false;
  }
  started = true;
  // Common to both kinds of race: the rival's train for one player, the right half's locomotive
  // for two.
  if (r) r->start();
  rh::Log::info("Race: route " + std::to_string(route) + " started");
  return true;
}

void RaceDirector::onUpdate() {
  // A race that is decided stops here too, which leaves the clock and the status text as they were
  // at the finish.
  if (!level || !player || decided() || players == 0) return;
  if (!started && !go()) return;
  RaceRival* r = rival.get();
  // Once the player is in, the result pop-ups of the level may stop the
  // game's time; the rival's side of the race goes on regardless.
  const bool solo = players == 1;
  const float dt = solo && player->finished() ? world().time().unscaledDeltaTime : world().time().deltaTime;
  clock += dt;
  // Set from the same test as dt above, so the rival drives on the same time as the clock that
  // judges it.
  if (r && solo) r->unscaledTime = player->finished();

  // With two players the left side is read from its locomotive, with one from the level's train.
  // The latter stops once that player has finished, so the gap shown afterwards is measured from
  // where they finished.
  if (const RaceRival* f = first.get(); !solo && f) {
    playerAt = f->at;
    player->observe(clock, f->at, f->speed, f->readout(), f->limitAt(f->at));
  } else if (const TrainMovementScript* train = TrainMovementScript::Instance(); solo && train && !player->finished()) {
    locatePlayer();
    const rh::Rigidbody* engine = train->EngineRigidBody();
    const float v = engine ? glm::length(engine->velocity()) : 0.f;
    player->observe(clock, playerAt, v, train->m_fTrainSpeed, train->m_iSpeedLimiterValue);
    // Comes after observe(): if the last stop was made in this same frame the lane is already
    // finished and retire() leaves it alone.
    if (GlobalVariables::mGameState == eGAME_STATE::LevelFailed) player->retire(clock);
  }
  if (r) other->observe(clock, r->at, r->speed, r->readout(), r->limitAt(r->at));
  // Compares with the counts of the frame before, so those are updated after both reports; the
  // other way round no penalty would be logged.
  report(sideName(0), *player, playerOverspeeds_, playerMissed_);
  report(sideName(1), *other, rivalOverspeeds_, rivalMissed_);
  playerOverspeeds_ = player->overspeeds(), playerMissed_ = player->missedStops();
  rivalOverspeeds_ = other->overspeeds(), rivalMissed_ = other->missedStops();

  if (rh::Text* t = statusText.get()) {
    // Positive when the other side leads. With it at 340 m and the player at 310 m, one player
    // reads "RIVAL +30 m" and two read "P2 +30 m".
    const float gap = (r ? r->at : 0.f) - playerAt;
    char s[64];
    if (solo)
      std::snprintf(s, sizeof s, "%s   RIVAL %s%.0f m", clockText(clock).c_str(), gap >= 0 ? "+" : "", gap);
    else  // who leads, and by how much
      std::snprintf(s, sizeof s, "%s   P%d +%.0f m", clockText(clock).c_str(), gap > 0 ? 2 : 1, std::abs(gap));
    t->text = !solo && clock < 1 ? "GO" : s;
  }
  if (player->finished() && other->finished()) decide();
}

void RaceDirector::report(const char* who, const RaceLane& lane, int overspeeds, int missed) {
  if (lane.overspeeds() > overspeeds)
    rh::Log::info(std::string("Race: ") + who + " went over the limit: +" +
                  std::to_string(static_cast<int>(RaceLane::kOverspeedPenalty)) + " s");
  if (lane.missedStops() > missed)
    rh::Log::info(std::string("Race: ") + who + " missed a stop: +" +
                  std::to_string(static_cast<int>(RaceLane::kMissedStopPenalty)) + " s");
}

// Needs both lanes finished. Neither beats the other on equal totals or when both retired, and
// that is a draw. Penalties count: 200 s with one overspeed loses to a clean 205 s.
void RaceDirector::decide() {
  const bool solo = players == 1;
  const bool p1 = RaceLane::beats(*player, *other), p2 = RaceLane::beats(*other, *player);
  winner = p1 ? (solo ? "player" : "player1") : p2 ? (solo ? "rival" : "player2") : "draw";
  rh::Preferences& prefs = world().prefs();
  std::optional<float> best = bestTime(prefs, route);
  // The rival's times are not a player's to keep.
  for (const RaceLane* lane : {&*player, solo ? nullptr : &*other}) {
    if (!lane || lane->retired()) continue;
    // Compared in the tenths that are stored, so 123.44 s doesn't replace a best of 123.4. The
    // best moves on within the loop, so player 2 must also beat what player 1 has just set.
    const int tenths = std::max(1, static_cast<int>(std::lround(lane->total() * 10)));
    if (!best || static_cast<float>(tenths) / 10.f < *best) {
      prefs.setInt(bestKey(route), tenths);
      best = static_cast<float>(tenths) / 10.f;
    }
  }
  const char* title = solo ? (p1 ? "YOU WIN" : p2 ? "THE RIVAL WINS" : "DEAD HEAT")
                           : (p1 ? "PLAYER 1 WINS" : p2 ? "PLAYER 2 WINS" : "DEAD HEAT");
  if (rh::Text* t = resultTitle.get()) t->text = title;
  if (rh::Text* t = playerTimeText.get()) t->text = laneText(solo ? "YOU" : "PLAYER 1", *player);
  if (rh::Text* t = rivalTimeText.get()) t->text = laneText(solo ? "RIVAL" : "PLAYER 2", *other);
  if (rh::Text* t = bestTimeText.get()) t->text = "BEST  " + (best ? clockText(*best) : std::string("-"));
  if (rh::Canvas* panel = resultPanel.get()) panel->setEnabled(true);
  char line[256];
  // A best of 0.0 in this line means that no time is stored for the route.
  std::snprintf(line, sizeof line, "Race: route %d: %s %.1f s + %.0f s%s, %s %.1f s + %.0f s%s: %s; best %.1f s", route,
                solo ? "you" : "player 1", player->time(), player->penalty(), player->retired() ? " (did not finish)" : "",
                solo ? "rival" : "player 2", other->time(), other->penalty(), other->retired() ? " (did not finish)" : "",
                winner.c_str(), best ? *best : 0.f);
  rh::Log::info(line);
}
