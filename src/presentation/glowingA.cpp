/*
 * Adds up frame time and, at each phase change, recolours the image on its own object.
 */
#include "presentation/glowingA.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Image.h"

void glowingA::onUpdate() {
  f_timer += world().time().deltaTime;
  if (f_timer < f_Targettimer) return;
  colorTag = colorTag >= 2 ? 0 : colorTag + 1;
  if (auto* image = gameObject().getComponent<rh::Image>()) {
    // Phase 2 sets nothing, so the lamp keeps the colour of phase 1.
    if (colorTag == 1) image->setColor(_color2);
    if (colorTag == 0) image->setColor(_color1);
  }
  f_timer = 0;
}
