#pragma once
// The render demo's interface: a label, a slider and a button over the scene.
namespace rh {
class Component;
class World;
// A label, a slider whose value goes to `scroller`'s "SetSpeed", and a button
// that clicks and calls `lamp`'s "OnLampButton".
void buildRenderDemoUi(World& world, Component& lamp, Component& scroller);
}  // namespace rh
