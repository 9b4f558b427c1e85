// Railhead: the game's entry point.
#include <cstdio>

#include "platform/engine/Log.h"
#include "platform/runner/App.h"
#include "platform/runner/EngineDemo.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = rh::parseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return error.rfind("usage:", 0) == 0 ? 0 : 2;
  }
  rh::App app(*options);
  app.setSetup([](rh::App& a) { rh::registerEngineDemo(a.world()); });
  app.setDefaultScene("EngineDemo");
  return app.run();
}
