// The menus, train selection and level selection in a world of their own:
// each page acts on the names of its table, and only those, in the states
// that have an entry for them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "cameras/LevelSelectionCamera.h"
#include "core/CoinBalance.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "frontend/GameScenes.h"
#include "frontend/LevelDetailsInLevelSelection.h"
#include "frontend/LevelSelectionHandler.h"
#include "frontend/MenuPageHandler.h"
#include "frontend/ModeSelectionHandler.h"
#include "frontend/MultiplayerSelectionHandler.h"
#include "frontend/SettingPageHandler.h"
#include "frontend/TrainSelectionHandler.h"
#include "frontend/UIHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using G = GlobalVariables;

// Every button name of every page, and one no page has.
const std::vector<std::string> kAllNames = {
    "BTN_PLAY", "BTN_SETTING", "BTN_MORE_GAMES", "BTN_ACHIEVEMENT", "BTN_LEADERBOARD", "BTN_SIGN_IN", "BTN_RATEUS",
    "BTN_SHARE", "BTN_SOUND", "BTN_BACK", "BTN_ENDLESS", "BTN_MULTIPLAYER", "BTN_1", "BTN_2", "BTN_3",
    "BTN_LEFT_ARROW", "BTN_RIGHT_ARROW", "BTN_BUY", "BTN_WATCH_VIDEO", "BTN_UNLOCK_FB", "BTN_FREE_CASH",
    "Back", "MoreGames", "Button", "Level1", "Close", "Play", "Buy5False", "RateIt", "Cancel_star",
    "UnlockUsingCoins", "UnlockUsingStars", "Cancel", "Nobody"};

// GoogleTest builds a new fixture for each test, so preferences, scenes and objects start afresh
// with the world. The GlobalVariables are static and outlive it, which is why SetUp has to put
// them back by hand. A test that depends on another static has to set that one too.
class FrontEnd : public ::testing::Test {
 public:
  // The statics are reset before the scenes are registered and the persistent objects are made, so
  // nothing in the new world can read a value left behind by the test before.
  void SetUp() override {
    G::sSceneToBeLoaded = "GameUI";
    G::iMenuEnableIndex = 0;
    G::i_CurrentTrainSelected = 0;
    G::iCurrentLevel = 1;
    G::iNextLevelToUnlock = 0;
    G::isEndlessMode = G::isSinglePlayerMode = false;
    G::loadScene = "FreeMode-Unlimited";
    registerGameScenes(world, false);
    createPersistentObjects(world, true);
    world.tick(kFrame);
  }

  // Runs whole frames until the time is covered, so the world can go on for up to a frame longer
  // than asked: run(kFrame) is exactly one tick, and run(0.02f) is two, or 0.033 s. Tests that
  // check a moment just before or after a pause need a margin wider than one frame.
  void run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) world.tick(kFrame);
  }
  // The frames in between let the requested load finish before the name is checked. An ASSERT
  // returns only from the function it stands in, so a failure here is recorded but the calling
  // test carries on with its next line.
  void open(const std::string& scene) {
    ASSERT_TRUE(world.loadScene(scene));
    run(0.1f);
    ASSERT_EQ(world.activeSceneName(), scene);
  }

  // What a press could change: the store, the shared state, the page and the scene.
  std::map<std::string, std::string> state() {
    std::map<std::string, std::string> s;
    // Each preference is read both as text and as a number, because keys are stored in either form
    // and a change in one might not show in the other. A key that is added or removed changes the
    // map as well.
    for (const std::string& k : world.prefs().keys())
      s["pref " + k] = world.prefs().getString(k) + "/" + std::to_string(world.prefs().getInt(k));
    s["scene"] = world.activeSceneName();
    // A load that has been requested but has not finished still leaves the old scene name in
    // place; this entry is what gives such a press away.
    s["loading"] = world.isLoading() ? "yes" : "no";
    s["sSceneToBeLoaded"] = G::sSceneToBeLoaded;
    s["iMenuEnableIndex"] = std::to_string(G::iMenuEnableIndex);
    s["train"] = std::to_string(G::i_CurrentTrainSelected);
    s["level"] = std::to_string(G::iCurrentLevel);
    s["modes"] = std::to_string(G::isEndlessMode) + std::to_string(G::isSinglePlayerMode) + G::loadScene;
    // The page and pop-up entries exist only while their handler does, so snapshots taken in
    // different scenes differ in their keys as well as in their values.
    if (const UIHandler* pages = UIHandler::Instance()) s["page"] = std::to_string(pages->currentPage);
    if (const LevelSelectionHandler* l = LevelSelectionHandler::Instance()) s["popup"] = enumName(l->mPopUpState);
    return s;
  }

  // A page of the menu, shown or not.
  template <class T>
  T* page() {
    return world.findObjectOfType<T>(true);
  }

  // A fixed step ties the waits in these tests to the number of frames and not to the speed of the
  // machine.
  static constexpr float kFrame = 1.f / 60.f;
  rh::World world;
};

// Presses go straight to OnClickComplete, past the pause that OnClick puts before it, and no frame
// is run, so the comparison covers what a press does at once. The snapshot is taken again for each
// name, so one name that acts does not make the names after it fail too.
template <class Page>
void expectIgnored(FrontEnd& f, Page& page, const std::set<std::string>& table, const char* what,
                   std::map<std::string, std::string> (FrontEnd::*state)()) {
  for (const std::string& name : kAllNames) {
    if (table.count(name)) continue;
    const auto before = (f.*state)();
    page.OnClickComplete(name);
    EXPECT_EQ((f.*state)(), before) << what << " acted on " << name;
  }
}

TEST_F(FrontEnd, EveryMenuPageIgnoresTheNamesItHasNoEntryFor) {
  open("GameUI");
  struct Case {
    PageButtonSequence* page;
    int id;
    std::set<std::string> table;
  };
  // Each set holds the names its page does act on, and those are skipped. A button newly handled
  // by a page has to be added to its set if its name is in kAllNames, or the test reports the page
  // as acting on it.
  const std::vector<Case> cases = {
      {page<MenuPageHandler>(), UIHandler::kMainMenu,
       {"BTN_PLAY", "BTN_SETTING", "BTN_MORE_GAMES", "BTN_ACHIEVEMENT", "BTN_LEADERBOARD", "BTN_SIGN_IN", "BTN_RATEUS"}},
      {page<SettingPageHandler>(), UIHandler::kSettings, {"BTN_SHARE", "BTN_MORE_GAMES", "BTN_SOUND", "BTN_BACK"}},
      {page<ModeSelectionHandler>(), UIHandler::kModeSelection, {"BTN_BACK", "BTN_ENDLESS", "BTN_MULTIPLAYER"}},
      {page<MultiplayerSelectionHandler>(), UIHandler::kMultiplayer, {"BTN_BACK", "BTN_1", "BTN_2", "BTN_3"}},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.page, nullptr);
    // The page is brought up first, so the snapshots are taken with that page as the current one.
    UIHandler::Instance()->RequestToEnableObject(c.id);
    expectIgnored(*this, *c.page, c.table, c.page->typeName(), &FrontEnd::state);
  }
}

TEST_F(FrontEnd, PageButtonsLeadFromPageToPage) {
  open("GameUI");
  UIHandler& pages = *UIHandler::Instance();
  EXPECT_EQ(pages.currentPage, UIHandler::kMainMenu);
  struct Step {
    PageButtonSequence* page;
    const char* button;
    int shown;
  };
  // The steps form one walk and their order matters: each button is pressed on the page the step
  // before has opened. The walk ends on the main menu, where it began.
  const std::vector<Step> steps = {
      {page<MenuPageHandler>(), "BTN_SETTING", UIHandler::kSettings},
      {page<SettingPageHandler>(), "BTN_BACK", UIHandler::kMainMenu},
      {page<MenuPageHandler>(), "BTN_PLAY", UIHandler::kModeSelection},
      {page<ModeSelectionHandler>(), "BTN_MULTIPLAYER", UIHandler::kMultiplayer},
      {page<MultiplayerSelectionHandler>(), "BTN_BACK", UIHandler::kModeSelection},
      {page<ModeSelectionHandler>(), "BTN_BACK", UIHandler::kMainMenu},
  };
  for (const Step& s : steps) {
    const int before = pages.currentPage;
    s.page->OnClick(s.button);
    // The page is checked 0.05 s before the pause ends and again about 0.05 s after it. run() can
    // overshoot by a frame, about 0.017 s, which still fits inside that margin.
    run(pages.navigationTime - 0.05f);
    EXPECT_EQ(pages.currentPage, before) << s.button << " acted before the pause was over";
    run(0.1f);
    EXPECT_EQ(pages.currentPage, s.shown) << s.button;
    EXPECT_EQ(pages.previousPage, before) << s.button;
    // Only the page shown is active.
    for (const UIObject& p : pages._UIObject) EXPECT_EQ(p._object.get()->activeSelf(), p.ID == s.shown) << s.button;
  }
  // The walk passed through mode selection and the multiplayer page without choosing a game, so
  // neither mode flag may have been set on the way.
  EXPECT_FALSE(G::isEndlessMode);
  EXPECT_FALSE(G::isSinglePlayerMode);
}

TEST_F(FrontEnd, TheEndlessButtonLoadsTrainSelectionAfterItsPauseAndMultiplayerItsScene) {
  open("GameUI");
  page<ModeSelectionHandler>()->OnClick("BTN_ENDLESS");
  // After half a second the mode is already set but the scene has not changed; 0.15 s later it
  // has. The two checks hold the pause between about 0.5 and 0.65 s, so a changed delay has to be
  // matched here.
  run(0.25f + 0.25f);
  EXPECT_EQ(world.activeSceneName(), "GameUI");
  EXPECT_TRUE(G::isSinglePlayerMode);
  EXPECT_EQ(G::loadScene, "FreeMode-Unlimited");
  run(0.15f);
  EXPECT_EQ(world.activeSceneName(), "TrainSelectionPage");

  // Each route button reads the title its route file gives it.
  open("GameUI");
  const std::map<std::string, std::string> labels = {
      {"BTN_1", "VALLEY SPRINT"}, {"BTN_2", "HILL COUNTRY DASH"}, {"BTN_3", "COAST LINE RUN"}};
  for (const auto& [button, words] : labels) {
    // A label object is named after its button, so the words of BTN_1 are on BTN_1Label.
    const rh::GameObject* label = world.find(button + "Label", true);
    ASSERT_NE(label, nullptr) << button;
    EXPECT_EQ(label->getComponent<rh::Text>()->text, words);
  }

  for (const char* button : {"BTN_1", "BTN_2", "BTN_3"}) {
    // A press leaves GameUI for the race scene, so the menu has to be opened again, and its page
    // looked up again, for each button.
    open("GameUI");
    page<MultiplayerSelectionHandler>()->OnClickComplete(button);
    run(0.05f);
    EXPECT_EQ(world.activeSceneName(), "Multiplayer_Scenes") << button;
    // The one race scene, on the route of the button.
    EXPECT_EQ(G::iRaceRoute, button[4] - '0') << button;
  }
}

TEST_F(FrontEnd, TheSoundButtonTurnsEverythingOffAndOnAgain) {
  open("GameUI");
  UIHandler::Instance()->RequestToEnableObject(UIHandler::kSettings);
  SettingPageHandler& settings = *page<SettingPageHandler>();
  EXPECT_EQ(settings.BTN_SOUND.get()->sprite, settings.BTN_SOUND_ON);
  settings.OnClickComplete("BTN_SOUND");
  // The stored value is the reverse of what might be expected: 1 means the sound is off and 0 that
  // it is on, so a store without the key starts with the sound on.
  EXPECT_EQ(world.prefs().getInt(G::sSoundsString), 1);
  EXPECT_EQ(settings.BTN_SOUND.get()->sprite, settings.BTN_SOUND_OFF);
  EXPECT_TRUE(GameManager::Instance()->isSoundPause);
  settings.OnClickComplete("BTN_SOUND");
  EXPECT_EQ(world.prefs().getInt(G::sSoundsString), 0);
  EXPECT_EQ(settings.BTN_SOUND.get()->sprite, settings.BTN_SOUND_ON);
  EXPECT_FALSE(GameManager::Instance()->isMusicPause);

  // The rate answers are created unanswered; the store buttons mark the game rated.
  EXPECT_EQ(world.prefs().getString("RateMe"), "false");
  EXPECT_EQ(world.prefs().getString("Shareme"), "false");
  settings.OnClickComplete("BTN_SHARE");
  EXPECT_EQ(world.prefs().getInt("RateUs"), 8);
}

TEST_F(FrontEnd, TheMainMenuShowsTheStoredBalanceWithinAFrame) {
  open("GameUI");
  // The coins go in through a separate CoinBalance on the same preferences, so the label can only
  // follow by reading the store. The expected text is the whole balance and not 1234, which allows
  // for coins the game started with.
  CoinBalance(world.prefs()).add(1234);
  run(kFrame);
  const rh::Text* coins = page<MenuPageHandler>()->_totalCoins.get();
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->text, std::to_string(CoinBalance(world.prefs()).balance()));
}

// ---- train selection ------------------------------------------------------------------

bool shown(const rh::ObjectRef& o) { return o.get() && o.get()->activeSelf(); }

// One visit carried through in order: the free train, a locked one, a purchase without and then
// with enough coins, and the end of the list. Each part relies on the selection and the balance
// left by the part before.
TEST_F(FrontEnd, TrainSelectionShowsWhatTheSelectedTrainNeeds) {
  open("TrainSelectionPage");
  TrainSelectionHandler& page = *TrainSelectionHandler::Instance();
  run(0.2f);
  // A fresh start: train 0 is open.
  EXPECT_TRUE(shown(page.BTN_PLAY));
  EXPECT_FALSE(shown(page.BTN_BUY) || shown(page.BTN_WATCH_VIDEO) || shown(page.TEX_LOCK) || shown(page.TEX_OR));
  EXPECT_FALSE(shown(page.BTN_LEFT_ARROW));
  EXPECT_TRUE(shown(page.BTN_RIGHT_ARROW));

  page.OnClickComplete("BTN_RIGHT_ARROW");
  EXPECT_EQ(G::i_CurrentTrainSelected, 1);
  // The selection moves at once but the panel follows after a short delay, so the lock is still
  // hidden here and shows only after the next wait.
  EXPECT_FALSE(shown(page.TEX_LOCK));
  run(0.15f);
  EXPECT_TRUE(shown(page.TEX_LOCK));
  EXPECT_TRUE(shown(page.BTN_BUY) && shown(page.BTN_WATCH_VIDEO) && shown(page.TEX_OR));
  EXPECT_FALSE(shown(page.BTN_PLAY));
  EXPECT_EQ(page._noOfVideoToWatch.get()->text, "WATCH 5 VIDEO TO UNLOCK");
  EXPECT_EQ(page._trainCost.get()->text, std::to_string(page.TrainCost[1]));

  // Too few coins: nothing changes.
  ASSERT_LT(CoinBalance(world.prefs()).balance(), page.TrainCost[1]);
  const auto before = state();
  page.OnClickComplete("BTN_BUY");
  run(0.2f);
  EXPECT_EQ(state(), before);
  EXPECT_FALSE(GameManager::Instance()->IsTrainUnlocked(1));

  // Enough: the price is taken and play replaces buy and watch.
  CoinBalance(world.prefs()).add(page.TrainCost[1]);
  // Read after the coins are added, so it includes what was there before. The purchase must take
  // exactly the price from it and not empty the balance.
  const int balance = CoinBalance(world.prefs()).balance();
  page.OnClickComplete("BTN_BUY");
  run(0.2f);
  EXPECT_EQ(CoinBalance(world.prefs()).balance(), balance - page.TrainCost[1]);
  EXPECT_TRUE(GameManager::Instance()->IsTrainUnlocked(1));
  EXPECT_TRUE(shown(page.BTN_PLAY));
  EXPECT_FALSE(shown(page.BTN_BUY) || shown(page.TEX_LOCK));

  // The arrows stop at the last train, which hides the right arrow.
  for (int i = 0; i < 6; ++i) page.OnClickComplete("BTN_RIGHT_ARROW");
  // The selection stands at train 1, so six presses could carry it to index 7 at most. With more
  // than eight trains in the list the loop would need more presses to reach the end.
  EXPECT_EQ(G::i_CurrentTrainSelected, static_cast<int>(page._selectionTrainScrs.size()) - 1);
  EXPECT_FALSE(shown(page.BTN_RIGHT_ARROW));
}

TEST_F(FrontEnd, TrainSelectionIgnoresTheNamesItHasNoEntryFor) {
  open("TrainSelectionPage");
  TrainSelectionHandler& page = *TrainSelectionHandler::Instance();
  // Whatever the page does on a delay after opening has to be over before the first snapshot, or
  // it would be taken for the effect of a name.
  run(1.2f);
  const std::set<std::string> table = {"BTN_LEFT_ARROW", "BTN_RIGHT_ARROW", "BTN_BUY",  "BTN_WATCH_VIDEO",
                                       "BTN_UNLOCK_FB",  "BTN_FREE_CASH",   "BTN_PLAY", "BTN_BACK"};
  for (const std::string& name : kAllNames) {
    if (table.count(name)) continue;
    const auto before = state();
    page.OnClickComplete(name);
    // Unlike expectIgnored, this lets time pass after each press, so an action that the page puts
    // off is caught as well.
    run(1.2f);
    EXPECT_EQ(state(), before) << name;
  }
}

TEST_F(FrontEnd, PlayAndBackLeaveTrainSelectionTheWayTheyShould) {
  open("TrainSelectionPage");
  TrainSelectionHandler::Instance()->OnClick("BTN_PLAY");
  run(0.35f);
  EXPECT_EQ(world.activeSceneName(), "LoadingPage");
  EXPECT_EQ(G::sSceneToBeLoaded, "LevelSelectionPage");
  EXPECT_EQ(world.prefs().getInt("CurrentTrain"), 0);
  open("TrainSelectionPage");
  // SetUp leaves this at 0, the very value expected after the press. Setting it to 3 makes the
  // check show that going back really resets it.
  G::iMenuEnableIndex = 3;
  TrainSelectionHandler::Instance()->OnClick("BTN_BACK");
  run(0.35f);
  EXPECT_EQ(world.activeSceneName(), "GameUI");
  EXPECT_EQ(G::iMenuEnableIndex, 0);
  EXPECT_EQ(UIHandler::Instance()->currentPage, UIHandler::kMainMenu);
}

// ---- level selection --------------------------------------------------------------------

struct GateCase {
  // Also becomes the name of the test once spaces are replaced, so no two cases may have the same
  // words here.
  const char* what;
  int coins;
  int starsEach;  // in each of the five levels played
  const char* button;
  bool opens;
  int coinsAfter;
};

// Adds the parameter to the fixture by a second base, which leaves FrontEnd itself usable by the
// plain TEST_F tests.
class Gates : public FrontEnd, public ::testing::WithParamInterface<GateCase> {};

TEST_P(Gates, TheGateOpensForCoinsOrStarsAndNotOtherwise) {
  const GateCase& c = GetParam();
  rh::Preferences& prefs = world.prefs();
  // Five levels open and level 6 next put the player at a gate. All of this is stored before the
  // scene is opened, so the page comes up with the unlock pop-up, which the ASSERT below confirms.
  prefs.setInt(G::sTotalUnlockedLevels, 5);
  prefs.setInt("NextLevelToUnlock", 6);
  prefs.setInt(CoinBalance::kKey, c.coins);
  for (int n = 1; n <= 5; ++n) prefs.setInt(G::StarsKeyForLevel(n), c.starsEach);
  open("LevelSelectionPage");
  run(0.7f);
  LevelSelectionHandler& page = *LevelSelectionHandler::Instance();
  ASSERT_EQ(page.mPopUpState, e_POPUP_STATE::UnlockUsingStarsPopUp);
  page.OnButtonClick(c.button);
  run(1.2f);
  EXPECT_EQ(prefs.getInt(G::sTotalUnlockedLevels), c.opens ? 6 : 5) << c.what;
  // The coin cases pin the price from both sides: 9999 coins open nothing and stay as they are,
  // while 10000 open the gate and leave 0.
  EXPECT_EQ(CoinBalance(prefs).balance(), c.coinsAfter) << c.what;
  // The test writes only the stars of each level, so the total is the game's own sum: 5 x 3 = 15.
  // It is still 15 after the stars have opened the gate, which shows that they are not spent.
  EXPECT_EQ(prefs.getInt(G::sTotalStarsGained), 5 * c.starsEach) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    LevelSelection, Gates,
    ::testing::Values(GateCase{"enough stars", 0, 3, "UnlockUsingStars", true, 0},
                      GateCase{"one star short", 0, 2, "UnlockUsingStars", false, 0},
                      GateCase{"one coin short", 9999, 0, "UnlockUsingCoins", false, 9999},
                      GateCase{"enough coins", 10000, 0, "UnlockUsingCoins", true, 0},
                      GateCase{"stars do not pay in coins", 0, 3, "UnlockUsingCoins", false, 0},
                      GateCase{"the pop-up closed", 50000, 3, "Cancel_star", false, 50000}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so "enough
      // stars" becomes "enough_stars".
      std::string n = info.param.what;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(FrontEnd, ATileStartsItsLevelOnlyWhenItIsOpenAndTheGameHasIt) {
  world.prefs().setInt(G::sTotalUnlockedLevels, 3);
  open("LevelSelectionPage");
  run(0.7f);
  LevelSelectionHandler& page = *LevelSelectionHandler::Instance();
  ASSERT_EQ(page.mPopUpState, e_POPUP_STATE::Levels);
  for (const char* tile : {"Level4", "Level0", "LevelX"}) {
    const auto before = state();
    page.OnButtonClick(tile);
    run(0.1f);
    EXPECT_EQ(state(), before) << tile << " (locked, or no level)";
  }
  // Open, but past the levels the game has.
  world.prefs().setInt(G::sTotalUnlockedLevels, 31);
  // With 31 levels unlocked the lock can no longer be the reason for the refusal; only the missing
  // level is left.
  const auto before = state();
  page.OnButtonClick("Level31");
  run(0.1f);
  EXPECT_EQ(state(), before) << "Level31 (not in the game)";
  // Back to three open levels, so that Level2 is an ordinary open tile for the press that has to
  // work.
  world.prefs().setInt(G::sTotalUnlockedLevels, 3);
  page.OnButtonClick("Level2");
  // The level, the scene to load and the stored level are all set within the press itself; only
  // the change to the loading page needs the frames that follow.
  EXPECT_EQ(G::iCurrentLevel, 2);
  EXPECT_EQ(G::sSceneToBeLoaded, "Level2");
  EXPECT_EQ(world.prefs().getInt("CurrentLevel_Playerpref"), 2);
  run(0.05f);
  EXPECT_EQ(world.activeSceneName(), "LoadingPage");
}

// What a tile knows of its level comes from the level's file, to the last
// tile of the strip.
TEST_F(FrontEnd, TilesOfLevelsTheGameHasCarryTheirDetails) {
  open("LevelSelectionPage");
  auto* level1 = world.find("Level1")->getComponent<LevelDetailsInLevelSelection>();
  ASSERT_NE(level1, nullptr);
  EXPECT_EQ(level1->mi_StopsCount, 1);
  EXPECT_EQ(level1->mi_TimerCountinSec, 300);
  EXPECT_EQ(level1->mi_XPTotal, 600);
  // Half of the 600 points is 300, and 85 percent is 510.
  EXPECT_EQ(level1->mi_XP1, 300);
  EXPECT_EQ(level1->mi_XP2, 510);
  auto* level30 = world.find("Level30")->getComponent<LevelDetailsInLevelSelection>();
  ASSERT_NE(level30, nullptr);
  // The last level is compared with the first and not with fixed numbers, so its file can be
  // retuned as long as it stays longer and worth more.
  EXPECT_GT(level30->mi_StopsCount, level1->mi_StopsCount);
  EXPECT_GT(level30->mi_XPTotal, level1->mi_XPTotal);
}

// A total of 1001 shows the rounding on both marks: 500.5 becomes 501 and 850.85 becomes 851.
// Three stars take the full total, and a total of 0 gives 0 throughout.
TEST(LevelDetailsInLevelSelection, OneAndTwoStarsNeedHalfAndEightyFivePercentRoundedUp) {
  struct Case {
    int total, xp1, xp2;
  };
  // 100 x 0.85 in single precision is exactly 85; 7 needs 3.5 and 5.95.
  for (const Case& c : {Case{0, 0, 0}, Case{7, 4, 6}, Case{100, 50, 85}, Case{1001, 501, 851}}) {
    rh::World w;
    // The marks are read right after the batch ends, without a tick, so the total has to be set
    // while the batch is still open for them to be worked out from it.
    w.beginBatch();
    auto& d = w.createObject("Level1").addComponent<LevelDetailsInLevelSelection>();
    d.mi_XPTotal = c.total;
    w.endBatch();
    EXPECT_EQ(d.mi_XP1, c.xp1) << c.total;
    EXPECT_EQ(d.mi_XP2, c.xp2) << c.total;
    EXPECT_EQ(d.mi_XP3, c.total) << c.total;
  }
}

TEST_F(FrontEnd, EachLevelPageStateIgnoresTheNamesItHasNoEntryFor) {
  world.prefs().setInt(G::sTotalUnlockedLevels, 5);
  open("LevelSelectionPage");
  run(0.7f);
  LevelSelectionHandler& page = *LevelSelectionHandler::Instance();
  using S = e_POPUP_STATE;
  // The same name can count in one state and not in another: RateIt belongs to the level details
  // and the rating pop-up but must do nothing among the level tiles. With no pop-up state at all,
  // every name is tried.
  const std::map<S, std::set<std::string>> tables = {
      {S::Levels, {"Back", "MoreGames", "Button", "Level1"}},
      {S::LevelDetails, {"Close", "Play", "Buy5False", "RateIt"}},
      {S::UnlockUsingStarsPopUp, {"Cancel_star", "UnlockUsingCoins", "UnlockUsingStars"}},
      {S::ratepop, {"Cancel", "RateIt"}},
      {S::None, {}}};
  for (const auto& [s, table] : tables) {
    for (const std::string& name : kAllNames) {
      if (table.count(name)) continue;
      // Set again for every name, so each press starts from the state under test, and before the
      // snapshot, because the snapshot includes the pop-up state.
      page.mPopUpState = s;
      const auto before = state();
      page.OnButtonClick(name);
      run(0.6f);
      // Drops calls still waiting on a timer, so that none fires during the next name and is
      // blamed on it.
      page.cancelAllInvokes();
      EXPECT_EQ(state(), before) << enumName(s) << " acted on " << name;
    }
  }
}

}  // namespace
