// The game killed (kill -9) at random moments of its first start and of the
// writes after it: the store then holds every first-run value or none, and
// every write the game had finished is on disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "core/GameManager.h"
#include "platform/engine/World.h"
#include "platform/prefs/SqlitePreferences.h"
#include "support/TempDir.h"

namespace {

struct Trial {
  bool firstStartDone = false;  // the game had told us its first start was over
  int lastSaved = 0;            // the last write it had finished
};

// The child: a first start of the game, then one write after another, each
// reported on `out` once the setter has returned.
[[noreturn]] void playUntilKilled(const std::string& path, int out) {
  rh::World world;
  auto store = rh::SqlitePreferences::open(path);
  if (!store) _exit(2);
  world.setPreferences(std::move(store));
  world.createObject("GameManager").addComponent<GameManager>();
  const char done = 'F';
  if (write(out, &done, 1) != 1) _exit(3);
  for (int k = 1;; ++k) {
    world.prefs().setInt("sTotalCoinsAvaliable", 2500 + k);
    if (write(out, &k, sizeof k) != sizeof k) _exit(4);
  }
}

// When the kill comes: at a moment counted from the start of the game, or
// after the game has said its first start is over.
enum class From { Start, FirstStartDone };

struct Kill {
  From from;
  std::chrono::microseconds delay;
};

// Kills the game at `kill` and reads what it had reported; `firstStartTook`
// gets how long its first start took when that was seen.
Trial play(const std::string& path, Kill kill, std::chrono::microseconds& firstStartTook) {
  int pipeFds[2];
  Trial t;
  if (pipe(pipeFds) != 0) return t;
  const auto started = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    playUntilKilled(path, pipeFds[1]);
  }
  close(pipeFds[1]);
  char flag = 0;
  if (kill.from == From::FirstStartDone) {
    t.firstStartDone = read(pipeFds[0], &flag, 1) == 1 && flag == 'F';
    firstStartTook =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  }
  std::this_thread::sleep_for(kill.delay);
  ::kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  if (kill.from == From::Start) t.firstStartDone = read(pipeFds[0], &flag, 1) == 1 && flag == 'F';
  if (t.firstStartDone) {
    int k = 0;
    while (read(pipeFds[0], &k, sizeof k) == sizeof k) t.lastSaved = k;
  }
  close(pipeFds[0]);
  return t;
}

TEST(FirstStartKill, TwoHundredKillsLeaveNoPartialFirstStartAndLoseNoWrite) {
  constexpr int kTrials = 200;
  // Half the kills are spread over the first start (opening the file, the
  // first-run transaction), measured on this machine as it is loaded now; the
  // other half come in the writes after it.
  std::mt19937 random(12);
  std::uniform_real_distribution<double> share(0.0, 1.2);
  std::uniform_int_distribution<int> afterUs(0, 5000);
  std::chrono::microseconds firstStart{0};
  {
    testing_support::TempDir dir;
    play(dir.file("prefs.db"), {From::FirstStartDone, std::chrono::microseconds(0)}, firstStart);
  }
  int partial = 0, lost = 0, empty = 0, duringWrites = 0;
  for (int i = 0; i < kTrials; ++i) {
    testing_support::TempDir dir;
    const std::string path = dir.file("prefs.db");
    const Kill kill = i % 2 ? Kill{From::FirstStartDone, std::chrono::microseconds(afterUs(random))}
                            : Kill{From::Start, std::chrono::microseconds(static_cast<long>(
                                                    share(random) * static_cast<double>(firstStart.count())))};
    std::chrono::microseconds took = firstStart;
    const Trial t = play(path, kill, took);
    firstStart = (firstStart * 3 + took) / 4;  // follows the machine's load
    auto disk = rh::SqlitePreferences::open(path);
    ASSERT_TRUE(disk) << "trial " << i;
    const size_t keys = disk->keys().size();
    if (keys == 0) {
      ++empty;
      if (t.firstStartDone) ++lost;
      continue;
    }
    const bool whole = keys == 13 && disk->getInt("PlayerPref") == -1 && disk->getInt("VideoCountTrain3") == 7 &&
                       disk->getInt("VideoCountTrain4") == 8 && disk->getInt("CurrentTrain", -9) == 0 &&
                       disk->getString("TRAINS") == "1#0#0#0#0";
    if (!whole) ++partial;
    if (disk->getInt("sTotalCoinsAvaliable") < 2500 + t.lastSaved) ++lost;
    duringWrites += t.lastSaved > 0;
  }
  std::printf("%d kills (a first start took %lld us): %d before the first start was stored, %d during later writes; "
              "%d partial first starts, %d lost writes\n",
              kTrials, static_cast<long long>(firstStart.count()), empty, duringWrites, partial, lost);
  EXPECT_EQ(partial, 0);
  EXPECT_EQ(lost, 0);
  // The trials did reach both sides of the first start.
  EXPECT_GT(empty, 0);
  EXPECT_GT(duringWrites, 0);
}

}  // namespace
