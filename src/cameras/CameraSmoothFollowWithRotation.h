#pragma once
// The one camera of a level. It opens with a short fly-through of the fixed
// viewpoints "Pos1".."Pos3", then follows the player train with damped yaw and
// height, lets one finger swing it around the train, looks out of the cab in
// the driver view, copies the fixed cameras along the track and circles the
// crash site. The active view is GlobalVariables::mCameraMode: the level
// director writes it and calls SetTargetForCameraToFollow(), or hands over a
// fixed view with SetCameraToStatic(mode).
//
// Everything per frame happens in onLateUpdate, after the train and the
// director have moved for the frame, so the camera never lags a frame behind.
//
// Screen positions here are pixels from the bottom-left corner, +y up (the
// frame the interface is laid out in; the input's top-left points are turned
// over): a finger swiping up lowers the free-hand camera. The touch rectangle
// is the area a finger must start in to steer the camera: x in [XTouch,
// WTouchArea], y in [YTouch, HTouchArea], which keeps the driving controls
// along the edges out of it.
#include <string>
#include <vector>

#include "core/Enumerations.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/input/Input.h"

class CameraSmoothFollowWithRotation : public rh::Component {
  RH_COMPONENT(CameraSmoothFollowWithRotation)
 public:
  // The level's camera; a front-end copy (MenuCameraSmoothFollow) never answers.
  static CameraSmoothFollowWithRotation* Instance();
  static void registerMethods(rh::Methods<CameraSmoothFollowWithRotation>& m);

  // Layers beyond this distance are not drawn (8-11: small scenery).
  static constexpr float kSmallSceneryCullDistance = 200.f;

  // ---- what the camera follows ------------------------------------------------
  rh::ObjectRef target;
  std::vector<rh::ObjectRef> _arrInitialViewList;  // the fly-through, one slot per viewpoint
  rh::ObjectRef _tDriverView, _tFreeHandView, _tFreeDoorView, _tBridgeView1, _tTrainFullView;
  rh::ObjectRef _tLevelFailedView;
  rh::ObjectRef _tLevelCompleteView;

  // ---- follow parameters (the views overwrite them) -----------------------------
  float distance = 10.f;
  float height = 3.5f;
  rh::Vec3 rotationOffSet{0, 0, 0};  // only y (degrees off the target's yaw) moves the camera
  float rotationDamping = 3.f;       // per second
  float heightDamping = 2.f;         // per second

  // ---- touch rectangle (pixels, set at start) -------------------------------------
  float XTouch = 0, YTouch = 0, WTouchArea = 0, HTouchArea = 0;

  // ---- fly-through ------------------------------------------------------------------
  int totalInitalViews = 3;
  float mf_TimerForCameraChange = 0;
  float mf_TargetTimerForCameraChange = 1.f;
  int _icurrentInitialCamera = 0;

  // ---- touch tracker ------------------------------------------------------------------
  rh::TouchPhase _touchPhaseInScreen = rh::TouchPhase::Ended;
  bool _bIsTouch = false;
  rh::Vec3 _touchPosInScreen{0, 0, 0};

  // ---- free-hand drag -------------------------------------------------------------------
  bool isSingleTouch = false;
  rh::Vec3 mv_InitialPos{0, 0, 0};
  float xDiff = 0, yDiff = 0;
  float xOffset = 0, yOffset = 0;
  float mf_FreeHandResponse = 0.1f;  // degrees (and height units) per pixel

  // ---- driver drag ---------------------------------------------------------------------------
  rh::Vec3 _startTouchPoint{0, 0, 0};
  rh::Vec3 _currentTouchPoint{0, 0, 0};
  float limitOnDirection = 20.f;  // degrees either way

  rh::Vec3 transformEulerAngles{0, 0, 0};

  void onStart() override;
  void onLateUpdate() override;
  void onCloned(const rh::CloneMap& map) override;

  // ---- operations -------------------------------------------------------------------------
  // Applies the parameters of the view now in GlobalVariables::mCameraMode.
  void SetTargetForCameraToFollow();
  // Takes a fixed view: the driver view, the on-place view at the director's
  // current target, or the bridge view; any other mode only becomes current.
  void SetCameraToStatic(e_CAMERA_MODE mode);
  void FindObjectsAtStartForPsotions();
  void OnStartResetCameraValues();
  void SetLayerClippingDistanceOnStart();
  void CheckForTouch();
  void OnFreeHandModeTouch();
  void OnDriverModeTouch(rh::TouchPhase phase, rh::Vec3 position);
  void UpdateCameraPositionOnLateUpdateForDriverView();
  static float clampAngles(float val);

  // Strictly inside (free-hand drag start) and borders-inclusive (driver drag).
  bool insideTouchRectStrict(const rh::Vec3& p) const;
  bool insideTouchRectInclusive(const rh::Vec3& p) const;

 protected:
  // The touch tracker and the step of the current view, once there is a target.
  void followStep();
  void applyLayerCullDistances();
  void computeTouchRect();
  void jumpToTarget();
  // The on-place view hides the level's cab; the front-end copy has none.
  bool hidesCabOnPlace_ = true;

 private:
  void flyThroughStep(float dt);
  rh::ObjectRef findAnchor(const char* name) const;
};
