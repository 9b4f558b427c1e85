// The race's judging of one side: stops made and missed, the times over the
// limit, the finish, and which side wins on its time with the penalties.
#include <gtest/gtest.h>

#include <vector>

#include "play/RaceLane.h"

namespace {

// A start, a middle station and the last one, each 80 m of platform either side.
RaceLane lane() { return RaceLane({{100, 80}, {1000, 80}, {2000, 80}}); }

// Drives a lane along: every `step` seconds it is `speed` m/s further, at
// read-out `readout` under `limit`, standing `dwell` seconds at each stop
// it makes; `runThrough` is a station it does not stop at.
void drive(RaceLane& l, float speed, float readout, int limit, int runThrough = -1, float dwell = 5) {
  const std::vector<float> stops{1000, 2000};
  float t = 0, at = 100;
  for (size_t i = 0; i < stops.size() && !l.finished(); ++i) {
    while (at < stops[i] && !l.finished()) {
      l.observe(t += 0.5f, at += speed * 0.5f, speed, readout, limit);
    }
    if (static_cast<int>(i) + 1 == runThrough) continue;
    for (float d = 0; d < dwell && !l.finished(); d += 0.5f) l.observe(t += 0.5f, at, 0, 0, limit);
  }
  while (!l.finished()) l.observe(t += 0.5f, at += speed * 0.5f, speed, readout, limit);
}

TEST(RaceLane, AStopMissedCostsMoreThanItSavesAndTheFaithfulSideWins) {
  RaceLane faithful = lane(), skipper = lane();
  drive(faithful, 20, 70, 80);
  drive(skipper, 20, 70, 80, /*runThrough=*/1);
  ASSERT_TRUE(faithful.finished());
  ASSERT_TRUE(skipper.finished());
  EXPECT_EQ(faithful.stopsMade(), 2);
  EXPECT_EQ(faithful.missedStops(), 0);
  EXPECT_EQ(skipper.stopsMade(), 1);
  EXPECT_EQ(skipper.missedStops(), 1);
  // The skipper is in first, and its penalty is its time's only extra.
  EXPECT_LT(skipper.time(), faithful.time());
  EXPECT_FLOAT_EQ(skipper.total(), skipper.time() + RaceLane::kMissedStopPenalty);
  EXPECT_TRUE(RaceLane::beats(faithful, skipper));
  EXPECT_FALSE(RaceLane::beats(skipper, faithful));
}

TEST(RaceLane, EachTimeOverTheLimitCostsItsPenaltyOnce) {
  struct Case {
    const char* what;
    std::vector<float> readouts;  // one a look, all under a limit of 60
    int overspeeds;
  };
  const std::vector<Case> cases{
      {"always under", {40, 55, 60, 62}, 0},  // within the needle's grace
      {"one long time over", {50, 70, 75, 70, 66}, 1},
      {"over, back under, over again", {70, 58, 70}, 2},
      {"a hover about the line is one", {63, 61, 63, 61, 63}, 1},
  };
  for (const Case& c : cases) {
    RaceLane l = lane();
    float t = 0, at = 200;
    for (float r : c.readouts) l.observe(t += 1, at += 10, 15, r, 60);
    EXPECT_EQ(l.overspeeds(), c.overspeeds) << c.what;
    EXPECT_FLOAT_EQ(l.penalty(), c.overspeeds * RaceLane::kOverspeedPenalty) << c.what;
  }
}

TEST(RaceLane, UndecidedUntilBothAreInAndARetiredSideNeverWins) {
  RaceLane in = lane(), out = lane(), running = lane();
  drive(in, 20, 70, 80);
  out.retire(30);
  EXPECT_FALSE(RaceLane::beats(in, running));
  EXPECT_FALSE(RaceLane::beats(running, in));
  EXPECT_TRUE(RaceLane::beats(in, out));
  EXPECT_FALSE(RaceLane::beats(out, in));
  // Equal totals: neither beats the other.
  RaceLane twin = lane();
  drive(twin, 20, 70, 80);
  EXPECT_FALSE(RaceLane::beats(in, twin));
}

}  // namespace
