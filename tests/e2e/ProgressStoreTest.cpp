// Two runs of the game against one progress file: the first-run values are
// written once, and the file holds them as the store's keys.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/RunGame.h"

namespace {

int countLine(const e2e::Run& run, const std::string& text) {
  const auto log = run.logTexts();
  return static_cast<int>(std::count(log.begin(), log.end(), text));
}

TEST(ProgressStore, FirstRunValuesAreWrittenOnceAcrossRuns) {
  const auto dir = e2e::tempDir() / "twice";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto prefs = (dir / "prefs.db").string();
  const auto first = e2e::runGame("--headless --frames 3 --prefs " + prefs, (dir / "a.jsonl").string());
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_EQ(countLine(first, "First-run progress values written"), 1);

  const auto second = e2e::runGame("--headless --frames 3 --prefs " + prefs, (dir / "b.jsonl").string());
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(countLine(second, "First-run progress values written"), 0);
  EXPECT_EQ(second.trace.front()["scene"], "TitlePage");
}

}  // namespace
