#pragma once
// Interface layouts as content: canvases and their elements (groups, images,
// labels, buttons, sliders) laid out on the 1280 x 800 reference screen, read
// from a JSON file such as assets/ui/hud.json and checked like every other
// content file (file, line and field in the message).
//
//   {"canvases": [{"name": "GamePlayUICanvas", "sortOrder": 10, "elements": [
//     {"name": "Brake", "kind": "button", "anchor": "bottomLeft", "position": [110, 120],
//      "size": [150, 150], "sprite": "RoundButtonRed", "icon": "IconBrake", "behaviour": "brake"},
//     {"name": "Accelerometer", "kind": "slider", "direction": "bottomToTop", "sprite": "LeverTrack",
//      "fill": "LeverFill", "handle": "LeverHandle", ...}]}]}
//
// Anchors are "center", "top", "bottom", "left", "right", "topLeft", "topRight",
// "bottomLeft", "bottomRight" or "stretch"; a position is from the anchor
// (+y up). "behaviour" names a game component that the caller attaches;
// "animate" gives a pop-up element its entrance; a canvas with "popup" gets
// its animator and, optionally, a dark backdrop behind it. A canvas may be
// "modal" (covers what lies beneath), "navigable" (keyboard focus) and name
// its "backButton" (Escape). Words take a "font" ("Regular", "Bold") and an
// optional "shadow" colour; an image's "fillMode" draws it filled part way.
#include <functional>
#include <string>

#include "platform/engine/DataFile.h"

namespace rh {
class GameObject;
class Transform;
class World;
}  // namespace rh

class UiLayout {
 public:
  // Called for every element with a "behaviour", after its object is made.
  using Behaviour = std::function<void(rh::GameObject& element, const std::string& behaviour, const rh::DataReader& spec)>;

  // Builds the layout under `parent`. False, with the message in `error`,
  // when the file is broken; what was built before the fault is removed.
  static bool build(rh::World& world, rh::Transform* parent, const std::string& path, const Behaviour& behaviour,
                    std::string& error);
  static bool build(rh::World& world, rh::Transform* parent, const rh::DataFile& file, const Behaviour& behaviour,
                    std::string& error);

  // Whether the layout would build: the file is read and every field checked
  // by building it in a scratch world of its own. False, with the message.
  static bool check(const std::string& path, std::string& error);
  static bool check(const rh::DataFile& file, std::string& error);

  static std::string path(const std::string& name);  // assets/ui/<name>.json
};
