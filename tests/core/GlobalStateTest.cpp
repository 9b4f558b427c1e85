// The shared game state: first values, enumeration names, the gate table and
// the fields a scenario script reads and sets.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>

#include "core/Enumerations.h"
#include "core/GameEnums.h"
#include "core/GlobalVariables.h"
#include "core/GlobalVariablesTrace.h"
#include "platform/engine/Variables.h"
#include "play/LevelEnabler.h"

namespace {

// The first values, checked in a fresh process: other tests in this program
// change the fields, as the game's scenes do.
int freshRunMismatches() {
  using G = GlobalVariables;
  // Mismatches are counted instead of stopping at the first, so one run prints every wrong field.
  // The count becomes the exit code, and with 23 checks it cannot wrap round to 0 in the eight
  // bits an exit status keeps.
  int bad = 0;
  auto expect = [&](bool ok, const char* what) {
    if (!ok) {
      std::fprintf(stderr, "fresh value wrong: %s\n", what);
      ++bad;
    }
  };
  expect(G::mGameState == eGAME_STATE::InitialDelay, "mGameState");
  expect(G::mCurrentScene == eCURRENT_SCENE::GamePlay, "mCurrentScene");
  expect(G::mCameraMode == e_CAMERA_MODE::FreeHandView, "mCameraMode");
  expect(G::mInsTrigger == e_INSTRUCTION_TRIGGER::NoTrigger, "mInsTrigger");
  expect(G::mInsState == e_INSTRUCTION_STATE::NoInstruction, "mInsState");
  expect(G::mInsSubState == e_INSTRUCTION_STATE::CameraFreeHandMode, "mInsSubState");
  expect(G::sSceneToBeLoaded == "GameUI", "sSceneToBeLoaded");
  expect(!G::isEndlessMode, "isEndlessMode");
  expect(G::iCurrentLevel == 1, "iCurrentLevel");
  expect(G::iNextLevelToUnlock == 0, "iNextLevelToUnlock");
  expect(G::iTotalLevels == 30, "iTotalLevels");
  expect(G::iTotalTrainsAvalaiable == 5, "iTotalTrainsAvalaiable");
  expect(G::i_CurrentTrainSelected == 0, "i_CurrentTrainSelected");
  expect(G::iMenuEnableIndex == 0, "iMenuEnableIndex");
  expect(!G::isSinglePlayerMode, "isSinglePlayerMode");
  expect(G::loadScene == "FreeMode-Unlimited", "loadScene");
  expect(LevelEnabler::TrainDirection == 1 && !LevelEnabler::ReverseDone, "LevelEnabler flags");
  // The names have to be registered before the global Variables can be asked for them. The checks
  // after this read the same fields through the trace, where an enumeration appears as its member
  // name and an integer as a number.
  registerGlobalVariables();
  const auto& vars = rh::Variables::global();
  expect(vars.get("mCurrentScene") == "GamePlay", "trace mCurrentScene");
  expect(vars.get("iCurrentLevel") == 1, "trace iCurrentLevel");
  expect(vars.get("mGameState") == "InitialDelay", "trace mGameState");
  expect(vars.get("mCameraMode") == "FreeHandView", "trace mCameraMode");
  expect(vars.get("mInsState") == "NoInstruction", "trace mInsState");
  expect(vars.get("i_CurrentTrainSelected") == 0, "trace i_CurrentTrainSelected");
  return bad;
}

TEST(GlobalVariables, AFreshRunStartsInGamePlayAtLevelOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // re-runs this program: fields at their first values
  // The statement runs in the child process, where a failed EXPECT would not reach this one, so
  // the result travels as the exit code: 0 means that no value differed. The fields of this
  // process are neither read nor changed.
  EXPECT_EXIT(std::exit(freshRunMismatches()), testing::ExitedWithCode(0), "");
}

TEST(GlobalVariables, KeyNames) {
  // The level number is appended as it is, without padding, so levels 1 and 12 give keys ending in
  // 1 and 12.
  EXPECT_EQ(GlobalVariables::StarsKeyForLevel(12), "StarsGainedInEachLevel12");
  EXPECT_EQ(GlobalVariables::StarsKeyForLevel(1), "StarsGainedInEachLevel1");
  // These strings are compared letter for letter, 'Unloacked' included, so respelling one in the
  // source fails here.
  EXPECT_EQ(GlobalVariables::sTotalUnlockedLevels, "UnloackedLevelsCount");
  EXPECT_EQ(GameEnums::Rateme, "RateMe");
  EXPECT_EQ(GameEnums::Shareme, "Shareme");
}

TEST(GlobalVariables, TheGateIsPickedByPositionFromTheUnlockedCount) {
  struct Case {
    int count;
    std::optional<std::tuple<int, int, int>> gate;  // level, coins, stars
  };
  // A gate exists only at exact counts and guards the level after the count: 5 unlocked levels
  // lead to the gate of level 6. The neighbours 4 and 6 show that there is no rounding to the
  // nearest gate, while 0, 50 and -5 show that counts outside the table give nothing instead of a
  // bad index.
  const Case cases[] = {
      {5, {{6, 10000, 12}}},    {10, {{11, 25000, 23}}}, {25, {{26, 150000, 52}}},
      {45, {{46, 350000, 92}}}, {0, std::nullopt},       {4, std::nullopt},
      {6, std::nullopt},        {30 + 20, std::nullopt}, {-5, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("count " + std::to_string(c.count));
    const auto g = GlobalVariables::GateForUnlockedCount(c.count);
    // This has to be an ASSERT: once both sides agree on having a value, testing g alone is enough
    // to make reading *c.gate valid below.
    ASSERT_EQ(g.has_value(), c.gate.has_value());
    if (g) {
      EXPECT_EQ(std::make_tuple(g->level, g->coins, g->stars), *c.gate);
    }
  }
  // The named fields are the entries themselves.
  const int saved = GlobalVariables::iRequiredCoinsForLevel11;
  // Writing through the named field and reading through the lookup proves that they share storage;
  // a copy would still answer 25000. The old value goes back afterwards because the field is
  // static and other tests in the process see it.
  GlobalVariables::iRequiredCoinsForLevel11 = 123;
  EXPECT_EQ(GlobalVariables::GateForUnlockedCount(10)->coins, 123);
  GlobalVariables::iRequiredCoinsForLevel11 = saved;
  // Level 46 sits at index 8, which is 45 / 5 - 1, in line with the gate found for a count of 45.
  EXPECT_EQ(&GlobalVariables::iRequiredStarsForLevel46, &GlobalVariables::iRequiredStars[8]);
}

// Checks each listed entry three ways: value to name, name to value, and decimal text to value.
// Two entries sharing a value or a name would fail too, since a lookup can return only one of
// them, so both must be unique within an enumeration.
template <class E>
void expectNamesRoundTrip() {
  for (const auto& e : EnumNames<E>::entries) {
    EXPECT_EQ(enumName(e.value), e.name);
    EXPECT_EQ(enumFromString<E>(e.name), e.value);
    EXPECT_EQ(enumFromString<E>(std::to_string(static_cast<int>(e.value))), e.value);
  }
}

// Each call walks the entries of one enumeration's EnumNames table, so a new enumeration is
// covered only after it gets a line here.
TEST(Enumerations, EveryMemberHasItsNameBothWays) {
  expectNamesRoundTrip<eGAME_STATE>();
  expectNamesRoundTrip<eCURRENT_SCENE>();
  expectNamesRoundTrip<e_CAMERA_MODE>();
  expectNamesRoundTrip<eTRIGGER_STATE>();
  expectNamesRoundTrip<e_INSTRUCTION_STATE>();
  expectNamesRoundTrip<e_INSTRUCTION_TRIGGER>();
  expectNamesRoundTrip<e_TRAIN_SIGNAL>();
  expectNamesRoundTrip<eDIRECTION_TO_CHANGE>();
  expectNamesRoundTrip<e_POPUP_STATE>();
  expectNamesRoundTrip<eACHIEVEMENTSTAG>();
  expectNamesRoundTrip<ePATTERN_GENERATION>();
  expectNamesRoundTrip<GAME_STATE>();
  expectNamesRoundTrip<RewardType>();
  expectNamesRoundTrip<CAMERA_MODE>();
  expectNamesRoundTrip<CURRENT_AXIS>();
  expectNamesRoundTrip<eFADE_MODE>();
  expectNamesRoundTrip<eMOVE_MODE>();
  expectNamesRoundTrip<TWEEN_EVENT>();
  expectNamesRoundTrip<e_TRAINSELECTIONPAGE_sSTATE>();
  expectNamesRoundTrip<eCAMERA_MODE>();
  expectNamesRoundTrip<SOUND_CLIP>();
  // The stored numbers, where the lists have gaps or end far out.
  EXPECT_EQ(static_cast<int>(eGAME_STATE::None), 15);
  EXPECT_EQ(static_cast<int>(eTRIGGER_STATE::RainEffectOff), 22);
  EXPECT_EQ(static_cast<int>(e_POPUP_STATE::ratepop), 5);
  EXPECT_EQ(static_cast<int>(GAME_STATE::SETTINGS_PAGE), 3);
  EXPECT_EQ(static_cast<int>(e_CAMERA_MODE::OnPlaceView), 10);
}

TEST(Enumerations, UndeclaredValuesAndBadTextAreNotMembers) {
  // A value with no name is shown as its number, so a trace stays readable even when a field holds
  // something undeclared.
  EXPECT_EQ(enumName(static_cast<eGAME_STATE>(99)), "99");
  EXPECT_EQ(enumFromString<e_POPUP_STATE>("3"), std::nullopt);  // a gap in the list
  EXPECT_EQ(enumFromString<GAME_STATE>("2"), std::nullopt);
  // Text must match in full: spaces are not trimmed, a trailing letter is not ignored, and names
  // are case-sensitive. 4294967300 is 2^32 + 4, so a parser that narrowed it to 32 bits would
  // wrongly see 4.
  for (const char* text : {"", " 1", "1 ", "1x", "levelcomplete", "99", "-1", "4294967300"})
    EXPECT_EQ(enumFromString<eGAME_STATE>(text), std::nullopt) << "'" << text << "'";
}

// Puts back every field a test changes through a script.
class ScriptFields : public testing::Test {
 protected:
  // This runs before every test of the fixture, so when several run in one process the same names
  // are registered on the one global object more than once.
  void SetUp() override { registerGlobalVariables(); }
  void TearDown() override {
    GlobalVariables::mGameState = gameState_;
    GlobalVariables::mCameraMode = cameraMode_;
    GlobalVariables::iCurrentLevel = level_;
    GlobalVariables::isEndlessMode = endless_;
    GlobalVariables::sSceneToBeLoaded = scene_;
  }
  rh::Variables& vars() { return rh::Variables::global(); }

 private:
  // Saved at construction, before a test body can change them. A test that sets another field
  // through a script needs a copy here and a line in TearDown, or its value leaks into later
  // tests.
  eGAME_STATE gameState_ = GlobalVariables::mGameState;
  e_CAMERA_MODE cameraMode_ = GlobalVariables::mCameraMode;
  int level_ = GlobalVariables::iCurrentLevel;
  bool endless_ = GlobalVariables::isEndlessMode;
  std::string scene_ = GlobalVariables::sSceneToBeLoaded;
};

TEST_F(ScriptFields, ASetChangesTheFieldAndTheTraceShowsIt) {
  // set returns an optional reason for refusal, so nullopt means that the value was accepted.
  EXPECT_EQ(vars().set("mGameState", "LevelComplete"), std::nullopt);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
  EXPECT_EQ(vars().get("mGameState"), "LevelComplete");
  // The decimal number of a member is accepted as well as its name; 6 is LevelFailed.
  EXPECT_EQ(vars().set("mGameState", "6"), std::nullopt);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelFailed);
  EXPECT_EQ(vars().set("mCameraMode", "DriverView"), std::nullopt);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::DriverView);
  EXPECT_EQ(vars().set("iCurrentLevel", "12"), std::nullopt);
  // The text "12" has been converted on the way in: the trace gives back a number, not the string.
  EXPECT_EQ(vars().get("iCurrentLevel"), 12);
  EXPECT_EQ(vars().set("isEndlessMode", "true"), std::nullopt);
  EXPECT_TRUE(GlobalVariables::isEndlessMode);
  EXPECT_EQ(vars().get("isEndlessMode"), true);
  EXPECT_EQ(vars().set("sSceneToBeLoaded", "Level3"), std::nullopt);
  EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "Level3");
}

TEST_F(ScriptFields, ABadValueIsRefusedWithAReasonAndChangesNothing) {
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  // The starting level differs from what a lenient parser would leave: "12a" read up to the letter
  // would give 12, and the check for 4 below would catch it.
  GlobalVariables::iCurrentLevel = 4;
  const auto gameState = vars().set("mGameState", "Flying");
  ASSERT_TRUE(gameState);
  EXPECT_NE(gameState->find("LevelComplete"), std::string::npos);  // the reason lists the members
  // None is 15 and is the last member, so 16 is the first number past the end.
  EXPECT_TRUE(vars().set("mGameState", "16"));
  EXPECT_TRUE(vars().set("iCurrentLevel", "12a"));
  // Too large for a 32-bit int, so it must be refused and not wrapped or clamped.
  EXPECT_TRUE(vars().set("iCurrentLevel", "99999999999"));
  EXPECT_TRUE(vars().set("isEndlessMode", "yes"));
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_EQ(GlobalVariables::iCurrentLevel, 4);
  // A variable can be readable without being settable: the level count shows in the trace, but a
  // script cannot change it.
  EXPECT_FALSE(vars().settable("iTotalLevels"));
  EXPECT_EQ(vars().get("iTotalLevels"), 30);
}

}  // namespace
