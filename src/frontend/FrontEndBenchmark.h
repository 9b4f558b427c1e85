#pragma once
// `railhead --bench --scene TitlePage` (or LoadingPage): how soon after launch
// the title page is drawn, and how the loading page keeps moving while it
// builds a level a step a frame: the longest frame from the bar's first move
// to the level's first frame (the bar stands still for as long). Run it with
// a window (offscreen or a real display) for figures that include drawing.
namespace rh {
class App;
}

int runFrontEndBenchmark(rh::App& app);
