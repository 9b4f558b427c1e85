#pragma once
// The loading page: waits 2 s with an empty bar, then builds the scene named
// in GlobalVariables::sSceneToBeLoaded a step a frame and shows how far it
// has got (progress + 0.1, so the bar moves at once). An empty name leaves
// the page showing an empty bar; a scene that cannot be loaded sends the
// player back to the menus.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Sequence.h"

namespace rh {
class AsyncLoad;
class Image;
class RectTransform;
}  // namespace rh

class LoadingPage : public rh::Component {
  RH_COMPONENT(LoadingPage)
 public:
  static constexpr float kWaitBeforeLoad = 2.f;

  static void registerMethods(rh::Methods<LoadingPage>& m);

  std::shared_ptr<const rh::AsyncLoad> _async;
  rh::Ref<rh::Image> _ProgressBarSlider;
  // A picture of a train that rolls in while the page waits and runs along
  // the bar with the load; optional.
  rh::Ref<rh::RectTransform> _train;
  float trainFrom = -700, trainWaiting = -520, trainTo = 420;

  void onStart() override;
  void onUpdate() override;
  void onCloned(const rh::CloneMap& map) override;

  void RequestToLoadNextScene();
  rh::Sequence ieRequestToLoadNextScene();

 private:
  void setFill(float f);
  double startedAt_ = 0;
};
