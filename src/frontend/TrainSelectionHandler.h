#pragma once
// The train selection page: one of the five trains at a time, arrows to step
// through them, and for a locked one its price, a buy button and a video
// button with the number of videos still needed; an unlocked one shows play.
// Every change of the selection, purchase, video or free unlock ends in
// ResetData, so the buttons always match the stored state.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Sequence.h"

namespace rh {
class Text;
}
class SelectionTrainScript;
class TrainSelectionCamera;

class TrainSelectionHandler : public rh::Component {
  RH_COMPONENT(TrainSelectionHandler)
 public:
  static constexpr float kClickPause = 0.25f;
  static constexpr int kSubscribeReward = 5000;

  static TrainSelectionHandler* Instance();
  static void registerMethods(rh::Methods<TrainSelectionHandler>& m);

  rh::Ref<TrainSelectionCamera> _cameraScr;
  std::vector<rh::Ref<SelectionTrainScript>> _selectionTrainScrs;
  std::vector<rh::ObjectRef> TEX_TRAIN_INFO;
  std::vector<int> TrainCost;
  bool mb_IsCameraRotationEnable = false;
  rh::ObjectRef BTN_LEFT_ARROW, BTN_RIGHT_ARROW, BTN_BUY, TEX_OR, BTN_PLAY, BTN_WATCH_VIDEO;
  rh::ObjectRef TEX_LOCK;
  rh::Ref<rh::Text> _totalCoins, _trainCost, _noOfVideoToWatch;
  bool isPlayBtnEnable = false;

  void onCreate() override;
  void onEnable() override;
  void onUpdate() override;
  void onDestroy() override;
  void onCloned(const rh::CloneMap& map) override;

  void OnClick(const std::string& _click);
  rh::Sequence ieOnClick(std::string _click);
  void OnClickComplete(const std::string& _click);
  void ResetData();
  void OnButtonClickForTrainChange();
  void SetCameraToCurrentlySelectedTrain();
  void enableCameraTouched();
  void ResetToOriginalPos();
  void RequestToEnableObject(int _currentID);
  rh::Sequence RequestToLoadNextScene(float lTime, std::string levelName, std::string nextLevelLoad);
  void unlockfbtrain();
  void YoutubeSubcribe();
  void CheckWatchVideo();

 private:
  void showStoredCoins();
  rh::Sequence lockSequence();
  int trainCount() const { return static_cast<int>(_selectionTrainScrs.size()); }
};
