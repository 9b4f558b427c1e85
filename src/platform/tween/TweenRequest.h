#pragma once
// One request to the tween system: what to animate on which object, for how
// long, on which curve, how it repeats and whom it tells.
//
//   auto r = rh::TweenRequest::scaleTo(button, {0.9f, 0.9f, 0.9f}, 0.25f);
//   r.ease = rh::Ease::EaseOutBack;
//   tweens.start(r);
//
// Positions, rotations (Euler degrees) and paths are world values unless
// `local` is set; scales are always local.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/MethodTable.h"
#include "platform/tween/Ease.h"

namespace rh {

class GameObject;

enum class TweenKind {
  MoveTo,      // to `vec`
  MoveFrom,    // jumps to `vec` when requested, then back to where it was
  MovePath,    // along a smooth curve through `path`
  RotateTo,    // to the Euler angles `vec`
  ScaleTo,     // to `vec`
  ScaleFrom,   // jumps to `vec` when requested, then back to where it was
  PunchScale,  // shakes the scale by up to `vec` and settles back; ignores the ease
  ColorTo,     // every colour target on the object to `color`
  Value,       // a number from `from` to `to`, reported through onUpdate
};

enum class LoopType {
  None,
  Loop,      // restarts from the beginning
  PingPong,  // runs forwards, then backwards, then forwards...
};

// Which components of a position, rotation or scale a tween writes; the
// others keep whatever value they have, so two tweens can move one object on
// different axes at once.
enum Axes : uint8_t { kAxisX = 1, kAxisY = 2, kAxisZ = 4, kAxesAll = 7 };

struct TweenRequest {
  ObjectRef target;
  TweenKind kind = TweenKind::MoveTo;
  Vec3 vec{0, 0, 0};
  std::vector<Vec3> path;
  Color color{};
  float from = 0, to = 1;
  uint8_t axes = kAxesAll;

  float duration = 1;  // seconds of one pass; 0 or less: lands at once
  float delay = 0;     // seconds before the first pass starts
  Ease ease = kDefaultEase;
  LoopType loop = LoopType::None;
  // Passes of a Loop, or there-and-back cycles of a PingPong, before the tween
  // ends; 0 repeats until it is stopped.
  int loops = 0;
  bool local = false;
  bool unscaledTime = false;   // runs on real time, also while the game is frozen
  bool orientToPath = false;   // MoveTo and MovePath: face the way it is going
  float lookAhead = 0.05f;     // MovePath: how far ahead it looks, as a fraction of the path
  bool includeChildren = false;  // ColorTo: the colour targets of the children too

  // Methods called by name on every component of `callbackTarget` (the target
  // when unset) that has them. onUpdate gets the current value, onComplete
  // `completeArg`, or the final value when that is empty.
  ObjectRef callbackTarget;
  std::string onUpdate;
  std::string onComplete;
  MethodArg completeArg;

  // Prepared tweens carry the id of the group that plays them.
  std::string group;

  static TweenRequest moveTo(const GameObject& target, const Vec3& position, float seconds);
  static TweenRequest moveFrom(const GameObject& target, const Vec3& position, float seconds);
  static TweenRequest movePath(const GameObject& target, std::vector<Vec3> points, float seconds);
  static TweenRequest rotateTo(const GameObject& target, const Vec3& eulerDegrees, float seconds);
  static TweenRequest scaleTo(const GameObject& target, const Vec3& scale, float seconds);
  static TweenRequest scaleFrom(const GameObject& target, const Vec3& scale, float seconds);
  static TweenRequest punchScale(const GameObject& target, const Vec3& amount, float seconds);
  static TweenRequest colorTo(const GameObject& target, const Color& color, float seconds);
  static TweenRequest value(const GameObject& target, float from, float to, float seconds, std::string onUpdate);

  // Sets the curve by its standard name; an unknown name keeps the curve and
  // writes a warning. Returns whether the name was known.
  bool setEase(std::string_view name);
};

}  // namespace rh
