/*
 * Turns held keys and on-screen controls into the lever and brake of one RaceRival, shows its
 * speed and next stop, and trails a camera behind it. The slider holds the lever's state: keys
 * only move the slider, whose value is then scaled and handed to the cab. Without a cab both
 * callbacks return at once.
 */
#include "play/RaceSplitSide.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/level/LevelDefinition.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "play/RaceRival.h"

namespace {

bool anyHeld(const rh::Input& in, const RaceSplitSide::Keys& keys) {
  return std::any_of(keys.begin(), keys.end(), [&](std::string_view k) { return !k.empty() && in.key(k); });
}

// How fast the camera closes on where it wants to be, per second.
constexpr float kFollowRate = 4;

}  // namespace

// Side 0 is the left half; any other number gives the right half's keys.
const RaceSplitSide::Binding& RaceSplitSide::keysOf(int side) {
  static const Binding kLeft{{"W", "Pad1 RT", "Pad1 Up", ""}, {"S", "Pad1 Down", "Pad1 LB", ""}, {"Space", "Left Shift", "Pad1 LT", ""}};
  static const Binding kRight{
      {"Up", "Pad2 RT", "Pad2 Up", ""}, {"Down", "Pad2 Down", "Pad2 LB", ""}, {"Right Ctrl", "Return", "Pad2 LT", ""}};
  return side == 0 ? kLeft : kRight;
}

void RaceSplitSide::onUpdate() {
  RaceRival* c = cab.get();
  if (!c) return;
  const rh::Input* in = rh::InputSystem::of(world());
  const rh::UiSystem* ui = rh::UiSystem::of(world());
  rh::Slider* s = lever.get();
  const float dt = world().time().unscaledDeltaTime;
  if (s && in && !(ui && ui->isHeld(s->gameObject()))) {
    // Unscaled time keeps the travel independent of the game's time scale. With a range of 0 to 1
    // and 1.5 seconds of travel, a frame of 0.03 s moves the lever by 0.02.
    const float step = (s->maxValue - s->minValue) * dt / leverTravelSeconds;
    if (anyHeld(*in, keys.leverUp)) s->setValue(s->value() + step);
    if (anyHeld(*in, keys.leverDown)) s->setValue(s->value() - step);
  }
  const rh::GameObject* b = brakeButton.get();
  braking = (in && anyHeld(*in, keys.brake)) || (b && ui && ui->isHeld(*b));
  if (c->humanDriven) {
    // Scaled to 0..1 whatever the slider's range; the floor avoids a division by zero when both
    // ends are equal.
    c->lever = s ? (s->value() - s->minValue) / std::max(1e-6f, s->maxValue - s->minValue) : 0.f;
    c->brakeApplied = braking ? 1.f : 0.f;
  }
  readouts();
}

void RaceSplitSide::readouts() {
  const RaceRival* c = cab.get();
  const LevelDefinition* level = c ? c->level.get() : nullptr;
  if (!level) return;
  const int speed = static_cast<int>(std::lround(c->readout()));
  const int limit = c->limitAt(c->at);
  if (rh::Text* t = speedText.get()) {
    char line[48];
    std::snprintf(line, sizeof line, "%d  LIMIT %d", speed, limit);
    t->text = line;
    // Compares the rounded speed, so the colour agrees with the digits: 60.4 under a limit of 60
    // stays white.
    t->setColor(speed > limit ? rh::Color{1, 0.3f, 0.25f, 1} : rh::Color{1, 1, 1, 1});
  }
  if (rh::Text* t = stopText.get()) {
    char line[96];
    // A negative index would become a huge size_t and read as FINISHED.
    const size_t next = static_cast<size_t>(std::max(0, c->nextStop));
    if (c->dwellLeft() > 0)
      std::snprintf(line, sizeof line, "DOORS OPEN  %.0f", std::ceil(c->dwellLeft()));
    else if (next < level->stations.size())
      std::snprintf(line, sizeof line, "STOP AT %s  %.0f m", level->stations[next].name.c_str(),
                    std::max(0.f, level->stations[next].stopAt - c->at));
    else
      std::snprintf(line, sizeof line, "FINISHED");
    t->text = line;
  }
}

void RaceSplitSide::onLateUpdate() {
  const RaceRival* c = cab.get();
  rh::Camera* cam = camera.get();
  if (!c || !cam) return;
  const rh::Transform& t = c->gameObject().transform();
  const rh::Vec3 forward = t.forward();
  const rh::Vec3 want = t.position() - forward * followDistance + rh::kUp * followHeight;
  const float dt = world().time().unscaledDeltaTime;
  // The first frame jumps straight to the wanted place. Later ones cover 4 * dt of the gap, capped
  // at all of it so a frame over 0.25 s can't overshoot.
  eye_ = placed_ ? eye_ + (want - eye_) * std::min(1.f, kFollowRate * dt) : want;
  placed_ = true;
  cam->transform().setPosition(eye_);
  cam->transform().lookAt(t.position() + forward * lookAhead + rh::kUp * 1.5f);
}
