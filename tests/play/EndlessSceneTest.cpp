// The endless scene built from its pattern files: the train starts on the
// third pattern, the others parked; asking for the next pattern puts it at
// the head of the one in hand (rails end to end, land cut square at the
// joint with the same heights on both sides), never one of the two in use,
// and everything on it comes back as built.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/level/LevelLoader.h"
#include "content/level/Terrain.h"
#include "core/GlobalVariables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/physics/RailTrack.h"
#include "play/LevelBuilder.h"
#include "play/LevelLayout.h"
#include "play/LevelScenes.h"
#include "support/LevelTestScene.h"
#include "train/OnTriggerFunctionalities.h"
#include "train/PatternController.h"
#include "train/PatternManager.h"
#include "train/TrackChangeHandler.h"
#include "train/TrainSignalHandler.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// Each test gets its own fixture, so a fresh world. The globals are reset before the scene is
// registered, because the mode flag and other globals outlive a world and would carry over from
// the test before.
class EndlessScene : public ::testing::Test {
 protected:
  EndlessScene() {
    testing_support::resetGlobals();
    registerEndlessScene(world);
  }
  // Call this once at the start of a test. The tick after the load comes before the manager is
  // read. The checks are EXPECT because gtest's fatal ASSERT can only stand in a function that
  // returns void.
  PatternManager& load() {
    EXPECT_TRUE(world.loadScene(kEndlessScene));
    world.tick(kFrame);
    PatternManager* m = PatternManager::Instance();
    EXPECT_NE(m, nullptr);
    return *m;
  }
  rh::World world;
};

// Finds one end of a pattern's line by looking at the same end of every piece: distance 0 for the
// start, where the smallest z wins, or the piece's full length for the end, where the largest z
// wins. The result is compared between two patterns, so it is only of use after both have been
// placed.
rh::RailPoint railEnd(const PatternScript& p, bool atStart) {
  const rh::RailTrack* track = p.gameObject().getComponentInChildren<rh::RailTrack>(true);
  // The main line's first piece starts the pattern; the piece ending farthest north ends it.
  rh::RailPoint best = track->pointAt(0, 0);
  // The search begins from the start of piece 0 even when the far end is wanted. Both comparisons
  // are strict, so on equal z the piece met first is kept.
  for (int i = 0; i < track->pieceCount(); ++i) {
    const rh::RailPoint q = track->pointAt(i, atStart ? 0 : track->piece(i).length());
    if (atStart ? q.position.z < best.position.z : q.position.z > best.position.z) best = q;
  }
  return best;
}

TEST_F(EndlessScene, StartsOnTheThirdPatternWithTheRestParkedAndTheModeOn) {
  PatternManager& m = load();
  EXPECT_TRUE(GlobalVariables::isEndlessMode);
  ASSERT_GE(m.Patterns.size(), 6u);
  // nextPatternId names the pattern the train is on, not one still to come. currentPatternId is 0
  // here although pattern 0 is parked, so at load it says nothing about what is in use.
  EXPECT_EQ(m.nextPatternId, 2);
  EXPECT_EQ(m.previousPatternId, 2);
  EXPECT_EQ(m.currentPatternId, 0);
  for (size_t i = 0; i < m.Patterns.size(); ++i) {
    const rh::Vec3 at = m.Patterns[i]->transform().position();
    EXPECT_EQ(at, i == 2 ? rh::Vec3(0, 0, 0) : PatternManager::kParking) << i;
    // Only the start pattern's generator may be armed. An armed one on a parked pattern would be a
    // second source of requests for the next pattern.
    const auto* generate = m.Patterns[i]->nextPatternGenerate->getComponent<PatternController>();
    EXPECT_EQ(generate->armed, i == 2) << i;
  }
  // The start pattern's light set alone is on.
  for (size_t i = 0; i < m.lights.size(); ++i) EXPECT_EQ(m.lights[i]->activeSelf(), i == 2) << i;
}

TEST_F(EndlessScene, ANumberedLevelChosenAfterwardsIsPlayedAsItself) {
  // The endless scene is loaded first so that its flag and its manager exist. The checks at the
  // end then show that loading a numbered level clears both.
  load();
  registerLevelScenes(world);
  ASSERT_TRUE(world.loadScene("Level2"));
  world.tick(kFrame);
  EXPECT_FALSE(GlobalVariables::isEndlessMode);
  EXPECT_EQ(PatternManager::Instance(), nullptr);
}

TEST_F(EndlessScene, EachNextPatternStartsWhereTheOneInHandEndsAndIsNeverOneInUse) {
  PatternManager& m = load();
  // A fixed seed makes the picks repeat, so a failure at some step comes back at the same step on
  // the next run.
  rh::Random::seed(7);
  for (int step = 0; step < 24; ++step) {
    // Both ids are read before the call because the call moves them on. At this point
    // nextPatternId is the pattern in hand and currentPatternId the one before it.
    const int from = m.nextPatternId;
    const int previous = m.currentPatternId;
    m.SetToNextPattern();
    EXPECT_NE(m.nextPatternId, from);
    // On the first step currentPatternId still has its load value of 0, which is not a pattern in
    // use, so picking pattern 0 is allowed there.
    if (step > 0) {
      EXPECT_NE(m.nextPatternId, previous);
    }
    const PatternScript& a = *m.Patterns[static_cast<size_t>(from)].get();
    const PatternScript& b = *m.Patterns[static_cast<size_t>(m.nextPatternId)].get();
    EXPECT_TRUE(b.nextPatternGenerate->getComponent<PatternController>()->armed);
    // The rails meet end to end, heading the same way.
    const rh::RailPoint end = railEnd(a, false), start = railEnd(b, true);
    EXPECT_LT(glm::length(end.position - start.position), 0.01f) << step;
    // For unit tangents a dot product above 0.9999 means the headings differ by less than about
    // 0.8 degrees. A joint that met in position but had a kink would fail here.
    EXPECT_GT(glm::dot(end.tangent, start.tangent), 0.9999f);
  }
  // Each request counts once and the start pattern is not counted, so 24 steps give 24.
  EXPECT_EQ(m.patternsPlaced, 24);
}

TEST_F(EndlessScene, ThreePatternsInRandomOrderLeaveOneChoice) {
  PatternManager& m = load();
  // Ids 0, 1 and 2 remain, and the pattern in hand, 2, is among them. They add up to 3, which the
  // check below uses to work out the one id left.
  m.Patterns.resize(3);
  std::vector<int> order;
  for (int i = 0; i < 6; ++i) {
    m.SetToNextPattern();
    order.push_back(m.nextPatternId);
  }
  // After the first pick each is the only one neither previous nor current.
  for (size_t i = 2; i < order.size(); ++i) EXPECT_EQ(order[i], 3 - order[i - 1] - order[i - 2]) << i;
}

TEST_F(EndlessScene, QueueModeWrapsToTheFirstPatternAndCountsTheLaps) {
  PatternManager& m = load();
  m.PatternsGeneration = ePATTERN_GENERATION::Queue;
  const int size = static_cast<int>(m.Patterns.size());
  std::vector<int> order;
  for (int i = 0; i < 2 * size; ++i) {
    m.SetToNextPattern();
    order.push_back(m.nextPatternId);
  }
  // The train starts on pattern 2, so the queue goes on from 3. With six patterns the order is 3,
  // 4, 5, 0, 1, 2 and the same again. It passes pattern 0 twice, which gives the two laps checked
  // next.
  for (int i = 0; i < 2 * size; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], (3 + i) % size);
  EXPECT_EQ(m.LapCount, 2);
  // The queue leaves this id at the 0 it had at load. Code that wants the pattern in use in this
  // mode has to ask patternInUse() instead.
  EXPECT_EQ(m.currentPatternId, 0);
  // Queue mode's switches and station are those of the pattern last handed on from.
  EXPECT_EQ(m.patternInUse(), m.previousPatternId);
}

TEST_F(EndlessScene, APatternUsedAgainComesBackAsBuilt) {
  PatternManager& m = load();
  // In queue mode as many requests as there are patterns visit each one exactly once, the start
  // pattern last. Random picks would give no such promise.
  m.PatternsGeneration = ePATTERN_GENERATION::Queue;
  // Spoil everything on every pattern, as a pass through it would.
  for (const auto& ref : m.Patterns) {
    PatternScript& p = *ref.get();
    for (const TrackInfo& t : p._scrTrackChange) {
      t.trackChanger->OnChangeTrackClick();
      t.startCollider->setActive(false);
    }
    for (const RoadCrossingInfo& c : p._RoadCrossingInfo) {
      // A crossing may have no horn collider, so it is tested here and again when the state is
      // checked.
      if (c.hornCollider) c.hornCollider->setActive(false);
      c.onTrigger->OnHornTriggerEnter();
    }
    for (const auto& s : p._AISignalHandler) s->_trainAlertEntryCollider->setEnabled(false);
    p._stationInfo._StationTrigger->setEnabled(false);
    p._stationInfo._StationStopPoint->setActive(false);
    for (const CharacterInfo& c : p._characterInfo) {
      c._Character->setActive(false);
      // The shift of 3 along x makes sure that a character which is only switched on again, but
      // not put back, fails the position check.
      c._Character->transform().setLocalPosition(c._InitialPosition + rh::Vec3(3, 0, 0));
    }
  }
  std::set<int> checked;
  for (size_t i = 0; i < m.Patterns.size(); ++i) {
    // No tick runs between this call and the checks, so the pattern has to be restored within the
    // call itself and not over later frames.
    m.SetToNextPattern();
    const PatternScript& p = *m.Patterns[static_cast<size_t>(m.nextPatternId)].get();
    checked.insert(m.nextPatternId);
    for (const TrackInfo& t : p._scrTrackChange) EXPECT_TRUE(t.startCollider->activeSelf());
    for (const RoadCrossingInfo& c : p._RoadCrossingInfo) {
      EXPECT_EQ(c.onTrigger->mTriggerState, eTRIGGER_STATE::HornGateClose);
      if (c.hornCollider) {
        EXPECT_TRUE(c.hornCollider->activeSelf());
      }
    }
    for (const auto& s : p._AISignalHandler) {
      EXPECT_EQ(s->mCurrentSignal, e_TRAIN_SIGNAL::Red);
      EXPECT_TRUE(s->_trainAlertEntryCollider->enabled());
    }
    EXPECT_TRUE(p._stationInfo._StationTrigger->enabled());
    EXPECT_TRUE(p._stationInfo._StationStopPoint->activeSelf());
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(p._characterInfo.empty());
    for (const CharacterInfo& c : p._characterInfo) {
      EXPECT_TRUE(c._Character->activeSelf());
      EXPECT_EQ(c._Character->transform().localPosition(), c._InitialPosition);
    }
  }
  EXPECT_EQ(checked.size(), m.Patterns.size());
  // Between them the patterns have switches, crossings, signals and other trains to put back.
  size_t switches = 0, crossings = 0, signals = 0, trains = 0;
  for (const auto& ref : m.Patterns) {
    switches += ref->_scrTrackChange.size() + ref->gameObject().getComponentsInChildren<TrackChangeHandler>(true).size();
    crossings += ref->_RoadCrossingInfo.size();
    signals += ref->_AISignalHandler.size();
    trains += ref->_AIWayPointMovement.size();
  }
  EXPECT_GT(switches, 0u);
  EXPECT_GT(crossings, 0u);
  EXPECT_GT(signals, 0u);
  EXPECT_GT(trains, 0u);
}

TEST_F(EndlessScene, TunnelsClearTheWeatherAndOnlyTheFirstFourPatternsHaveAny) {
  PatternManager& m = load();
  ASSERT_EQ(m.particles.size(), 2u);
  auto shown = [&] {
    int n = 0;
    for (const auto& p : m.particles) n += p->activeSelf() ? 1 : 0;
    return n;
  };
  // Adds up the number of active particle objects over 200 requests per pattern. It equals the
  // number of requests that brought weather as long as no request shows both objects at once.
  int withEffect[6] = {};
  for (int i = 0; i < 200; ++i)
    for (int pattern = 0; pattern < 6; ++pattern) {
      m.RequestToEnableEffect(pattern, false);
      withEffect[pattern] += shown();
      // Whenever the third pattern shows weather, the first particle object has to be part of it.
      if (pattern == 2 && shown()) {
        EXPECT_TRUE(m.particles[0]->activeSelf());
      }
      // The tunnel request follows straight after the open-air one, so whatever that one switched
      // on has to be cleared here, for every pattern.
      m.RequestToEnableEffect(pattern, true);
      EXPECT_EQ(shown(), 0);
    }
  for (int pattern = 0; pattern < 4; ++pattern) {
    // Even odds over 200 requests give about 100 with a spread of about 7, so 60 and 140 lie more
    // than five spreads away and chance alone will hardly ever reach them.
    EXPECT_GT(withEffect[pattern], 60) << pattern;  // about half the time
    EXPECT_LT(withEffect[pattern], 140) << pattern;
  }
  // Counts cannot be negative, so a sum of zero means that both are zero.
  EXPECT_EQ(withEffect[4] + withEffect[5], 0);
}

TEST(EndlessPatterns, TheLandOfAnyTwoPatternsMeetsAtTheJointAtTheSameHeight) {
  std::vector<LevelDefinitionPtr> patterns;
  std::string error;
  for (const std::string& path : LevelLoader::patternPaths()) {
    patterns.push_back(LevelLoader::load(path, error));
    // A failed load gives a null pointer, and the loops below dereference every entry, so the test
    // has to stop here.
    ASSERT_TRUE(patterns.back()) << error;
  }
  ASSERT_GE(patterns.size(), 6u);
  // Takes every ordered pair, a pattern followed by itself included: 36 pairs for six patterns.
  // The order matters because the far edge of the first is compared with the near edge of the
  // second.
  for (const auto& a : patterns)
    for (const auto& b : patterns) {
      const Terrain ta(*a), tb(*b);
      // Each terrain is asked in its own coordinates: the first at its head's z, the second at z
      // 0. The step of 37.5 is exact in a float, so x does not drift; it takes 54 samples and ends
      // at 987.5.
      for (float x = -1000; x <= 1000; x += 37.5f)
        EXPECT_NEAR(ta.height(x, a->head.z), tb.height(x, 0), 1e-3f) << a->file << " then " << b->file << " at x " << x;
    }
}

TEST(EndlessPatterns, APatternThatDoesNotComeBackOntoItsLineIsRefusedWithItsFile) {
  std::string error;
  // The one curve turns 10 degrees to the left and nothing turns back, so the last straight runs
  // away from the line the pattern started on.
  const auto p = LevelLoader::parse("Bent.json", R"({
    "pattern": true,
    "_levelInfo": [{"_LevelNo": 1, "_LevelSec": 600, "_LevelStop": 1, "_LevelMinRewards": 0, "_LevelMaxRewards": 0}],
    "start": {"train": 140},
    "track": [{"straight": 300}, {"curve": 500, "angle": 10, "turn": "left"}, {"straight": 300}],
    "viewpoints": [{"position": [9, 4, 20], "lookAt": [0, 2, 90]}, {"position": [9, 4, 20], "lookAt": [0, 2, 90]},
                   {"position": [9, 4, 20], "lookAt": [0, 2, 90]}],
    "stations": [{"name": "A", "at": 300, "length": 120}]
  })", error);
  EXPECT_FALSE(p);
  EXPECT_NE(error.find("Bent.json"), std::string::npos) << error;
  // The reason is checked as well as the refusal. Otherwise a pattern refused for some other
  // mistake in this data would pass the test.
  EXPECT_NE(error.find("must end on the line it started on"), std::string::npos) << error;
}

}  // namespace
