/*
 * Turns the train's distance from its start into a height for the HUD marker. StartToProcess has
 * to succeed first: it captures the origin, the route length and the marker's rest place, which
 * UpdateToProcess then reads on each call. Until then updates do nothing.
 */
#include "presentation/PointerHandler.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/RectTransform.h"

// Asked for every frame the train moves: the world's list of pointers, not a look through every object.
PointerHandler* PointerHandler::Instance(rh::World& world) {
  for (PointerHandler* p : world.componentsOfType<PointerHandler>())
    if (!p->isDestroyed() && !p->gameObject().isDestroyed() && !p->gameObject().isSuspended()) return p;
  return nullptr;
}

void PointerHandler::StartToProcess() {
  rh::GameObject* engine = _player.get();
  rh::GameObject* end = finalPosition.get();
  if (!engine || !end) return;
  // Call this before the marker has moved, or its raised place is taken as the new rest place.
  if (rh::RectTransform* pointer = _pointerPlayer.get()) _pointerInitialPos = pointer->anchoredPosition3D();
  startPlayerPosition = engine->transform().position();
  totalDistance = std::abs(startPlayerPosition.z - end->transform().position().z);
  started_ = true;
}

void PointerHandler::UpdateToProcess() {
  rh::GameObject* engine = _player.get();
  if (!engine || !started_) return;
  const float travelled = std::abs(engine->transform().position().z - startPlayerPosition.z);
  // A route of no length is already done.
  const float f = totalDistance > 0 ? std::clamp(travelled / totalDistance, 0.f, 1.f) : 1.f;
  _currentPointerPosition = _pointerInitialPos + _diffPointer;
  // Rebuilt from the rest place each time, so nothing accumulates: 150 of 600 units gives f =
  // 0.25, which raises the marker by 50 of its 200.
  _currentPointerPosition.y += f * pointerToTravel;
  if (rh::RectTransform* pointer = _pointerPlayer.get()) pointer->setAnchoredPosition3D(_currentPointerPosition);
}
