/*
 * Runs the star reveal as a sequence: Show resets the images and the count, then Light waits,
 * fills one image and starts its scale tween, star by star. Waits and tweens use unscaled time, so
 * a frozen game does not hold the reveal.
 */
#include "presentation/ResultStars.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/tween/TweenRequest.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"

void ResultStars::onStart() {
  if (!_stars.empty()) return;
  for (const char* name : {"Star1", "Star2", "Star3"})
    if (rh::Transform* t = transform().find(name)) _stars.emplace_back(t->gameObject().getComponent<rh::Image>());
}

void ResultStars::onCloned(const rh::CloneMap& map) {
  for (auto& s : _stars) s = map.map(s);
}

void ResultStars::Show(int stars) {
  // An earlier reveal still waiting would otherwise go on lighting stars after the reset.
  stopAllSequences();
  lit_ = 0;
  for (auto& s : _stars)
    if (rh::Image* image = s.get()) image->sprite = emptySprite;
  // The clamp keeps Light's indexing in range: with three images, 5 lights three and -1 lights
  // none.
  startSequence(Light(std::clamp(stars, 0, static_cast<int>(_stars.size()))));
}

rh::Sequence ResultStars::Light(int stars) {
  rh::TweenSystem& tweens = rh::TweenSystem::install(world());
  for (int i = 0; i < stars; ++i) {
    co_await rh::waitUnscaledSeconds(interval);
    rh::Image* image = _stars[static_cast<size_t>(i)].get();
    // A star whose image is gone still takes its interval but is not counted.
    if (!image) continue;
    image->sprite = filledSprite;
    rh::GameObject& o = image->gameObject();
    auto pop = rh::TweenRequest::scaleFrom(o, {0.1f, 0.1f, 0.1f}, popSeconds);
    pop.ease = rh::Ease::EaseOutBack;
    pop.unscaledTime = true;
    tweens.start(pop);
    ++lit_;
  }
}
