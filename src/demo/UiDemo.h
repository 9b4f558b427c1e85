#pragma once
// A small interface scene for scripted runs: two held buttons, a tapped
// button routed by name, an accelerator slider, a hidden pop-up and a key
// probe, each writing what reached it to the log. Registered as "UiDemo".
namespace rh {
class World;
void registerUiDemo(World& world);
}  // namespace rh
