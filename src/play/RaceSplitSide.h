#pragma once
// One player's half of a two-player race: the controls of that player's
// locomotive, the camera that follows it and the read-outs over it. The lever
// is a slider and the brake a button in that half of the screen, so on a
// touch screen each half answers only the fingers that fall in it; at a
// desktop each player has keys of their own (and a gamepad of their own:
// the first pad drives the left half, the second the right). A finger on the
// lever has the last word over the keys, as on the driving screen.
//
// Runs in the frame phase (controls and read-outs) and after the frame (the
// camera, once the locomotive has moved). It writes its locomotive's lever
// and brake while that is driven by hand, its camera's place and its texts.
#include <array>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

class RaceRival;
namespace rh {
class Camera;
class Slider;
class Text;
}  // namespace rh

class RaceSplitSide : public rh::Component {
  RH_COMPONENT(RaceSplitSide)

 public:
  using Keys = std::array<std::string_view, 4>;  // an empty name is no key
  struct Binding {
    Keys leverUp, leverDown, brake;
  };
  // The left half's keys and the right half's.
  static const Binding& keysOf(int side);

  // ---- settings -----------------------------------------------------------------
  rh::Ref<RaceRival> cab;
  rh::Ref<rh::Camera> camera;
  rh::Ref<rh::Slider> lever;
  rh::ObjectRef brakeButton;
  rh::Ref<rh::Text> speedText, stopText;
  Binding keys;
  float leverTravelSeconds = 1.5f;  // the whole lever's range on a held key
  // Behind and above the locomotive, metres; what it looks at ahead of it.
  float followDistance = 16, followHeight = 5.5f, lookAhead = 12;

  // ---- what it reads, for the trace -------------------------------------------------
  bool braking = false;

  void onUpdate() override;
  void onLateUpdate() override;

 private:
  void readouts();
  bool placed_ = false;
  rh::Vec3 eye_{0, 0, 0};
};
