// Driving Level1 headless through the scenario runner: the trace must show the
// level starting, the train speeding up, braking, reversing and pausing.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/RunGame.h"

namespace {

struct Sample {
  double t;
  std::string state;
  double speed;
  std::string text;
  double timeScale;
};

std::vector<Sample> samples(const e2e::Run& run) {
  std::vector<Sample> out;
  for (const auto& r : run.trace) {
    Sample s;
    s.t = r["t"].get<double>();
    s.state = r.value("mGameState", "");
    s.speed = r["m_fTrainSpeed"].is_number() ? r["m_fTrainSpeed"].get<double>() : -1;
    s.text = r["SpeedText"].is_string() ? r["SpeedText"].get<std::string>() : "";
    s.timeScale = r["timeScale"].get<double>();
    out.push_back(s);
  }
  return out;
}

const Sample& at(const std::vector<Sample>& s, double t) {
  for (const Sample& x : s)
    if (x.t >= t) return x;
  return s.back();
}

double maxSpeed(const std::vector<Sample>& s, double from, double to) {
  double m = 0;
  for (const Sample& x : s)
    if (x.t >= from && x.t <= to) m = std::max(m, x.speed);
  return m;
}

TEST(Level1Drive, AcceleratesBrakesReversesAndPauses) {
  const auto dir = e2e::tempDir();
  const auto trace = (dir / "drive.jsonl").string();
  const auto run = e2e::runGame(std::string("--headless --scene Level1 --script ") + RAILHEAD_SOURCE_DIR +
                                    "/tests/e2e/scripts/drive.txt --trace-every 6",
                                trace);
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
  const auto s = samples(run);
  ASSERT_GT(s.size(), 100u);

  // The level starts in the fly-through and is driving 1 s after the start.
  EXPECT_EQ(s.front().state, "InitialDelay");
  EXPECT_EQ(at(s, 1.5).state, "GamePlay");
  EXPECT_EQ(at(s, 1.5).text, "0");

  // Full throttle: the speed climbs clearly within seconds and keeps climbing.
  EXPECT_GT(at(s, 10).speed, 0);
  EXPECT_GT(at(s, 38).speed, at(s, 10).speed);
  EXPECT_GE(maxSpeed(s, 0, 41), 60) << "speed 60 in well under a minute";

  // The brake brings it down.
  EXPECT_LT(at(s, 51.5).speed, at(s, 41).speed);

  // Reverse: the read-out carries an "R".
  EXPECT_EQ(at(s, 60).text.rfind("R", 0), 0u) << at(s, 60).text;

  // Pause: 0.8 s in the station hold, then frozen with the speed held still.
  EXPECT_EQ(at(s, 64.4).state, "Station");
  const Sample& paused = at(s, 65.5);
  EXPECT_EQ(paused.state, "Pause");
  EXPECT_EQ(paused.timeScale, 0);
  EXPECT_EQ(at(s, 69.5).speed, paused.speed);
  EXPECT_EQ(at(s, 70.5).state, "GamePlay");
  EXPECT_EQ(at(s, 70.5).timeScale, 1);
}

}  // namespace
