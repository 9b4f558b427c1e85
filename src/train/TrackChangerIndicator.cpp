/*
 * Sets up the route lamps at start, then blinks the one on offer. onStart leaves
 * _MaterialForEnabled empty unless the volume is an offer with a lamp to light, and onUpdate and
 * onDisable do nothing without it.
 */
#include "train/TrackChangerIndicator.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace {

rh::MeshRenderer* rendererOf(const rh::ObjectRef& piece) {
  rh::GameObject* o = piece.get();
  return o ? o->getComponent<rh::MeshRenderer>() : nullptr;
}

size_t pieceFor(eDIRECTION_TO_CHANGE d) {
  switch (d) {
    case eDIRECTION_TO_CHANGE::Right: return 2;
    case eDIRECTION_TO_CHANGE::Left: return 1;
    default: return 0;
  }
}

}  // namespace

void TrackChangerIndicator::onCloned(const rh::CloneMap& map) {
  _script = map.map(_script);
  for (auto& p : _PathIndicator) p = map.map(p);
  _MaterialForEnabled = map.map(_MaterialForEnabled);
}

void TrackChangerIndicator::onStart() {
  _script = getComponent<TriggerPropertiesForTrain>();
  // All lamps go red first; the offered one is turned green below.
  for (size_t i = 0; i < _PathIndicator.size(); ++i)
    if (rh::MeshRenderer* r = rendererOf(_PathIndicator[i]); r && _RedMaterial[i]) r->sharedMaterial = _RedMaterial[i];
  const TriggerPropertiesForTrain* record = _script.get();
  if (!record || record->mTriggerState != eTRIGGER_STATE::DirectionChangeEnable) return;
  const size_t i = pieceFor(record->mDirection);
  rh::GameObject* piece = _PathIndicator[i].get();
  if (!piece) return;
  rh::Transform& t = piece->transform();
  t.setLocalPosition({-0.2f, t.localPosition().y, t.localPosition().z});
  rh::MeshRenderer* r = piece->getComponent<rh::MeshRenderer>();
  if (!r) return;
  if (_GreenMaterial[i]) r->sharedMaterial = _GreenMaterial[i];
  // Without its own copy, the blinking would recolour every lamp that shares the green material.
  r->material();  // its own copy from here on
  _MaterialForEnabled = r;
}

void TrackChangerIndicator::onUpdate() {
  rh::MeshRenderer* lamp = _MaterialForEnabled.get();
  if (!_script || !lamp) return;
  f_timer += world().time().deltaTime;
  if (f_timer < f_Targettimer) return;
  // Runs 0, 1, 0: the first flip, after f_Targettimer seconds, shows _color2 and the next _color1.
  colorTag = colorTag + 1 >= 2 ? 0 : colorTag + 1;
  lamp->material().color = colorTag == 1 ? _color2 : _color1;
  f_timer = 0;
}

void TrackChangerIndicator::onDisable() {
  // Leaves the lamp on _color1 rather than stopped mid-blink on _color2.
  if (rh::MeshRenderer* lamp = _MaterialForEnabled.get()) lamp->material().color = _color1;
}
