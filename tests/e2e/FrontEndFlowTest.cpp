// The way in to a level and back, driven through the scenario runner as a
// player's taps: title, menu, mode page, trains, levels, the loading page,
// Level1 and home to the menu; and the rewarded video of the main menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/RunGame.h"
#include "platform/prefs/SqlitePreferences.h"

namespace {

// The scenes in the order they ran, each once per visit.
std::vector<std::string> visits(const e2e::Run& run) {
  // A scene is added only when it differs from the last one listed, so a long stay collapses to
  // one entry while a later return is listed again.
  std::vector<std::string> out;
  for (const auto& r : run.trace)
    if (out.empty() || out.back() != r["scene"]) out.push_back(r["scene"]);
  return out;
}

// The first record of each visit to `scene`.
std::vector<nlohmann::json> arrivals(const e2e::Run& run, const std::string& scene) {
  std::vector<nlohmann::json> out;
  std::string last;
  for (const auto& r : run.trace) {
    // A record counts as an arrival when the record before it had another scene. `last` starts
    // empty, so the very first record can be an arrival too.
    if (r["scene"] == scene && last != scene) out.push_back(r);
    last = r["scene"];
  }
  return out;
}

TEST(FrontEndFlow, FromTheTitleThroughTheMenusToLevel1AndHomeAgain) {
  const auto dir = e2e::tempDir() / "flow";
  std::filesystem::create_directories(dir);
  const auto script = e2e::writeFile(dir / "flow.txt", R"(# a player's way to the first level and back, its tutorial done before
0.0  prefs TutorialComplete int 1
3.0  click BTN_PLAY
4.0  click BTN_ENDLESS
5.5  click BTN_RIGHT_ARROW
6.5  click BTN_LEFT_ARROW
7.5  click BTN_PLAY
# the first tile, where the level strip shows it
12.0 mouse down 220 400
12.05 mouse up 220 400
17.0 slider Accelerometer 1
20.0 click PauseButton
21.0 click Home
23.0 quit
)");
  const auto prefs = (dir / "prefs.db").string();
  // No `--scene` is given: the run begins wherever the game itself begins, which the list below
  // expects to be the title page.
  const auto run = e2e::runGame("--headless --script " + script + " --prefs " + prefs, (dir / "flow.jsonl").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;

  const std::vector<std::string> expected = {"TitlePage",   "GameUI",  "TrainSelectionPage", "LoadingPage", "LevelSelectionPage",
                                             "LoadingPage", "Level1",  "GameUI"};
  EXPECT_EQ(visits(run), expected);
  const auto loading = arrivals(run, "LoadingPage");
  // Stops the test here if the count is off, since both entries are indexed below.
  ASSERT_EQ(loading.size(), 2u);
  EXPECT_EQ(loading[0]["sSceneToBeLoaded"], "LevelSelectionPage");
  EXPECT_EQ(loading[1]["sSceneToBeLoaded"], "Level1");
  EXPECT_EQ(loading[1]["iCurrentLevel"], 1);

  // The arrows moved the selection to train 1 and back; play went with train 0.
  bool sawTrain1 = false;
  // Train 1 is selected only between the two arrow presses, at 5.5 and 6.5, so the whole trace is
  // searched instead of one moment.
  for (const auto& r : run.trace)
    if (r["scene"] == "TrainSelectionPage" && r["i_CurrentTrainSelected"] == 1) sawTrain1 = true;
  EXPECT_TRUE(sawTrain1);
  const auto level = arrivals(run, "Level1");
  ASSERT_EQ(level.size(), 1u);
  EXPECT_EQ(level[0]["i_CurrentTrainSelected"], 0);

  // Home from the pause pop-up: the menu opens on its main page.
  const auto menu = arrivals(run, "GameUI");
  ASSERT_EQ(menu.size(), 2u);
  EXPECT_EQ(menu[1]["iMenuEnableIndex"], 0);
  EXPECT_EQ(run.trace.back()["mCurrentScene"], "Menu");

  // Opened once the game has exited, so the checks see what reached the file and not what the game
  // held in memory.
  auto store = rh::SqlitePreferences::open(prefs);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getInt("CurrentLevel_Playerpref"), 1);
  EXPECT_EQ(store->getInt("CurrentTrain"), 0);
  EXPECT_EQ(store->getInt("UnloackedLevelsCount"), 1);
}

TEST(FrontEndFlow, AWatchedVideoPaysOnceAndASkippedOneNothing) {
  const auto dir = e2e::tempDir() / "video";
  std::filesystem::create_directories(dir);
  // The first video has the 8 s up to the second press to play to its end; the second is skipped 1
  // s after it was asked for.
  const auto script = e2e::writeFile(dir / "video.txt", R"(# two videos from the main menu: one to the end, one skipped
3.0  click BTN_LEADERBOARD
11.0 click BTN_LEADERBOARD
12.0 click AdSkip
16.0 quit
)");
  struct Case {
    const char* args;
    int coins;
  };
  // With adverts the finished video adds 500 to the 2500 and the skipped one adds nothing, giving
  // 3000. With `--no-ads` the same presses leave 2500.
  for (const Case& c : {Case{"", 2500 + 500}, Case{"--no-ads", 2500}}) {
    // Each case has its own store, `prefs.db` or `prefs-off.db`, so coins paid in one cannot show
    // up in the other.
    const auto prefs = (dir / (std::string("prefs") + (*c.args ? "-off" : "") + ".db")).string();
    const auto run = e2e::runGame(std::string("--headless ") + c.args + " --script " + script + " --prefs " + prefs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto store = rh::SqlitePreferences::open(prefs);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("sTotalCoinsAvaliable"), c.coins) << (*c.args ? c.args : "with adverts");
  }
}

TEST(FrontEndFlow, TrainsAndGatesOpenForWhatTheyCostAndNotForLess) {
  const auto dir = e2e::tempDir() / "unlocks";
  std::filesystem::create_directories(dir);
  // Each case: the store before, the presses, and what the store holds after.
  struct Case {
    const char* what;
    std::string script;
    std::string key;
    // Kept as text so that one field serves both the `TRAINS` string and a plain count such as 6.
    std::string value;
    int coins;
  };
  // Each case puts its coins in the store at 0.5, ahead of the page load at 1. One press of the
  // arrow moves from train 0 to train 1, the one to be bought.
  const std::string train = "1 load TrainSelectionPage\n2 click BTN_RIGHT_ARROW\n3 click BTN_BUY\n5 quit\n";
  // Five levels open, the sixth is a gate; `store` and `presses` are the case's own.
  const auto gate = [](const std::string& store, const std::string& presses) {
    // Three levels with 3 stars each make 9, which is not enough for the gate; the last case adds
    // a fourth level for 12, which is. The case's own settings go in before the load at 1, like
    // the shared ones.
    return "0.5 prefs UnloackedLevelsCount int 5\n0.5 prefs NextLevelToUnlock int 6\n"
           "0.5 prefs StarsGainedInEachLevel1 int 3\n0.5 prefs StarsGainedInEachLevel2 int 3\n"
           "0.5 prefs StarsGainedInEachLevel3 int 3\n" +
           store + "1 load LevelSelectionPage\n" + presses;
  };
  // The cases sit on both sides of each price: 4999 coins leave the train locked and 5000 buy it,
  // 9999 leave the gate shut and 10000 open it, with 0 left after either purchase. The stars case
  // starts with 0 coins, so only the stars can have opened the gate.
  const std::vector<Case> cases = {
      {"a train, one coin short", "0.5 prefs sTotalCoinsAvaliable int 4999\n" + train, "TRAINS", "1#0#0#0#0", 4999},
      {"a train, enough coins", "0.5 prefs sTotalCoinsAvaliable int 5000\n" + train, "TRAINS", "1#1#0#0#0", 0},
      {"a gate, one star and one coin short",
       gate("0.5 prefs sTotalCoinsAvaliable int 9999\n", "3 click UnlockUsingStars\n4 click UnlockUsingCoins\n6 quit\n"),
       "UnloackedLevelsCount", "5", 9999},
      {"a gate, enough coins", gate("0.5 prefs sTotalCoinsAvaliable int 10000\n", "3 click UnlockUsingCoins\n5 quit\n"),
       "UnloackedLevelsCount", "6", 0},
      {"a gate, enough stars",
       gate("0.5 prefs StarsGainedInEachLevel4 int 3\n0.5 prefs sTotalCoinsAvaliable int 0\n",
            "3 click UnlockUsingStars\n5 quit\n"),
       "UnloackedLevelsCount", "6", 0},
  };
  // Numbers the script and the store of each case, so that none starts from what another has
  // bought.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "case" + std::to_string(n++);
    const auto script = e2e::writeFile(dir / (name + ".txt"), c.script);
    const auto prefs = (dir / (name + ".db")).string();
    const auto run = e2e::runGame("--headless --no-ads --script " + script + " --prefs " + prefs);
    // A failure here ends the whole test, so the cases after it do not run; the trace above names
    // the one that failed.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto store = rh::SqlitePreferences::open(prefs);
    ASSERT_TRUE(store);
    const std::string value = store->getString(c.key);
    // `TRAINS` is read as a string, the level count as an int. An empty string is the sign to read
    // the key as an int and compare its digits, so a count of 6 matches "6".
    EXPECT_EQ(value.empty() ? std::to_string(store->getInt(c.key)) : value, c.value);
    // Checked for the refused cases too: a press that opens nothing must also cost nothing.
    EXPECT_EQ(store->getInt("sTotalCoinsAvaliable"), c.coins);
  }
}

}  // namespace
