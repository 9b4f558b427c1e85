#pragma once
// Photo mode, opened from the pause pop-up: the game stays frozen, the
// interface steps aside and the touch orbit camera looks at the train. One
// finger orbits it, two fingers zoom, and the buttons at the side take the
// cab view, the view from beside the line or the free orbit again; DONE puts
// the follow camera, its view and the pause pop-up back as they were.
//
// The buttons are the photo canvas's "PhotoFree", "PhotoCab", "PhotoSide"
// and "PhotoDone", and the pause panel's "Photo"; the level's builder binds
// them here.
#include <string_view>
#include <vector>

#include "core/Enumerations.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace rh {
class Canvas;
}
class CameraTouchMovementControl;

class PhotoMode : public rh::Component {
  RH_COMPONENT(PhotoMode)
 public:
  static PhotoMode* Instance(rh::World& world);

  // The canvas of the photo buttons.
  rh::Ref<rh::Canvas> photoCanvas;

  bool isOpen() const { return open_; }
  // Needs a camera tagged "MainCamera" and the train; does nothing otherwise.
  void Open();
  void Close();
  void View(CAMERA_MODE mode);
  // A photo button by its object name.
  void OnButton(std::string_view name);

 private:
  rh::ObjectRef point(const char* name, const rh::Vec3& at, const rh::Vec3& lookAt);

  bool open_ = false;
  std::vector<rh::Ref<rh::Canvas>> hidden_;
  rh::ObjectRef camera_;
  rh::Ref<rh::Component> follow_;  // the follow camera, when it was running
  rh::Ref<CameraTouchMovementControl> orbit_;
  rh::Vec3 savedPosition_{0, 0, 0};
  rh::Quat savedRotation_{1, 0, 0, 0};
  float savedFieldOfView_ = 60;
  rh::ObjectRef centre_, cab_;
  std::vector<rh::ObjectRef> points_;
};
