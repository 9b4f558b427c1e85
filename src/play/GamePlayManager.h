#pragma once
// The director of a level: one per level scene, reached by every other
// level component through Instance(). When the scene starts it finds the
// interface objects by name (the names below are the scene's contract), and
// it runs the level's state machine in GlobalVariables::mGameState.
//
// Every frame, in every state: the speed read-out and engine sound, the
// accelerator slider into the throttle, the XP accrual, and the direction
// slider. The state machine:
//   scene start -> InitialDelay (the camera flies in)
//   InitialDelay -> StartStation            DoorAfterInitialCameraPos()
//   InitialDelay/StartStation -> GamePlay   the door sequence after the doors
//                                           close (automatic start: 1 s in)
//   GamePlay -> Station -> Pause            pause; the hold lands 0.8 s later
//   Pause -> GamePlay                       resume
// and the stations, results and lessons step in through the hooks below.
#include <string>
#include <vector>

#include "core/Enumerations.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "play/LocomotiveSoundFlags.h"

namespace rh {
class Slider;
class Text;
class Transform;
}  // namespace rh
class ButtonAnims;
class LevelData;
struct LevelInfo;

class GamePlayManager : public rh::Component {
  RH_COMPONENT(GamePlayManager)
 public:
  static GamePlayManager* Instance();
  static void registerMethods(rh::Methods<GamePlayManager>& m);

  // ---- the scene's objects, found by name when the scene starts -------------
  // The names, and which handles a copy re-maps, are one table: kSceneRefs in
  // GamePlayManager.cpp.
  rh::Ref<rh::Slider> _gAccelSlider;
  rh::Ref<rh::Slider> _gDirectionChangeSlider;
  rh::Ref<rh::Text> _WarningText;
  rh::Ref<rh::Text> _gSpeed;          // the speed read-out
  rh::Ref<rh::Text> _SpeedLimitText;  // the posted limit
  rh::ObjectRef Cockpit;              // the cab interior, shown in the cab view
  rh::Ref<ButtonAnims> _LevelComplete;
  rh::Ref<ButtonAnims> _LevelFailed;
  rh::Ref<ButtonAnims> _Pause;
  rh::ObjectRef _GamePlayUI;    // the driving controls
  rh::ObjectRef _HUDUI;         // the read-outs
  rh::ObjectRef _CatchTrainUI;  // the door buttons
  rh::Ref<rh::Text> _XPText;
  rh::ObjectRef _LC_XP;
  rh::ObjectRef _LC_Rewards;
  rh::ObjectRef _LF_Coins;
  rh::ObjectRef _LF_Distance;
  rh::Ref<LevelData> _scrLevelData;
  rh::ObjectRef SnowEffect;
  rh::ObjectRef RainEffect;

  // ---- set in the scene ---------------------------------------------------------
  rh::Ref<ButtonAnims> _TutorialComplete;
  // Off where the scene has an end screen of its own (a race): the level's
  // complete and failed pop-ups are hidden at the start and never shown, and
  // finishing stores no level's result.
  // Set by the scene's builder before the scene starts.
  bool levelEndPopUps = true;
  // The speed read-out's colour within and above the posted limit.
  rh::Color _cColorForNormalText{1, 1, 1, 1};
  rh::Color _cColorForWaringText{1, 0, 0, 1};

  // Fields other components read or write say who writes them and in which
  // phase of the frame (World.h): input (presses and releases), physics
  // (trigger events of the track volumes), frame (onUpdate), delayed (named
  // calls), after frame (onLateUpdate). The rest only the director writes.

  // ---- level flow -------------------------------------------------------------
  // The state a delayed hold lands in.
  eGAME_STATE _ExitState = eGAME_STATE::Pause;
  // A lesson card is up. Written by ChangeInstructionState, which the brake
  // button (input, in the brake lesson) and the director call; read by the
  // brake button and the button wiring (input).
  bool IsInstructionAvlaiable = false;
  // While the tutorial-complete pop-up is up the sliders and buttons do
  // nothing. The director writes it; the button wiring reads it (input).
  bool isTutorialCompletePopUpShow = false;
  int iCameraCurrentView = 0;
  // The view to go back to after a station stop or a static camera.
  int cameraOldTag = 0;
  // A static camera volume holds the camera: the camera button does nothing.
  bool isStaticCamera = false;
  // What the station and on-place views look at. Written by the static
  // camera hook (physics); read by the follow camera (after frame).
  rh::ObjectRef _currentTraget;
  bool mb_IsStationLeftSide = true;
  int _iCurrentStationIndex = 0;
  // Written by the "Light" button (input).
  bool isLightsOn = false;
  // Inside a tunnel: the free view ignores drags. Written by the tunnel hook
  // (physics); read by the follow camera (after frame).
  bool isTrainOnTunnel = false;

  // ---- driving ----------------------------------------------------------------
  // The throttle, which the train reads (after frame) and multiplies with its
  // top speed. Written by the director's slider read (frame, every frame in
  // every state: the accelerator's value 0..1, 0 in reverse for a slider at or
  // below 0) and by the brake button's press (input: -1, or 0 in the brake
  // lesson). The press comes earlier in the frame and also sets the slider to
  // 0, so the same frame's read replaces its -1 with 0 before the train reads
  // the throttle: the brake stops the train through mb_IsBreak, and a -1
  // would give the same top speed of 0 anyway.
  float f_DiffInSpeed = 0;
  // Read by the train (after frame) and the wheels (frame). Written by the
  // brake and reverse buttons (input: set on press, cleared on release) and
  // by the end of the reverse button's brake pulse (delayed: pickup).
  bool mb_IsBreak = false;
  // The branch the coming switch wants. Written by the switch hook
  // ResetDirectionChangeValue (physics); read by the direction slider's read
  // (frame), which throws the switch and disarms it.
  eDIRECTION_TO_CHANGE mDirectionToChange = eDIRECTION_TO_CHANGE::None;
  int mi_DirectionChangeArrayVal = 0;
  // A horn zone is armed. Written by the horn zone hook OnResetHornBool
  // (physics) and cleared by OnHornClick, which the held horn button calls
  // (frame).
  bool mb_HornEnabled = false;
  // World height of the warning label when the last message started.
  float OnWarningTextYPosition = 0;
  // Which running sound was started last; kept from one level to the next.
  static inline bool& goingSlow = LocomotiveSoundFlags::goingSlow;
  static inline bool& goingSpeed = LocomotiveSoundFlags::goingSpeed;
  static inline bool& crowdSnd = LocomotiveSoundFlags::crowdSnd;

  // ---- XP and stars -------------------------------------------------------------
  // Written by the director's accrual (frame), the horn bonus (frame) and the
  // horn zone and signal penalties (physics).
  int mi_XPPoint = 0;
  float mf_TimerToCalculateXP = 0;
  float mf_TimerTargetToCalculateXP = 1.0f;
  int requiredXP1 = 0;
  int requiredXP2 = 0;
  int requiredXP3 = 0;
  int unlockedStars = 0;
  int previousStarsCount = 0;
  int InGameDistance = 0;
  // Coins paid for this level's result; overwritten by every result.
  static inline int coinsColledted = 0;

  // ---- the rate and share pop-ups (found by name when the scene starts) --------
  rh::Ref<ButtonAnims> _RatePopUp;   // "RatePopUp"
  rh::Ref<ButtonAnims> _SharePopUp;  // "SharePopUp"

  void onStart() override;
  void onUpdate() override;
  void onCloned(const rh::CloneMap& map) override;

  // ---- level flow -------------------------------------------------------------
  // The fly-through is over: the train waits at the first station.
  void DoorAfterInitialCameraPos();
  void StartGamePlayAfterInitialCameraPos();
  // The door sequence: hides the open button, waits `_time` seconds, then
  // shows the close button, or (isSetToGamePlay) goes on from `_currentState`:
  // StartStation starts driving, MiddleStation and LastStation depart.
  void ieRequestToDoorButton(float _time, bool isSetToGamePlay, eGAME_STATE _currentState);
  void doorclose();
  void EnablePausePopUp();
  void OnPauseClick() { EnablePausePopUp(); }
  void SetDelayOnPause();
  void ClosePausePopUp();
  void ChangeInstructionState(e_INSTRUCTION_STATE mState);
  void SetInstructionVisibleOnTrigger(e_INSTRUCTION_STATE _insState);
  void OnInstructionOkButtonClick(e_INSTRUCTION_STATE mNextState);
  void ContinueLevelAfterTutorial();
  void CloseExit();
  void makedelaypause();
  void OnPlayOnClick();

  // ---- camera views -------------------------------------------------------------
  // 0 free view, 1 or 2 cab view, 3 whole train, 4 station, 10 crash.
  void SetCameraBasedOnTag(int tag);
  // Toggles the free view and the cab view.
  void OnChangeCameraButtonClick();
  void OnStaticCameraEntry(e_CAMERA_MODE cameraMode, rh::Transform* trans);
  void OnStaticCameraExit();
  void OnTunnelEnterTrain(bool isOnTunnel);

  // ---- leaving ----------------------------------------------------------------
  void OnRetryClick();
  void OnHomeClick();
  void OnNextLevelClick();

  // ---- stations ---------------------------------------------------------------
  // The train has come to rest inside a station's stop volume: the station
  // view, the train held, the doors open and the passengers get off (and,
  // in the endless mode, board). The countdown stands still until the
  // departure.
  void OnStationStopLevelBase();
  void OnStationStopEndless();
  // 3 s after the doors opened (6 s in the endless mode): the train goes on,
  // or at the last station the level is complete.
  void CheckForLevelComplete();
  // 1 s after a departure: the next station is the one ahead.
  void GoAgain();
  void RequestToHideStationObject(int stationTriggerVal);
  // The first station's passengers walk to the nearest doors of their side.
  void OnStationCatchTrain();
  // An intermediate station's passengers walk to the nearest doors of the
  // platform's side.
  void OnStationReached();
  // The passengers who get off step out of their doors and walk to their end points.
  void OnStationLeaveTrain();
  void OnTargetComplete();

  // ---- driving ----------------------------------------------------------------
  void UpdatedSpeed();
  void TouchHandler();
  void OnAccelerometerSlider();
  void OnAccelSliderClick() {}
  void OnDirectionChangeSlider();
  void OnDirectionChnageSliderClick() { OnDirectionChangeSlider(); }
  void CalculateDirectionChange(eDIRECTION_TO_CHANGE swipedDirection);
  void ResetDirectionChangeValue(eDIRECTION_TO_CHANGE changeInDirection);
  // A new endless pattern begins: its switches are counted from the first.
  // Its sky and light are shown.
  void RequestToResetDirectionChangeValue();
  // Throws the next switch of the level's list (the n-th accepted request
  // throws the n-th switch) and closes the offer.
  void RequestToSwipe();
  void SetSpeedLimit(int speedLimit);
  // A message that floats up 400 units over 1.5 s after `delay` seconds, and
  // is cleared 1.5 s after it was set.
  void SetWarningText(const std::string& _str, rh::Color _color, int delay);
  void disableWaringingText();
  void OnHornClick();
  void OnResetHornBool(bool isEnable);
  void OnSignalBroke();

  // ---- XP ---------------------------------------------------------------------
  void OnUpdatedXPValues();
  void calculateStarsCountInUpdate();

  // ---- results ------------------------------------------------------------------
  // The last station's departure: the whole result is stored at once, the
  // pop-up comes in, and its labels count up 0.9 s later.
  void OnLevelCompleted();
  void calculateStarsAndCoinsGained();
  void SetXPandStarsCount();
  void EnabledLevelCompletePopUp();
  // Time up or a crash; the caller has set the state to LevelFailed.
  void OnLevelFailed();
  void EnableLevelFailedPopUp();
  void ShowAdsOnLevelFailed();
  // Counts from `_from` to `_to` over `_time` seconds after `_delay`, calling
  // the director's method `OnUpdateProcess` with each value.
  void RequestToCounter(const rh::ObjectRef& textObject, float _from, float _to, float _time, float _delay,
                        const std::string& OnUpdateProcess);
  void OnUpdateDistance(float _value);
  void OnUpdateTotalCoin(float _value);
  void OnUpdateInGame(float _value);
  void OnUpdateCompleteXP(float _value);
  void OnUpdateCompleteCoins(float _value);
  // The coins the stars pay.
  int CoinsForStars(int stars) const;
  void OnShowRatePopUp();
  void OnSharePopUp();
  void OnRateClick();
  void OnCancelRateClick();
  void OnLaterClick();
  void CloseRatePopUp();
  void OnShareCancelClick();
  void OnShareButtonInPopUpClick();

  // ---- buttons ------------------------------------------------------------------
  // The director's router: by the pressed button's name and the level's state.
  void OnButtonClick(const std::string& _str);

  // Shows or hides the canvas on that object (the object stays active).
  void SetToVisibleLayer(rh::Transform* trans);
  void SetToInVisibleLayer(rh::Transform* trans);

 private:
  rh::Sequence DoorSequence(float time, bool isSetToGamePlay, eGAME_STATE currentState);
  void ShowCockpit(bool shown);
  void ReaimCamera();
  void ShowCanvas(const rh::ObjectRef& object, bool shown);
  void AddXP(int amount);
  // Loads a scene at normal speed; an unknown scene keeps the level as it is.
  void LeaveTo(const std::string& scene);
  LevelInfo* FirstLevelInfo();
  // The engine body's drag: high while standing at a station.
  void HoldTrain(bool held);
  // Boarding passengers walk to their doors and are hidden 3 s later.
  void Board(const std::vector<rh::ObjectRef>& passengers, const std::vector<bool>& leftSide, bool stopWaypoints);
  rh::Sequence HideBoarded(std::vector<rh::ObjectRef> passengers);
  // Starts one passenger's walk to `target` after `delay`.
  void WalkTo(rh::GameObject& passenger, const rh::Vec3& target, float delay, bool clearStates);
};
