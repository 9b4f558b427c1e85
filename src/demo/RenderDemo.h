#pragma once
// A small scene that shows what the renderer does: lit objects under a sun and
// a gradient sky, distance fog over batched scenery, a scrolling texture, a
// lamp switched on and off, and an interface with a label, a slider and a
// button that plays a sound. Registered as "RenderDemo".
namespace rh {
class World;
void registerRenderDemo(World& world);
}  // namespace rh
