#pragma once
// The render demo's interface, apart from the 3D scene so that neither file
// needs both the interface's and the assets' picture types.
namespace rh {
class Component;
class World;
// A label, a slider whose value goes to `scroller`'s "SetSpeed", and a button
// that clicks and calls `lamp`'s "OnLampButton".
void buildRenderDemoUi(World& world, Component& lamp, Component& scroller);
}  // namespace rh
