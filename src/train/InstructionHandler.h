#pragma once
// The tutorial's card: a text over a dimmed screen, an OK button, and a
// pointing hand beside the control the card explains, pulsing or sliding to
// draw the eye. It shows the card of GlobalVariables::mInsState each time it
// is asked to (GamePlayManager::ChangeInstructionState asks whenever the
// lesson changes); it keeps no state of its own but the hand's slide target.
//
// It sits on the hand's image. The references it is not given are found by
// name when it is created: "InstructionText", "InsBG", "InsOkButton" and
// "InsOverlay"; the hand is the image on its own object.
#include <array>
#include <string>

#include "core/Enumerations.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace rh {
class Image;
class RectTransform;
class Text;
}  // namespace rh

class InstructionHandler : public rh::Component {
  RH_COMPONENT(InstructionHandler)
 public:
  static InstructionHandler* Instance();
  static void registerMethods(rh::Methods<InstructionHandler>& m);

  // Where the hand stands for each card, as the anchored position of its
  // rectangle under the card's anchors (InstructionHandler.cpp has the table).
  rh::Vec3 AcclerationPos{-105, 400, 0};
  rh::Vec3 BreakPos{135, 70, 0};
  rh::Vec3 CameraPos{-160, -150, 0};
  rh::Vec3 HornPos{320, 50, 0};
  rh::Vec3 NoInstructionPos{-4000, -4000, 0};
  rh::Vec3 SpeedIndicatorPos{-50, -200, 0};
  rh::Vec3 KMPos{330, -150, 0};
  rh::Vec3 TimePos{175, -215, 0};
  rh::Vec3 SpeedLimitPos{125, -185, 0};
  rh::Vec3 ChangeDirectionPos{120, 30, 0};
  rh::Vec3 ReversePos{140, 250, 0};
  // How low the hand slides down the accelerator lever, in reference units.
  float fDiffInMovementYDirection = 100;

  rh::Ref<rh::Text> _insText;
  rh::Ref<rh::Image> _insTexture;
  rh::Ref<rh::Image> _insOkButton;
  rh::Ref<rh::Image> _insHandTexture;
  rh::Ref<rh::Image> _transpTexture;
  rh::Ref<rh::RectTransform> _rectTransform;
  // [0] the pointing hand, [1] the hand pressing and holding.
  std::array<std::string, 2> _handTexture{"HandPoint", "HandPress"};

  std::string AccelrationText;
  std::string BreakText;
  std::string CameraText_freeHandView;
  std::string CameraText_DriverView;
  std::string HornText;
  std::string NoIns;
  std::string SpeedLimiterText;
  std::string SpeedLimiterTriggerText;
  std::string SpeedText;
  std::string XPText;
  std::string ReverseText;
  std::string TimerText;
  std::string DirectionLeftText;
  std::string DirectionRightText;
  std::string SignalBreakText;

  // The slide's target on the direction card.
  rh::Vec3 movePos{0, 0, 0};

  void onCreate() override;
  void onCloned(const rh::CloneMap& map) override;

  // Shows the card of GlobalVariables::mInsState.
  void ChangeInstructionState();
  // Stops every tween on the hand; if one was running, the hand is back to its normal size.
  void DeleteAllTweenScript();
  // Hidden: OK button, card and overlay. Shown: all three, but the OK button
  // stays hidden on the cards that end when the player uses their control.
  void SetBGVisibility(bool isVisible);

 private:
  void Pulse();
  void AccelerationHint();
  void Slide();
};
