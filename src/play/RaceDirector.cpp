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

std::string clockText(float seconds) {
  const int tenths = static_cast<int>(std::lround(std::max(0.f, seconds) * 10));
  char s[32];
  std::snprintf(s, sizeof s, "%d:%02d.%d", tenths / 600, tenths / 10 % 60, tenths % 10);
  return s;
}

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

std::vector<RaceLane::Stop> stopsOf(const LevelDefinition& level) {
  std::vector<RaceLane::Stop> stops;
  for (const StationPlace& s : level.stations) stops.push_back({s.stopAt, s.length / 2});
  return stops;
}

}  // namespace

RaceDirector* RaceDirector::Instance() { return rh::InstanceOf<RaceDirector>::get(); }

std::string RaceDirector::bestKey(int route) { return "RaceBestTenths" + std::to_string(route); }

std::optional<float> RaceDirector::bestTime(const rh::Preferences& prefs, int route) {
  const int tenths = prefs.getInt(bestKey(route), 0);
  if (tenths <= 0) return std::nullopt;
  return static_cast<float>(tenths) / 10.f;
}

void RaceDirector::registerVariables() {
  auto add = [](const char* name, auto read) {
    rh::Variables::global().add(name, [read] {
      const RaceDirector* r = Instance();
      return r ? nlohmann::json(read(*r)) : nlohmann::json();
    });
  };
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
          if (used != text.size()) throw std::invalid_argument(text);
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

void RaceDirector::locatePlayer() {
  const TrainMovementScript* train = TrainMovementScript::Instance();
  const rh::Rigidbody* engine = train ? train->EngineRigidBody() : nullptr;
  if (!engine) return;
  const LevelLayout* layout = LevelLayout::Instance();
  const rh::Vec3 p = engine->gameObject().transform().position() - (layout ? layout->origin : rh::Vec3(0, 0, 0));
  playerAt = level->track.nearestDistance(p, located_ ? std::optional(playerAt) : std::nullopt);
  located_ = true;
}

void RaceDirector::onUpdate() {
  if (!level || !player || decided()) return;
  RaceRival* r = rival.get();
  if (!started) {
    // The doors shut at the first station: both trains go.
    if (GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
    started = true;
    if (r) r->start();
    rh::Log::info("Race: route " + std::to_string(route) + " started");
  }
  // Once the player is in, the result pop-ups of the level may stop the
  // game's time; the rival's side of the race goes on regardless.
  const float dt = player->finished() ? world().time().unscaledDeltaTime : world().time().deltaTime;
  clock += dt;
  if (r) r->unscaledTime = player->finished();

  const TrainMovementScript* train = TrainMovementScript::Instance();
  if (train && !player->finished()) {
    locatePlayer();
    const rh::Rigidbody* engine = train->EngineRigidBody();
    const float v = engine ? glm::length(engine->velocity()) : 0.f;
    player->observe(clock, playerAt, v, train->m_fTrainSpeed, train->m_iSpeedLimiterValue);
    if (GlobalVariables::mGameState == eGAME_STATE::LevelFailed) player->retire(clock);
  }
  if (r) other->observe(clock, r->at, r->speed, r->readout(), r->limitAt(r->at));
  report("you", *player, playerOverspeeds_, playerMissed_);
  report("the rival", *other, rivalOverspeeds_, rivalMissed_);
  playerOverspeeds_ = player->overspeeds(), playerMissed_ = player->missedStops();
  rivalOverspeeds_ = other->overspeeds(), rivalMissed_ = other->missedStops();

  if (rh::Text* t = statusText.get()) {
    const float gap = (r ? r->at : 0.f) - playerAt;
    char s[64];
    std::snprintf(s, sizeof s, "%s   RIVAL %s%.0f m", clockText(clock).c_str(), gap >= 0 ? "+" : "", gap);
    t->text = s;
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

void RaceDirector::decide() {
  winner = RaceLane::beats(*player, *other) ? "player" : RaceLane::beats(*other, *player) ? "rival" : "draw";
  rh::Preferences& prefs = world().prefs();
  std::optional<float> best = bestTime(prefs, route);
  if (!player->retired()) {
    const int tenths = std::max(1, static_cast<int>(std::lround(player->total() * 10)));
    if (!best || static_cast<float>(tenths) / 10.f < *best) {
      prefs.setInt(bestKey(route), tenths);
      best = static_cast<float>(tenths) / 10.f;
    }
  }
  const char* title = winner == "player" ? "YOU WIN" : winner == "rival" ? "THE RIVAL WINS" : "DEAD HEAT";
  if (rh::Text* t = resultTitle.get()) t->text = title;
  if (rh::Text* t = playerTimeText.get()) t->text = laneText("YOU", *player);
  if (rh::Text* t = rivalTimeText.get()) t->text = laneText("RIVAL", *other);
  if (rh::Text* t = bestTimeText.get()) t->text = "BEST  " + (best ? clockText(*best) : std::string("-"));
  if (rh::Canvas* panel = resultPanel.get()) panel->setEnabled(true);
  char line[256];
  std::snprintf(line, sizeof line, "Race: route %d: you %.1f s + %.0f s%s, rival %.1f s + %.0f s%s: %s; best %.1f s", route,
                player->time(), player->penalty(), player->retired() ? " (did not finish)" : "", other->time(),
                other->penalty(), other->retired() ? " (did not finish)" : "", winner.c_str(), best ? *best : 0.f);
  rh::Log::info(line);
}
