// The engine demo scene, run through the real binary.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/RunGame.h"

namespace {

// Returns the position of the first line that starts with `prefix`, or `v.size()` when none does.
// In the tests below, a result less than `log.size()` therefore means the line was logged, and one
// equal to it means it never was.
size_t indexOf(const std::vector<std::string>& v, const std::string& prefix) {
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].rfind(prefix, 0) == 0) return i;
  return v.size();
}

TEST(EngineDemo, TraceShowsHooksCallsAndSequencesInOrder) {
  const auto dir = e2e::tempDir();
  const auto trace = (dir / "demo.jsonl").string();
  const auto run = e2e::runGame("--headless --scene EngineDemo --seconds 3", trace);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto log = run.logTexts();

  const std::vector<std::string> order = {"hook onCreate", "hook onEnable", "hook onStart", "hook onUpdate",
                                          "hook onLateUpdate"};
  // Compares the first appearance of each hook with that of the next, so repeats in later frames
  // do not disturb the order.
  for (size_t i = 1; i < order.size(); ++i) EXPECT_LT(indexOf(log, order[i - 1]), indexOf(log, order[i]));
  // The fixed update is only required to have run; its place among the other hooks is left open.
  EXPECT_LT(indexOf(log, "hook onFixedUpdate"), log.size());

  // Matching by prefix leaves the digits after the second decimal free, so 0.52 also accepts
  // 0.521.
  EXPECT_LT(indexOf(log, "delayed call Ping at t=0.52"), log.size());
  EXPECT_LT(indexOf(log, "sequence step 2 at t=1.02"), log.size());
  // Frozen from 1.22 for 0.5 s of real time: the 0.5 s wait ends at scaled 1.52, real 2.02.
  EXPECT_LT(indexOf(log, "sequence step 3 at t=1.52 unscaled 2.01"), log.size());
  // Equal to the size: no line may start with this text.
  EXPECT_EQ(indexOf(log, "Explode ran"), log.size());
  EXPECT_LT(indexOf(log, "destroyed Doomed"), log.size());
  EXPECT_LT(indexOf(log, "scene EngineDemoEnd started"), log.size());

  // One record per frame, with the scene and the log lines of that frame.
  ASSERT_GE(run.trace.size(), 180u);
  EXPECT_EQ(run.trace.front()["frame"], 1);
  EXPECT_EQ(run.trace.front()["scene"], "EngineDemo");
  EXPECT_EQ(run.trace.back()["scene"], "EngineDemoEnd");
}

TEST(EngineDemo, TraceEveryKFramesAndUnknownScene) {
  const auto dir = e2e::tempDir();
  const auto trace = (dir / "every.jsonl").string();
  auto run = e2e::runGame("--headless --scene EngineDemo --frames 30 --trace-every 10", trace);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // 30 frames with one record in 10 give three records, the last of them for frame 30.
  ASSERT_EQ(run.trace.size(), 3u);
  EXPECT_EQ(run.trace[2]["frame"], 30);

  run = e2e::runGame("--headless --scene NoSuchScene --frames 3");
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("Scene 'NoSuchScene'"), std::string::npos) << run.output;
}

TEST(EngineDemo, ABadScriptStopsWithFileLineAndExitCode2) {
  const auto dir = e2e::tempDir();
  // The first line is valid and the mistake sits on the second, so the `:2:` expected below proves
  // that lines are counted from 1.
  const auto script = e2e::writeFile(dir / "bad.txt", "0 log hello\n1.5 fly away\n");
  const auto run = e2e::runGame("--headless --scene EngineDemo --frames 10 --script " + script);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find(script + ":2: unknown verb 'fly'"), std::string::npos) << run.output;
}

TEST(EngineDemo, ScriptActsAtUnscaledTimes) {
  const auto dir = e2e::tempDir();
  const auto script = e2e::writeFile(dir / "ok.txt",
                                     "# load and quit on time\n"
                                     "0.5 log half a second\n"
                                     "1.0 load EngineDemoEnd\n"
                                     "1.5 quit\n");
  const auto trace = (dir / "ok.jsonl").string();
  const auto run = e2e::runGame("--headless --scene EngineDemo --seconds 10 --script " + script, trace);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_FALSE(run.trace.empty());
  // The script's quit ends the run, long before the 10 s limit; the tolerance leaves room for the
  // length of a frame.
  EXPECT_NEAR(run.trace.back()["t"].get<double>(), 1.5, 0.02);
  EXPECT_EQ(run.trace.back()["scene"], "EngineDemoEnd");
  const auto log = run.logTexts();
  EXPECT_LT(indexOf(log, "half a second"), log.size());
}

}  // namespace
