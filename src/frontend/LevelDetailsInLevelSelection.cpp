#include "frontend/LevelDetailsInLevelSelection.h"

#include <cmath>

void LevelDetailsInLevelSelection::onCreate() {
  // Single-precision products, rounded up after the multiplication.
  auto part = [this](float factor) { return static_cast<int>(std::ceil(static_cast<float>(mi_XPTotal) * factor)); };
  mi_XP1 = part(0.5f);
  mi_XP2 = part(0.85f);
  mi_XP3 = mi_XPTotal;
}
