#pragma once
// The render demo's interface: a label, a slider and a button over the scene.
namespace rh {
class Component;
class Image;
class World;
// A label, a slider whose value goes to `scroller`'s "SetSpeed", a button that
// clicks and calls `lamp`'s "OnLampButton", and a ring (returned) that the lamp
// fills as its next switch comes near.
Image& buildRenderDemoUi(World& world, Component& lamp, Component& scroller);
}  // namespace rh
