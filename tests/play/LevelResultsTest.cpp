// What a finished level pays and stores: stars from XP, the completion's
// writes in their order, the failure's coins, the pop-ups and their labels,
// and the rate and share pop-ups.
#include <gtest/gtest.h>

#include "content/GameLinks.h"
#include "core/CoinBalance.h"
#include "platform/engine/Log.h"
#include "play/LevelResults.h"
#include "support/LevelTestScene.h"

namespace {

using testing_support::LevelOptions;
using testing_support::LevelTestScene;
using State = eGAME_STATE;

// The test level is level 7: 500, 850 and 1000 XP for one, two and three
// stars; 1500, 2550 and 3000 coins.
void setXP(LevelTestScene& level, int xp) {
  // The points are set and the stars worked out at once, so a test need not wait for a frame. The
  // method keeps what it worked out before, so the order of calls on one level matters.
  level.director().mi_XPPoint = xp;
  level.director().calculateStarsCountInUpdate();
}

// Call this before startDriving(): the level takes its current number from the store. Level 1 gets
// two stars so that a total over all levels can be told apart from the stars of this level alone.
void storeProgress(rh::World& world, int currentLevel, int unlocked) {
  rh::Preferences& p = world.prefs();
  p.setInt("CurrentLevel_Playerpref", currentLevel);
  p.setInt("UnloackedLevelsCount", unlocked);
  p.setInt(CoinBalance::kKey, 2500);
  p.setInt("StarsGainedInEachLevel1", 2);
}

TEST(LevelResults, StarsFollowTheXPBothWaysUntilThreeAreReached) {
  LevelTestScene level;
  level.startDriving();
  struct Step {
    int xp, stars;
  };
  // Going from 850 to 700 takes the second star away again, but after 1000 a fall to 10 leaves all
  // three. Swapping the steps would change the expected stars.
  for (const Step& s : {Step{499, 0}, Step{500, 1}, Step{849, 1}, Step{850, 2}, Step{700, 1}, Step{1000, 3}, Step{10, 3}}) {
    setXP(level, s.xp);
    EXPECT_EQ(level.director().unlockedStars, s.stars) << s.xp;
    EXPECT_EQ(level.text("XPGained"), std::to_string(s.xp));
  }
}

TEST(LevelResults, ACompletionStoresStarsTotalUnlockCoinsAndTheSecondRecordTogether) {
  struct Case {
    int xp, stars, coins, starsRecord, secondRecord;
  };
  // Zero stars is the odd case. It still pays 1000 coins, writes no star record, yet stores 2 in
  // the second record, and the pop-up shows two stars.
  for (const Case& c : {Case{0, 0, 1000, 0, 2}, Case{500, 1, 1500, 1, 1}, Case{850, 2, 2550, 2, 2}, Case{1200, 3, 3000, 3, 3}}) {
    SCOPED_TRACE(c.xp);
    LevelTestScene level;
    storeProgress(level.world, 7, 7);
    level.startDriving();
    setXP(level, c.xp);
    rh::LogCapture log;
    GlobalVariables::mGameState = State::LastStation;
    level.director().OnLevelCompleted();
    rh::Preferences& p = level.world.prefs();
    // All of it is stored at once, before the pop-up's labels count.
    EXPECT_EQ(p.getInt("StarsGainedInEachLevel7"), c.starsRecord);
    EXPECT_EQ(p.hasKey("StarsGainedInEachLevel7"), c.stars > 0) << "a record is written only to raise it";
    // 2 is level 1's stored record. With 850 XP the total is 2 + 2 = 4.
    EXPECT_EQ(p.getInt("TotalStarsGainedInAllLevels"), 2 + c.starsRecord);
    EXPECT_EQ(p.getInt("UnloackedLevelsCount"), 8);
    EXPECT_TRUE(log.contains("Unlocked8"));
    // The whole reward is in the balance before the label has counted up. With 850 XP that is 2500
    // + 2550 = 5050.
    EXPECT_EQ(p.getInt(CoinBalance::kKey), 2500 + c.coins);
    EXPECT_EQ(p.getInt("Mirel_StarLevel7"), c.secondRecord);
    EXPECT_EQ(GlobalVariables::mGameState, State::LevelComplete);
    EXPECT_TRUE(level.canvasShown("LevelComplete"));
    EXPECT_FALSE(level.canvasShown("GamePlayUICanvas"));

    EXPECT_EQ(level.text("LC_RewardEarned"), "");
    // Long enough for the labels to finish counting. The balance is read again afterwards to show
    // that the counting adds no coins of its own.
    level.run(2.5f);
    EXPECT_EQ(level.text("LC_XPEarned"), std::to_string(c.xp) + " Km");
    EXPECT_EQ(level.text("LC_RewardEarned"), std::to_string(c.coins));
    EXPECT_EQ(GamePlayManager::coinsColledted, c.coins);
    EXPECT_EQ(level.object("Stars").getComponent<ResultStars>()->shown(), c.stars == 0 ? 2 : c.stars);
    EXPECT_EQ(p.getInt(CoinBalance::kKey), 2500 + c.coins) << "paid once";
  }
}

TEST(LevelResults, TheUnlockedCountStopsAtTheLastLevelAndIsNeverLowered) {
  struct Case {
    int current, unlocked, after;
  };
  // From 3 the count jumps straight to 8, as it follows the level played and not the old count. 12
  // stays, since it is already higher. Finishing level 30 gives 30 and not 31, and a stored 35 is
  // left alone and not cut back.
  for (const Case& c : {Case{7, 3, 8}, Case{7, 12, 12}, Case{29, 29, 30}, Case{30, 29, 30}, Case{30, 30, 30},
                        Case{30, 35, 35}}) {
    LevelTestScene level;
    storeProgress(level.world, c.current, c.unlocked);
    level.startDriving();
    level.director().OnLevelCompleted();
    EXPECT_EQ(level.world.prefs().getInt("UnloackedLevelsCount"), c.after) << c.current << " " << c.unlocked;
    EXPECT_EQ(GlobalVariables::iNextLevelToUnlock, std::min(c.current + 1, 30));
    EXPECT_EQ(GlobalVariables::iCurrentLevel, c.current) << "the current level is read back from the store";
  }
}

TEST(LevelResults, ABetterRecordIsKeptAndTheTotalSumsEveryLevel) {
  LevelTestScene level;
  storeProgress(level.world, 7, 7);
  level.world.prefs().setInt("StarsGainedInEachLevel7", 3);
  level.world.prefs().setInt("StarsGainedInEachLevel30", 1);
  level.world.prefs().setInt("StarsGainedInEachLevel31", 3);  // beyond the last level: not summed
  level.startDriving();
  // 600 XP is worth one star, fewer than the three on record, so the record has to stay.
  setXP(level, 600);
  level.director().OnLevelCompleted();
  EXPECT_EQ(level.world.prefs().getInt("StarsGainedInEachLevel7"), 3);
  // Level 1 gives 2, level 7 keeps 3 and level 30 gives 1, so 6. Had level 31 been counted, the
  // total would be 9.
  EXPECT_EQ(level.world.prefs().getInt("TotalStarsGainedInAllLevels"), 2 + 3 + 1);
}

TEST(LevelResults, AFailurePaysForTheStarsReachedAndStoresNothingElse) {
  LevelTestScene level;
  storeProgress(level.world, 7, 7);
  level.startDriving();
  setXP(level, 520);
  // Counted after the start, so keys written while the level sets itself up are not blamed on the
  // failure.
  const size_t keys = level.world.prefs().keys().size();
  rh::LogCapture log;
  level.director().OnLevelFailed();
  EXPECT_EQ(level.world.prefs().getInt(CoinBalance::kKey), 2500) << "not failed yet: the caller sets the state first";

  GlobalVariables::mGameState = State::LevelFailed;
  level.director().OnLevelFailed();
  // 520 XP is one star, which pays 1500. The call made before the state was set must have paid
  // nothing, or the balance would be higher.
  EXPECT_EQ(level.world.prefs().getInt(CoinBalance::kKey), 2500 + 1500);
  EXPECT_EQ(level.world.prefs().keys().size(), keys);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::CrashView);
  EXPECT_TRUE(level.director().mb_IsBreak);
  // The failed pop-up comes about half a second after the failure: not yet at 0.4 s, but up by
  // 0.55 s.
  level.run(0.4f);
  EXPECT_FALSE(level.canvasShown("LevelFailed"));
  level.run(0.15f);
  EXPECT_TRUE(level.canvasShown("LevelFailed"));
  EXPECT_FALSE(level.canvasShown("HUD-Display"));
  EXPECT_TRUE(log.contains("EnableLevelFailedPopUp"));
  level.run(2.5f);
  // The failure's label has no space before the unit, unlike the completion's, which reads "520
  // Km" for the same points.
  EXPECT_EQ(level.text("LF_Distance"), "520Km");
  EXPECT_EQ(level.text("LF_Coins"), "1500");
  EXPECT_EQ(GlobalVariables::mGameState, State::LevelFailed);
}

TEST(LevelResults, RateAndSharePopUpsAnswerAndReturnToTheResult) {
  LevelTestScene level;
  level.startDriving();
  // The level has to be completed first, because both pop-ups go back to the LevelComplete state
  // and its canvas.
  level.director().OnLevelCompleted();
  rh::Preferences& p = level.world.prefs();
  rh::LogCapture log;

  level.director().OnShowRatePopUp();
  EXPECT_EQ(GlobalVariables::mGameState, State::Rate);
  EXPECT_FALSE(level.canvasShown("LevelComplete"));
  EXPECT_TRUE(level.canvasShown("RatePopUp"));
  // The buttons are found under their own pop-up, since a name such as Cancel is used in both the
  // rate and the share pop-up.
  level.tap(level.object("RatePopUp").transform().find("Later")->gameObject());
  EXPECT_EQ(GlobalVariables::mGameState, State::LevelComplete);
  EXPECT_TRUE(level.canvasShown("LevelComplete"));
  // Later leaves no record, which is why the next request is allowed to show the pop-up again.
  EXPECT_FALSE(p.hasKey("DoneWithRating"));

  level.director().OnShowRatePopUp();
  level.tap(level.object("RatePopUp").transform().find("Rate")->gameObject());
  EXPECT_EQ(p.getInt("DoneWithRating"), 1);
  EXPECT_EQ(p.getInt("RateUs"), 8);
  EXPECT_TRUE(log.contains("link: " + GameLinks::get().gameStorePage));
  EXPECT_EQ(GlobalVariables::mGameState, State::LevelComplete);
  // The state never leaves LevelComplete this time: the DoneWithRating record stops the pop-up
  // before it opens.
  level.director().OnShowRatePopUp();
  EXPECT_EQ(GlobalVariables::mGameState, State::LevelComplete) << "a player who rated is not asked again";

  level.director().OnSharePopUp();
  EXPECT_EQ(GlobalVariables::mGameState, State::Share);
  EXPECT_TRUE(level.canvasShown("SharePopUp"));
  level.tap(level.object("SharePopUp").transform().find("Cancel")->gameObject());
  EXPECT_EQ(GlobalVariables::mGameState, State::LevelComplete);
  EXPECT_FALSE(level.canvasShown("SharePopUp"));
}

TEST(LevelResults, TheDeclinedRatingIsRemembered) {
  // Needs a level of its own, because once a player has rated the pop-up no longer opens and could
  // not be declined.
  LevelTestScene level;
  level.startDriving();
  level.director().OnLevelCompleted();
  level.director().OnShowRatePopUp();
  level.tap(level.object("RatePopUp").transform().find("Cancel")->gameObject());
  EXPECT_EQ(level.world.prefs().getInt("CanclRatingForCurrentGame"), 1);
  // The refusal just stored has to be enough to keep the pop-up shut. The state stays at
  // LevelComplete and does not change to Rate.
  level.director().OnShowRatePopUp();
  EXPECT_EQ(GlobalVariables::mGameState, State::LevelComplete);
}

}  // namespace
