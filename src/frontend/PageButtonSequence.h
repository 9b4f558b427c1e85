#pragma once
// What every page button of the menus does: the button passes its own name to
// OnClick, the click sounds, and after a pause (the menu scene's
// navigationTime, or the page's own) OnClickComplete acts on the name.
// Presses are never locked out: two presses within the pause give two
// actions, in the order of the presses.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"

class PageButtonSequence : public rh::Component {
 public:
  void OnClick(const std::string& _click);
  rh::Sequence ieOnClick(std::string _click);
  // The action by button name; a name with no entry does nothing.
  virtual void OnClickComplete(const std::string& _click) = 0;

 protected:
  // Seconds between the press and the action.
  virtual float clickPause() const;
};
