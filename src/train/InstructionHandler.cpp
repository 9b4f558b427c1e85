/*
 * Draws the tutorial card for the current lesson by looking its state up in a table of hand
 * sprite, anchors, position and motion. ChangeInstructionState runs the whole path: it stops the
 * old tweens, shows the background, places the hand, picks the text and starts the motion. The
 * lesson itself lives in GlobalVariables, so the state, sub-state and trigger there have to be set
 * before the call.
 */
#include "train/InstructionHandler.h"

#include <optional>

#include "core/GlobalVariables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/World.h"
#include "platform/tween/TweenRequest.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using Ins = e_INSTRUCTION_STATE;
using rh::Vec2;
using rh::Vec3;

enum class Motion { None, Pulse, Acceleration, Slide };

// What each card does with the hand. No anchors: the card keeps the hand's
// anchors as they are. No sprite: likewise the sprite.
struct Card {
  Ins state;
  std::optional<int> sprite;
  std::optional<Vec2> anchor;
  // A pointer to member, so the position is read from the handler when the card is shown, and
  // values set on that handler count.
  Vec3 InstructionHandler::*position;
  Motion motion;
};

// Each card anchors the hand where the interface anchors the control it
// explains, so the hand stays on it whatever the screen's shape (the
// reference screen's long side grows with the screen). The direction and
// reverse cards set their anchors too, so that their hand lands by its
// control whichever card came before.
const Card kCards[] = {
    {Ins::NoInstruction, 0, std::nullopt, &InstructionHandler::NoInstructionPos, Motion::None},
    {Ins::Accelration, 0, Vec2(1, 0), &InstructionHandler::AcclerationPos, Motion::Acceleration},
    {Ins::Break, 1, Vec2(0, 0), &InstructionHandler::BreakPos, Motion::Pulse},
    {Ins::CameraButton, 0, Vec2(1, 1), &InstructionHandler::CameraPos, Motion::Pulse},
    {Ins::Horn, 0, Vec2(0, 0), &InstructionHandler::HornPos, Motion::Pulse},
    {Ins::Speed, 0, Vec2(0.5f, 1), &InstructionHandler::SpeedIndicatorPos, Motion::None},
    {Ins::XpPoints, 0, Vec2(0, 1), &InstructionHandler::KMPos, Motion::None},
    {Ins::TimeForLevels, 0, Vec2(0, 1), &InstructionHandler::TimePos, Motion::None},
    {Ins::SpeedLimit, 0, Vec2(0.5f, 1), &InstructionHandler::SpeedLimitPos, Motion::None},
    {Ins::ChangeDirection, 1, Vec2(0.5f, 0), &InstructionHandler::ChangeDirectionPos, Motion::Slide},
    {Ins::Signals, std::nullopt, std::nullopt, &InstructionHandler::NoInstructionPos, Motion::None},
    {Ins::Reverse, 1, Vec2(0, 0), &InstructionHandler::ReversePos, Motion::None},
};

// Null means the state has no card of its own; ChangeInstructionState then leaves hand position
// and text as they are.
const Card* cardOf(Ins state) {
  for (const Card& c : kCards)
    if (c.state == state) return &c;
  return nullptr;
}

template <class T>
void findByName(rh::World& world, rh::Ref<T>& ref, const char* name) {
  // A reference already set wins over the name; if no object is found, the reference stays empty.
  if (ref.get()) return;
  if (rh::GameObject* o = world.find(name, true)) ref = o->getComponent<T>();
}

// Takes null, so callers can pass a reference's get() unchecked.
void show(rh::Component* c, bool shown) {
  if (c) c->gameObject().setActive(shown);
}

}  // namespace

InstructionHandler* InstructionHandler::Instance() { return rh::InstanceOf<InstructionHandler>::get(); }

void InstructionHandler::registerMethods(rh::Methods<InstructionHandler>& m) {
  m.add("ChangeInstructionState", &InstructionHandler::ChangeInstructionState);
  m.add("DeleteAllTweenScript", &InstructionHandler::DeleteAllTweenScript);
}

void InstructionHandler::onCreate() {
  rh::InstanceOf<InstructionHandler>::set(this);
  findByName(world(), _insText, "InstructionText");
  findByName(world(), _insTexture, "InsBG");
  findByName(world(), _insOkButton, "InsOkButton");
  findByName(world(), _transpTexture, "InsOverlay");
  // The tweens act on gameObject(), so by default the hand's image and rectangle are taken from
  // this same object.
  if (!_insHandTexture.get()) _insHandTexture = gameObject().getComponent<rh::Image>();
  if (!_rectTransform.get()) _rectTransform = gameObject().getComponent<rh::RectTransform>();

  // The texts are assigned on creation, so values given to these fields earlier are replaced.
  AccelrationText = "Drag this slider up to accelerate the train.";
  BreakText = "Touch and hold this button to stop the train.";
  CameraText_freeHandView = "Tap this icon to change the Camera View.\n Touch and drag to change the angle.";
  CameraText_DriverView = "Tap again to change the camera view.";
  HornText = "Use this to blow the Horn at\nthe crossing and  earn 250 Coins.";
  NoIns.clear();
  SpeedLimiterText = "Watch out for the speed limit and drive \n responsibly.";
  SpeedLimiterTriggerText = "Keep an eye on the speed always!";
  SpeedText = "Monitor the speed of the train and stay\nwithin the speed limit.";
  XPText = "You can check distance Traveled here.";
  ReverseText = "Use this button to Forward/Reverse";
  TimerText = "Reach the Station in time and get Coins.";
  DirectionLeftText = "Swipe Left to direct train to left direction";
  DirectionRightText = "Swipe Right to direct train to Right direction";
  SignalBreakText = "Watch out signals carefully and apply break to \n avoid crashing with other trains";
}

// Each reference goes through the clone map; one added to the class needs its line here too.
void InstructionHandler::onCloned(const rh::CloneMap& map) {
  _insText = map.map(_insText);
  _insTexture = map.map(_insTexture);
  _insOkButton = map.map(_insOkButton);
  _insHandTexture = map.map(_insHandTexture);
  _transpTexture = map.map(_transpTexture);
  _rectTransform = map.map(_rectTransform);
}

void InstructionHandler::ChangeInstructionState() {
  // Stopping the tweens comes first, so that an old motion does not pull the hand off the place
  // set below.
  DeleteAllTweenScript();
  SetBGVisibility(true);
  const Ins state = GlobalVariables::mInsState;
  const Card* card = cardOf(state);
  // The sub-states only name a step of a lesson: nothing more to show.
  if (!card) return;

  if (rh::Image* hand = _insHandTexture.get(); hand && card->sprite)
    hand->sprite = _handTexture[static_cast<size_t>(*card->sprite)];
  if (rh::RectTransform* rect = _rectTransform.get()) {
    // Anchors go first, because the position that follows is measured from them.
    if (card->anchor) rect->setAnchors(*card->anchor, *card->anchor);
    rect->setAnchoredPosition3D(this->*card->position);
  }

  std::string text;
  switch (state) {
    case Ins::NoInstruction: text = NoIns; break;
    case Ins::Accelration: text = AccelrationText; break;
    case Ins::Break: text = BreakText; break;
    case Ins::CameraButton:
      // Any sub-state but CameraFreeHandMode gets the second text.
      text = GlobalVariables::mInsSubState == Ins::CameraFreeHandMode ? CameraText_freeHandView : CameraText_DriverView;
      break;
    case Ins::Horn: text = HornText; break;
    case Ins::Speed: text = SpeedText; break;
    case Ins::XpPoints: text = XPText; break;
    case Ins::TimeForLevels: text = TimerText; break;
    case Ins::SpeedLimit:
      text = GlobalVariables::mInsTrigger == e_INSTRUCTION_TRIGGER::SpeedTrigger ? SpeedLimiterTriggerText : SpeedLimiterText;
      break;
    case Ins::ChangeDirection:
      // With neither sub-state set the text stays empty, and the label is cleared.
      if (GlobalVariables::mInsSubState == Ins::ChangeDirection_Left) text = DirectionLeftText;
      else if (GlobalVariables::mInsSubState == Ins::ChangeDirection_Right) text = DirectionRightText;
      break;
    case Ins::Signals: text = SignalBreakText; break;
    case Ins::Reverse: text = ReverseText; break;
    default: break;
  }
  if (rh::Text* label = _insText.get()) label->text = text;

  switch (card->motion) {
    case Motion::None: break;
    case Motion::Pulse: Pulse(); break;
    case Motion::Acceleration: AccelerationHint(); break;
    case Motion::Slide: Slide(); break;
  }
  // The background was shown above whatever the state, so the empty card hides it again; by
  // default its hand stands far off at -4000, -4000.
  if (state == Ins::NoInstruction) SetBGVisibility(false);
}

void InstructionHandler::DeleteAllTweenScript() {
  rh::TweenSystem* tweens = rh::TweenSystem::of(world());
  // The scale is reset only when a tween was stopped. The position is not restored here:
  // ChangeInstructionState places the hand anew for the next card.
  if (tweens && tweens->stopAll(gameObject()) > 0) transform().setLocalScale({1, 1, 1});
}

void InstructionHandler::SetBGVisibility(bool isVisible) {
  show(_insOkButton.get(), isVisible);
  show(_insTexture.get(), isVisible);
  show(_transpTexture.get(), isVisible);
  if (!isVisible) return;
  const Ins state = GlobalVariables::mInsState;
  // These cards end when the player uses the control; a brake card raised by
  // a track volume holds the game and is left with OK.
  if (state == Ins::Accelration || state == Ins::CameraButton ||
      (state == Ins::Break && GlobalVariables::mGameState == eGAME_STATE::GamePlay))
    show(_insOkButton.get(), false);
}

// The hand breathes in and out, also while the game is frozen under a card.
void InstructionHandler::Pulse() {
  auto r = rh::TweenRequest::scaleTo(gameObject(), {0.8f, 0.8f, 0.8f}, 0.25f);
  r.delay = 0.25f;
  r.ease = rh::Ease::Linear;
  r.loop = rh::LoopType::PingPong;
  r.unscaledTime = true;
  rh::TweenSystem::install(world()).start(r);
}

// A press, then the hand drags down the lever and back up, over and over.
void InstructionHandler::AccelerationHint() {
  rh::TweenSystem& tweens = rh::TweenSystem::install(world());
  // The delays chain the first pass: the press runs from 0.15 to 0.4 s, the drag from 0.4 to 1.4
  // s, and the release from 1.4 to 1.55 s.
  auto press = rh::TweenRequest::scaleTo(gameObject(), {0.8f, 0.8f, 0.8f}, 0.25f);
  press.delay = 0.15f;
  auto release = rh::TweenRequest::scaleTo(gameObject(), {1, 1, 1}, 0.15f);
  release.delay = 1.4f;
  // The interface's positions are its anchored positions (its local ones).
  Vec3 low = transform().localPosition();
  // The field is the y the hand goes to, not a distance: with the defaults it travels from 400 to
  // 100.
  low.y = fDiffInMovementYDirection;
  auto drag = rh::TweenRequest::moveTo(gameObject(), low, 1);
  // Only y is driven, leaving x to the place the card set.
  drag.axes = rh::kAxisY;
  drag.local = true;
  drag.delay = 0.4f;
  for (rh::TweenRequest* r : {&press, &release, &drag}) {
    r->ease = rh::Ease::Linear;
    r->loop = rh::LoopType::PingPong;
    tweens.start(*r);
  }
}

// The hand swipes the way the coming switch turns, again and again.
void InstructionHandler::Slide() {
  // Without a rectangle the local position stands in, and the width counts as 0.
  const rh::RectTransform* rect = _rectTransform.get();
  const Vec3 at = rect ? rect->anchoredPosition3D() : transform().localPosition();
  if (GlobalVariables::mInsSubState == Ins::ChangeDirection_Left) {
    // From the default x of 120, a left swipe runs to 0.
    movePos = {0, at.y, at.z};
  } else if (GlobalVariables::mInsSubState == Ins::ChangeDirection_Right) {
    const float width = rect ? rect->size().x : 0;
    // Twice the hand's own width: a rectangle 100 wide gives x 200, to the right of the default
    // start at 120.
    movePos = {2 * width, at.y, at.z};
  }
  Vec3 target = transform().localPosition();
  // Only the x of movePos is used. With neither sub-state set it still holds its earlier value, 0
  // at first.
  target.x = movePos.x;
  auto r = rh::TweenRequest::moveTo(gameObject(), target, 1);
  r.axes = rh::kAxisX;
  r.local = true;
  r.ease = rh::Ease::Linear;
  // Loop instead of PingPong, because a hand swinging back would also show the opposite swipe.
  r.loop = rh::LoopType::Loop;
  r.unscaledTime = true;
  rh::TweenSystem::install(world()).start(r);
}
