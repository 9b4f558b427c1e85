#pragma once
// The render demo's interface: a label, a slider and a button over the scene.
namespace rh {
class Button;
class Image;
class Slider;
class World;

struct RenderDemoUi {
  Slider& speed;  // the sign's scroll speed, 0..2
  Button& lamp;   // clicks when pressed; the scene adds what it switches
  Image& dial;    // a ring that the lamp fills as its next switch comes near
};
RenderDemoUi buildRenderDemoUi(World& world);
}  // namespace rh
