#pragma once
// `railhead --bench [--scene LevelN] [--headless]`: builds a level, drives it
// at full throttle and prints how fast the game runs it: the scene build time,
// the simulation speed against real time, frames per second with a window, and
// the peak memory of the process.
namespace rh {
class App;
}

int runLevelBenchmark(rh::App& app);
