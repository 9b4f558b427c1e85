// The player's progress through GameManager, against a real store file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/CoinBalance.h"
#include "core/GameManager.h"
#include "core/GameStates.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/prefs/SqlitePreferences.h"
#include "support/TempDir.h"

namespace {

using Trains = std::vector<std::string>;

// Each test plays one or more starts of the game on a store file in a temporary folder, then
// compares GameManager's fields with what the file holds. A start drops the previous world, opens
// the file and adds a GameManager, which loads the progress as it is added. Changes go in through
// the running game's preferences or, with the game closed, as raw SQL; a second connection reads
// back what was really stored. References from one start, to the manager or its preferences, end
// with the next start or raw write. The page refresh hook is static, so it is set and cleared
// around each test.
class Progress : public testing::Test {
 protected:
  void SetUp() override {
    // The hook counts page refreshes in place of the real page. It holds a pointer to this
    // fixture, so it must not outlive the test.
    GameManager::RefreshTrainSelectionPage = [this] { ++refreshes; };
  }
  void TearDown() override {
    // The world goes first, so the hook is still callable while the world's objects are being
    // destroyed.
    world_.reset();
    GameManager::RefreshTrainSelectionPage = nullptr;
  }

  // One start of the game: a new world on the store file, and its GameManager.
  GameManager& start(const std::string& file = "prefs.db") {
    // Remembered so that path(), and with it onDisk() and rawSql(), follow the file of the latest
    // start. A name not used before in this test gives a fresh install.
    file_ = file;
    // The old world owns the open store, so it is dropped before the file is opened again. The new
    // start then knows just what reached the file.
    world_.reset();
    world_ = std::make_unique<rh::World>();
    auto store = rh::SqlitePreferences::open(path());
    EXPECT_TRUE(store);
    // The store has to be in place before GameManager is added, because the manager reads and
    // writes progress during addComponent.
    world_->setPreferences(std::move(store));
    return world_->createObject("GameManager").addComponent<GameManager>();
  }
  rh::Preferences& prefs() { return world_->prefs(); }
  // The file as another connection reads it: what survives the run.
  std::unique_ptr<rh::SqlitePreferences> onDisk() { return rh::SqlitePreferences::open(path()); }
  std::string path() const { return dir_.file(file_); }
  // Writes into the file behind the game's back, as another tool would.
  void rawSql(const std::string& sql) {
    // Closes the game's own connection first. The world is gone afterwards, so a test must call
    // start() before it uses prefs() again.
    world_.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

  // Declared before the world, so it is destroyed after it and the folder outlasts the open store.
  testing_support::TempDir dir_;
  std::string file_ = "prefs.db";
  std::unique_ptr<rh::World> world_;
  int refreshes = 0;
};

TEST_F(Progress, AFreshInstallWritesTheFirstRunValues) {
  GameManager& gm = start();
  auto disk = onDisk();
  EXPECT_EQ(disk->getInt("sTotalCoinsAvaliable"), 2500);
  EXPECT_EQ(disk->getString("TRAINS"), "1#0#0#0#0");
  EXPECT_EQ(disk->getInt("PlayerPref"), -1);
  const int videos[] = {0, 5, 6, 7, 8};
  // The default of -99 tells a missing key from a stored 0, which is the real first-run value for
  // train 0.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(disk->getInt("VideoCountTrain" + std::to_string(i), -99), videos[i]);
  for (const char* key : {"TutorialComplete", "bestDistance", "RateUs", "YouTube", "CurrentTrain"}) {
    EXPECT_TRUE(disk->hasKey(key)) << key;
    EXPECT_EQ(disk->getInt(key, -99), 0) << key;
  }
  EXPECT_FALSE(disk->hasKey("UnloackedLevelsCount"));  // the level page creates it
  // Coins, TRAINS and PlayerPref, five video counters and the five keys that start at 0 make 13;
  // one key more or less fails here.
  EXPECT_EQ(disk->keys().size(), 13u);

  EXPECT_EQ(gm.TRAINS, (Trains{"1", "0", "0", "0", "0"}));
  EXPECT_EQ(gm.totalCoins, 2500);
  EXPECT_EQ(gm.myTransform, &gm.transform());
  EXPECT_EQ(GameManager::Instance(), &gm);
  EXPECT_TRUE(world_->isKeptAlive(gm.gameObject()));
  EXPECT_TRUE(world_->keepScreenAwake());
  EXPECT_EQ(GameStates::States.count(GAME_STATE::MAIN_MENU), 1u);
}

TEST_F(Progress, ALaterStartFindsEverythingAsThePlayerLeftIt) {
  start();
  // These values all differ from the first-run ones, so a start that wrote its defaults again
  // would be noticed.
  prefs().setInt("sTotalCoinsAvaliable", 777);
  prefs().setString("TRAINS", "1#1#0#0#0");
  prefs().setInt("VideoCountTrain2", 3);
  prefs().setInt("TutorialComplete", 1);
  prefs().setInt("bestDistance", 42);

  GameManager& second = start();
  EXPECT_EQ(prefs().getInt("sTotalCoinsAvaliable"), 777);
  EXPECT_EQ(prefs().getInt("VideoCountTrain2"), 3);
  EXPECT_EQ(prefs().getInt("TutorialComplete"), 1);
  EXPECT_EQ(second.TRAINS, (Trains{"1", "1", "0", "0", "0"}));
  EXPECT_EQ(second.currentTrainIDs, second.TRAINS);
  EXPECT_EQ(second.allTrainIDs, "1#1#0#0#0");
  EXPECT_EQ(second.totalCoins, 777);
  EXPECT_EQ(second.bestDistance, 42);

  // A store that lost its trains record gets the first one back, and only that.
  prefs().deleteKey("TRAINS");
  GameManager& third = start();
  EXPECT_EQ(prefs().getString("TRAINS"), "1#0#0#0#0");
  EXPECT_EQ(third.TRAINS, (Trains{"1", "0", "0", "0", "0"}));
  EXPECT_EQ(prefs().getInt("sTotalCoinsAvaliable"), 777);
}

// Each leaves progress that must survive: a marker that holds no usable int,
// or a store an older first start left without its later keys.
TEST_F(Progress, AStartNeverWritesFirstRunValuesOverProgressThatExists) {
  struct Case {
    const char* name;
    const char* sql;
    const char* warned;  // a part of the one warning this start gives
  };
  // The text '-1' and the real -1.0 can still be read as a number and are warned about as they
  // stand. NULL, 0 and a word count as no marker at all, so the warning lists PlayerPref as
  // lacking, just as it lists the deleted keys in the last case.
  const Case cases[] = {
      {"marker as text", "UPDATE prefs SET value = '-1' WHERE key = 'PlayerPref'", "holds the text '-1'"},
      {"marker as a real", "UPDATE prefs SET value = -1.0 WHERE key = 'PlayerPref'", "holds the real number -1"},
      {"marker as NULL", "UPDATE prefs SET value = NULL WHERE key = 'PlayerPref'", "lacked \"PlayerPref\""},
      {"marker as 0", "UPDATE prefs SET value = 0 WHERE key = 'PlayerPref'", "lacked \"PlayerPref\""},
      {"marker as a word", "UPDATE prefs SET value = 'yes' WHERE key = 'PlayerPref'", "lacked \"PlayerPref\""},
      {"later keys missing", "DELETE FROM prefs WHERE key IN ('VideoCountTrain3', 'VideoCountTrain4', 'CurrentTrain')",
       "lacked \"VideoCountTrain3\", \"VideoCountTrain4\", \"CurrentTrain\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A file for each case, so that every one begins as a complete fresh install before it is
    // damaged.
    start(std::string(c.name) + ".db");
    prefs().setInt("sTotalCoinsAvaliable", 99999);
    prefs().setString("TRAINS", "1#1#0#0#0");
    prefs().setInt("VideoCountTrain2", 2);
    prefs().setInt("RateUs", 4);
    rawSql(c.sql);

    // Capturing begins after the damage is done, so the lines counted below belong to this start
    // alone.
    rh::LogCapture log;
    GameManager& gm = start(std::string(c.name) + ".db");
    EXPECT_FALSE(log.contains("First-run progress values written"));
    size_t warnings = 0;
    bool named = false;
    for (const auto& l : log.lines()) {
      warnings += l.level == rh::LogLevel::Warning;
      named |= l.text.find(c.warned) != std::string::npos;
    }
    // One warning covers the whole start: the last case lacks three keys and still gets a single
    // line naming them all.
    EXPECT_EQ(warnings, 1u);
    EXPECT_TRUE(named);
    EXPECT_EQ(gm.totalCoins, 99999);
    EXPECT_EQ(gm.TRAINS, (Trains{"1", "1", "0", "0", "0"}));
    auto disk = onDisk();
    EXPECT_EQ(disk->getInt("sTotalCoinsAvaliable"), 99999);
    EXPECT_EQ(disk->getInt("VideoCountTrain2"), 2);
    EXPECT_EQ(disk->getInt("RateUs"), 4);
    EXPECT_EQ(disk->getInt("VideoCountTrain3"), 7);  // present, or given back its first-run value
    EXPECT_EQ(disk->getInt("VideoCountTrain4"), 8);
    EXPECT_NE(disk->getInt("PlayerPref"), 0);
    // Missing keys have come back and no extra ones were added.
    EXPECT_EQ(disk->keys().size(), 13u);

    // Mended or read as it is: the next start is a quiet one.
    rh::LogCapture next;
    start(std::string(c.name) + ".db");
    EXPECT_EQ(prefs().getInt("sTotalCoinsAvaliable"), 99999);
    EXPECT_FALSE(next.contains("First-run progress values written"));
  }
}

// A stored value may be wider than an int. Wrapped to 32 bits, 3000000000 would become -1294967296
// and turn a fortune into a debt; pinned, it stays at INT_MAX, 2147483647, and the negative value
// at INT_MIN.
TEST_F(Progress, CoinsBeyondTheIntRangeArePinnedNotWrapped) {
  start();
  rawSql("UPDATE prefs SET value = 3000000000 WHERE key = 'sTotalCoinsAvaliable'");
  GameManager& gm = start();
  EXPECT_EQ(gm.totalCoins, INT_MAX);
  rawSql("UPDATE prefs SET value = -3000000000 WHERE key = 'sTotalCoinsAvaliable'");
  EXPECT_EQ(start().totalCoins, INT_MIN);
  // A balance stored as text is still read by its number, not replaced by the first-run 2500.
  rawSql("UPDATE prefs SET value = '2600' WHERE key = 'sTotalCoinsAvaliable'");
  EXPECT_EQ(start().totalCoins, 2600);
}

// A purchase goes through when the balance is at least the price: 25000 - 20000 leaves 5000, 19999
// is refused untouched, and 0 covers a price of 0. Owning the train already makes no difference,
// so train 0 still costs 300 of the 500.
TEST_F(Progress, BuyingATrain) {
  struct Case {
    const char* name;
    int coins, price, train;
    int balanceAfter;
    const char* trainsAfter;
    const char* logLine;
  };
  const Case cases[] = {
      {"enough coins", 25000, 20000, 2, 5000, "1#0#1#0#0", "Train buy Successful"},
      {"one coin short", 19999, 20000, 2, 19999, "1#0#0#0#0", "Sorry"},
      {"the free unlock", 0, 0, 3, 0, "1#0#0#1#0", "Train buy Successful"},
      {"a train already owned still costs", 500, 300, 0, 200, "1#0#0#0#0", "Train buy Successful"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameManager& gm = start(std::string(c.name) + ".db");
    // Set in the store after the manager has loaded 2500 into its field. The purchase must
    // therefore go by the store, or the first case would be refused.
    prefs().setInt("sTotalCoinsAvaliable", c.coins);
    // The counter carries over from one case to the next, so it starts again from 0 here.
    refreshes = 0;
    rh::LogCapture log;
    gm.RequestToBuyTrain(c.price, c.train, GAME_STATE::TRAIN_SELECTION);
    EXPECT_TRUE(log.contains(c.logLine));
    auto disk = onDisk();
    EXPECT_EQ(disk->getInt("sTotalCoinsAvaliable"), c.balanceAfter);
    EXPECT_EQ(disk->getString("TRAINS"), c.trainsAfter);
    const bool bought = std::string(c.logLine) != "Sorry";
    EXPECT_EQ(refreshes, bought ? 1 : 0);
    EXPECT_EQ(gm.IsTrainUnlocked(c.train), bought || c.train == 0);
    // After a refusal the field is left unchecked, as it was loaded before this case's coins were
    // put in the store.
    if (bought) {
      EXPECT_EQ(gm.totalCoins, c.balanceAfter);
    }
  }
}

// Train 1's counter starts at 5 and drops by one for each video. The unlock happens when it
// reaches 0, so the sixth video takes it to -1 without another unlock.
TEST_F(Progress, FiveVideosUnlockTrainOneAndASixthChangesNothingElse) {
  GameManager& gm = start();
  rh::LogCapture log;
  for (int watched = 1; watched <= 4; ++watched) {
    gm.CheckVideoCounter(1, GAME_STATE::TRAIN_SELECTION);
    EXPECT_TRUE(log.contains("Check Current Count " + std::to_string(5 - watched)));
  }
  EXPECT_EQ(prefs().getInt("VideoCountTrain1"), 1);
  EXPECT_FALSE(gm.IsTrainUnlocked(1));
  EXPECT_EQ(prefs().getString("TRAINS"), "1#0#0#0#0");
  // One refresh for each video so far; a count that stops short of 0 refreshes the page just once.
  EXPECT_EQ(refreshes, 4);

  gm.CheckVideoCounter(1, GAME_STATE::TRAIN_SELECTION);
  EXPECT_TRUE(log.contains("Check Current Count 0"));
  EXPECT_TRUE(gm.IsTrainUnlocked(1));
  EXPECT_EQ(onDisk()->getString("TRAINS"), "1#1#0#0#0");
  EXPECT_EQ(refreshes, 6);  // the count, then the unlock

  gm.CheckVideoCounter(1, GAME_STATE::TRAIN_SELECTION);
  EXPECT_TRUE(log.contains("Check Current Count -1"));
  auto disk = onDisk();
  EXPECT_EQ(disk->getInt("VideoCountTrain1"), -1);
  EXPECT_EQ(disk->getString("TRAINS"), "1#1#0#0#0");
  // Unlocking by videos costs no coins, and the counter of train 2 stays at its own first-run
  // value.
  EXPECT_EQ(disk->getInt("sTotalCoinsAvaliable"), 2500);
  EXPECT_EQ(disk->getInt("VideoCountTrain2"), 6);
  EXPECT_EQ(refreshes, 7);
}

TEST_F(Progress, UnlockingTheLastTrainLeavesNoTrailingHash) {
  GameManager& gm = start();
  gm.SetCurrentValueToDB(4, GAME_STATE::TRAIN_SELECTION);
  EXPECT_EQ(onDisk()->getString("TRAINS"), "1#0#0#0#1");
  EXPECT_EQ(gm.allTrainIDs, "1#0#0#0#1");

  // Only the train selection unlocks.
  gm.SetCurrentValueToDB(2, GAME_STATE::MAIN_MENU);
  EXPECT_EQ(onDisk()->getString("TRAINS"), "1#0#0#0#1");
  // The one refresh came from unlocking train 4; the call from the main menu neither unlocked nor
  // refreshed.
  EXPECT_EQ(refreshes, 1);
}

TEST_F(Progress, AShortTrainsRecordIsNeverReadOrWrittenPastItsEnd) {
  start();
  // Two entries instead of five, so trains 2 to 4 have no place in the record.
  prefs().setString("TRAINS", "1#0");
  GameManager& gm = start();
  EXPECT_EQ(gm.TRAINS, (Trains{"1", "0"}));
  EXPECT_FALSE(gm.IsTrainUnlocked(4));
  EXPECT_FALSE(gm.IsTrainUnlocked(-1));

  rh::LogCapture log;
  gm.SetCurrentValueToDB(4, GAME_STATE::TRAIN_SELECTION);
  gm.RequestToBuyTrain(100, 3, GAME_STATE::TRAIN_SELECTION);
  // One video short of the unlock, so the next one takes the counter to 0 and attempts it. The
  // count is stored even though the unlock cannot be.
  prefs().setInt("VideoCountTrain4", 1);
  gm.CheckVideoCounter(4, GAME_STATE::TRAIN_SELECTION);
  EXPECT_EQ(prefs().getString("TRAINS"), "1#0");
  EXPECT_EQ(prefs().getInt("sTotalCoinsAvaliable"), 2500);  // no coins for a train that cannot be unlocked
  EXPECT_EQ(prefs().getInt("VideoCountTrain4"), 0);
  EXPECT_FALSE(log.contains("Train buy Successful"));
  size_t warnings = 0;
  for (const auto& l : log.lines()) warnings += l.level == rh::LogLevel::Warning;
  // One warning for each of the three attempts: the direct unlock, the purchase and the video.
  EXPECT_EQ(warnings, 3u);

  // Every "#" splits, empty pieces included; rebuilding drops trailing ones.
  prefs().setString("TRAINS", "1#0##");
  GameManager& odd = start();
  EXPECT_EQ(odd.TRAINS, (Trains{"1", "0", "", ""}));
  // Train 1 becomes "1" and the two empty pieces at the end are dropped, so "1#0##" is written
  // back as "1#1".
  odd.SetCurrentValueToDB(1, GAME_STATE::TRAIN_SELECTION);
  EXPECT_EQ(prefs().getString("TRAINS"), "1#1");
}

TEST_F(Progress, ASecondGameManagerReloadsAndIsGoneAtTheEndOfTheFrame) {
  GameManager& first = start();
  rh::World& world = *world_;
  GameManager* copy = nullptr;
  world.registerScene("GameUI", [&copy](rh::SceneBuild& b) {
    b.step([&copy, &w = b.world] { copy = &w.createObject("GameManager").addComponent<GameManager>(); });
  });
  // Written after the first manager has loaded, so the two can be told apart by their TRAINS: the
  // copy reads three unlocked trains while the first keeps its single one.
  prefs().setString("TRAINS", "1#1#1#0#0");
  ASSERT_TRUE(world.loadScene("GameUI"));

  ASSERT_TRUE(copy && copy != &first);
  // The copy is marked destroyed but stays readable until the frame ends. After the tick below the
  // pointer must not be used.
  EXPECT_TRUE(copy->isDestroyed());
  EXPECT_EQ(copy->TRAINS, (Trains{"1", "1", "1", "0", "0"}));  // it loaded once more before going
  EXPECT_EQ(first.TRAINS, (Trains{"1", "0", "0", "0", "0"}));
  EXPECT_EQ(world.findObjectsOfType<GameManager>(true), std::vector<GameManager*>{&first});
  EXPECT_EQ(GameManager::Instance(), &first);
  // Still includes the copy, hence one object fewer after the tick.
  const size_t objects = world.objectCount();
  world.tick(0.016f);
  EXPECT_EQ(world.objectCount(), objects - 1);

  // Every later visit of the scene: still the first one.
  ASSERT_TRUE(world.loadScene("GameUI"));
  // This visit created another copy, and the same tick removes it, so the count does not grow from
  // visit to visit.
  world.tick(0.016f);
  EXPECT_EQ(world.findObjectsOfType<GameManager>(true), std::vector<GameManager*>{&first});
  EXPECT_EQ(world.objectCount(), objects - 1);
  EXPECT_EQ(GameManager::Instance(), &first);
}

// Each call works on the stored balance: 2500 + 500 gives 3000, a price of 3001 is refused and
// leaves it alone, and exactly 3000 may be spent down to 0. The value set directly in the store
// near the end is picked up by the same CoinBalance.
TEST_F(Progress, CoinBalanceAddsAndSpendsAgainstTheStore) {
  start();
  CoinBalance coins(prefs());
  EXPECT_EQ(coins.add(500), 3000);
  EXPECT_FALSE(coins.spendIfEnough(3001));
  EXPECT_EQ(onDisk()->getInt("sTotalCoinsAvaliable"), 3000);
  EXPECT_TRUE(coins.spendIfEnough(3000));
  EXPECT_EQ(onDisk()->getInt("sTotalCoinsAvaliable"), 0);
  EXPECT_TRUE(coins.spendIfEnough(0));
  prefs().setInt("sTotalCoinsAvaliable", INT_MAX - 10);
  EXPECT_EQ(coins.add(5000), INT_MAX);  // pinned, never wrapped to a debt
}

}  // namespace
