#pragma once
// The level selection page: the strip of 30 level tiles, locked and unlocked,
// with the gates every fifth level from 6 on that open for coins or for the
// stars collected, a rating pop-up and the way back to train selection. A
// tap on an unlocked tile starts its level through the loading page; tiles
// of levels the game does not have yet say so and start nothing.
//
// mPopUpState decides how a name is routed and whether taps are read; a name
// with no entry in the state of the moment is ignored.
#include <string>
#include <vector>

#include "core/Enumerations.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace rh {
class Image;
class RectTransform;
}  // namespace rh
class ButtonAnims;
class LevelSelectionCamera;

class LevelSelectionHandler : public rh::Component {
  RH_COMPONENT(LevelSelectionHandler)
 public:
  static LevelSelectionHandler* Instance();
  static void registerMethods(rh::Methods<LevelSelectionHandler>& m);

  e_POPUP_STATE mPopUpState = e_POPUP_STATE::Levels;
  e_POPUP_STATE _state = e_POPUP_STATE::None;
  std::vector<rh::Ref<rh::Image>> _Levels;       // each tile's lock
  std::vector<rh::Ref<rh::Image>> _LevelNumber;  // each tile's number plate
  std::vector<rh::Ref<rh::Image>> _PlayBtn;      // each tile's play button
  std::vector<std::string> _ImageLockUnlock;        // 0: the lock picture
  std::vector<std::string> _LevelNumberLockUnlock;  // 0 locked, 1 unlocked
  std::vector<std::string> _PlayBtnLockUnlock;      // 0 locked, 1 unlocked
  rh::Ref<rh::RectTransform> myRectTransform;
  std::vector<int> LevelPosition;
  rh::Ref<ButtonAnims> _LevelPageUI;
  rh::ObjectRef AllLevels_obj;
  rh::Ref<LevelSelectionCamera> _cameraScr;
  // The gate pop-up and the rating pop-up, shown while their state holds.
  rh::ObjectRef _UnlockPopUp, _RatePopUp;
  std::string _currentLevelName;
  static inline bool inRatePop = false;
  bool isShowUnlockUsingStarsPopUp = false;

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;
  void onCloned(const rh::CloneMap& map) override;

  void OnButtonClick(const std::string& _str);
  void OnLevelClick(const std::string& _str);
  void CheckClicks(const std::string& name);
  void PlayLevel();
  void LoadGameNow(const std::string& sceneName);
  void OnClickPlayGame();
  void SetLockForImages();
  void SetUnlockedLevelCount(int totalUnlocked);
  void StarsCount();
  void ShowUnlockPopUp();
  void closeUnlockUsingStarsPopUp();
  void OnUnlockUsingCoins();
  void OnUnlockUsingStars();
  void ShowPopUp();
  void ClosePopUp();
  void OnShowRatePopUp();
  void CloseRatePopUp();
  void DisablePages(bool ldetail, bool Lpag, bool unlockStars, bool unlockleve, bool all_lvl, bool Rate_lvl, bool _shopp);
  void EnablePages();

  // Delayed named calls.
  void CallAnimAfterDelay();
  void showAutoPopup();
  void ChangeState();
  void ChangeStaterate();
  void setLevelDetailsAfterDelay();
  void CallLevelSelectionAfterDelay();
  void OnBackclick();

 private:
  int unlockedCount() const;
  void showPopUps();
  bool unlockPopUpShown_ = false;
};
