#pragma once
// A small scene that exercises the engine core on its own: every hook, a
// delayed call, a timed sequence across a pause, a destroyed object's pending
// call, and a scene change. Registered as "EngineDemo" and "EngineDemoEnd".
namespace rh {
class World;
void registerEngineDemo(World& world);
}  // namespace rh
