#pragma once
// The animator of a pop-up or a page: plays the entry animations of the
// element movers among its children (CallAllAnims) and the same in reverse
// (ReverseAll), with an optional dark backdrop that comes and goes with them.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class ElementMover;

class ButtonAnims : public rh::Component {
  RH_COMPONENT(ButtonAnims)
 public:
  // Collected among the children (hidden ones too) when the scene starts.
  std::vector<rh::Ref<ElementMover>> _buttons;
  // A dark backdrop goes with the pop-up: the image on _blackTexture.
  bool blackScreen = false;
  rh::ObjectRef _blackTexture;
  // Play the entry animations as soon as the scene starts.
  bool mb_IsOnStart = false;
  bool firstTime = false;

  void onEnable() override { firstTime = true; }
  void onStart() override;
  void onCloned(const rh::CloneMap& map) override;

  void CallAllAnims();
  void ReverseAll();

 private:
  void ShowBackdrop(bool shown);
};
