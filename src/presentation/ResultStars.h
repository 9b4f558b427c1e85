#pragma once
// The stars of a result pop-up: the earned ones light up one after another,
// each popping in from nothing with a bounce and a chime-like punch; the rest
// stay empty. The star images are found among the children by name
// ("Star1", "Star2", "Star3") when the scene starts.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace rh {
class Image;
}

class ResultStars : public rh::Component {
  RH_COMPONENT(ResultStars)
 public:
  std::vector<rh::Ref<rh::Image>> _stars;
  std::string filledSprite = "StarFilled";
  std::string emptySprite = "StarEmpty";
  // Seconds between two stars lighting up.
  float interval = 0.35f;
  float popSeconds = 0.45f;

  void onStart() override;
  void onCloned(const rh::CloneMap& map) override;

  // Empties every star, then lights the first `stars` of them in turn.
  void Show(int stars);
  int shown() const { return lit_; }

 private:
  rh::Sequence Light(int stars);
  int lit_ = 0;
};
