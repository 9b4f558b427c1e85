// A level's result written to the real store file while the game is killed
// (kill -9) at random moments: the store holds every write of a result or
// none of it, never the stars without the coins.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "platform/prefs/SqlitePreferences.h"
#include "play/LevelResults.h"
#include "support/TempDir.h"

namespace {

constexpr int kCoins = 3000;

// The child: level after level completed with three stars, each result
// reported on `out` once stored.
[[noreturn]] void completeUntilKilled(const std::string& path, int out) {
  auto store = rh::SqlitePreferences::open(path);
  if (!store) _exit(2);
  const char ready = 'R';
  if (write(out, &ready, 1) != 1) _exit(3);
  for (int level = 1;; ++level) {
    store->setInt("CurrentLevel_Playerpref", level);
    LevelResults::storeCompletion(*store, level, 3, kCoins, 1000000);
    if (write(out, &level, sizeof level) != sizeof level) _exit(4);
  }
}

// Kills the child at `fraction` (0..2) of one result's writing time after
// its first result was stored, so the kills land among the results at any
// speed of disk or build. Returns the last result the child had stored.
int killDuring(const std::string& path, double fraction) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    completeUntilKilled(path, fds[1]);
  }
  close(fds[1]);
  using Clock = std::chrono::steady_clock;
  char ready = 0;
  int done = 0, level = 0;
  if (read(fds[0], &ready, 1) == 1) {
    const auto opened = Clock::now();
    if (read(fds[0], &level, sizeof level) == sizeof level) done = level;
    const auto oneResult = Clock::now() - opened;
    std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(oneResult * fraction));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  while (read(fds[0], &level, sizeof level) == sizeof level) done = level;
  close(fds[0]);
  return done;
}

TEST(CompletionKill, AKilledCompletionLeavesTheWholeResultOrNone) {
  constexpr int kTrials = 40;
  std::mt19937 random(14);
  std::uniform_real_distribution<double> fraction(0, 2);
  int partial = 0, lost = 0, reachedWrites = 0;
  for (int i = 0; i < kTrials; ++i) {
    testing_support::TempDir dir;
    const std::string path = dir.file("prefs.db");
    const int done = killDuring(path, fraction(random));
    auto disk = rh::SqlitePreferences::open(path);
    ASSERT_TRUE(disk) << "trial " << i;
    // Levels whose stars are stored; each must carry its whole result.
    int stored = 0;
    while (disk->getInt("StarsGainedInEachLevel" + std::to_string(stored + 1)) == 3) ++stored;
    const bool whole = disk->getInt("sTotalCoinsAvaliable") == stored * kCoins &&
                       disk->getInt("TotalStarsGainedInAllLevels") == stored * 3 &&
                       disk->getInt("UnloackedLevelsCount") == (stored ? std::min(stored + 1, 30) : 0) &&
                       disk->getInt("Mirel_StarLevel" + std::to_string(stored)) == (stored ? 3 : 0) &&
                       !disk->hasKey("Mirel_StarLevel" + std::to_string(stored + 1));
    if (!whole) ++partial;
    if (stored < done) ++lost;
    reachedWrites += stored > 0;
  }
  std::printf("%d kills: %d in the middle of results, %d partial results, %d lost\n", kTrials, reachedWrites, partial,
              lost);
  EXPECT_EQ(partial, 0);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(reachedWrites, kTrials) << "every kill lands after the first result";
}

}  // namespace
