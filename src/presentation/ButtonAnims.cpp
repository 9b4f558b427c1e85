/*
 * Gathers the movers below its object at start, then plays them in or out together and switches
 * the backdrop image with them. onStart rebuilds the list before any automatic entry, so that
 * entry finds its movers.
 */
#include "presentation/ButtonAnims.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Image.h"
#include "presentation/ElementMover.h"

void ButtonAnims::onStart() {
  _buttons.clear();
  for (ElementMover* m : gameObject().getComponentsInChildren<ElementMover>(true)) _buttons.emplace_back(m);
  if (mb_IsOnStart) CallAllAnims();
}

// Passes the copied references through the clone map, so the copy need not go on driving the
// original's elements.
void ButtonAnims::onCloned(const rh::CloneMap& map) {
  for (auto& b : _buttons) b = map.map(b);
  _blackTexture = map.map(_blackTexture);
}

void ButtonAnims::ShowBackdrop(bool shown) {
  if (!blackScreen) return;
  if (rh::GameObject* backdrop = _blackTexture.get())
    if (auto* image = backdrop->getComponent<rh::Image>()) image->setEnabled(shown);
}

void ButtonAnims::CallAllAnims() {
  ShowBackdrop(true);
  for (const auto& ref : _buttons)
    if (ElementMover* m = ref.get()) m->PlayEntry();
}

void ButtonAnims::ReverseAll() {
  ShowBackdrop(false);
  for (const auto& ref : _buttons)
    if (ElementMover* m = ref.get()) m->PlayExit();
}
