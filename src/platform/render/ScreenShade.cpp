/*
 * Finds the first plain, screen-covering image, removes it from the list and returns its blend as
 * a factor and an offset.
 */
#include "platform/render/ScreenShade.h"

namespace rh {

ScreenShade ScreenShade::takeFrom(std::vector<UiDrawItem>& items, Vec2 screen) {
  for (size_t i = 0; i < items.size(); ++i) {
    const UiDrawItem& item = items[i];
    const Rect& r = item.rect;
    const bool plain = item.kind == UiDrawItem::Kind::Image && item.sprite.empty() && item.fill == FillDirection::None;
    const bool covers = r.x <= 0 && r.y <= 0 && r.x + r.width >= screen.x && r.y + r.height >= screen.y;
    const float a = item.color.a;
    // Written as !(a > 0) so that a NaN opacity is refused too. Opacity 0.6 gives keep 0.4.
    if (!plain || !covers || !(a > 0.f) || a > 1.f) continue;
    ScreenShade shade;
    shade.itemsUnder = i;
    shade.keep = 1.f - a;
    shade.add = Vec3(item.color.r, item.color.g, item.color.b) * a;
    items.erase(items.begin() + static_cast<long>(i));
    return shade;
  }
  return {};
}

}  // namespace rh
