#pragma once
// The rate and share prompts' answers: an accepted prompt is stored ("true"
// under "RateMe" or "Shareme") and every answer hides its prompt.
#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace rh {
class Text;
}

class RateAndShareKalvor : public rh::Component {
  RH_COMPONENT(RateAndShareKalvor)
 public:
  static RateAndShareKalvor* Instance();
  static void registerMethods(rh::Methods<RateAndShareKalvor>& m);

  // 0: the rate prompt, 1: the share prompt.
  std::array<rh::ObjectRef, 2> RateNShare;
  rh::Ref<rh::Text> RateText, ShareText;

  void onCloned(const rh::CloneMap& map) override;
  void OnClick(const std::string& _click);

 private:
  void hide(size_t which);
};
