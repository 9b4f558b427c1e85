// Scripted presses on the interface scene, through the scenario runner and
// the same finger path a player's touches take.
#include <gtest/gtest.h>

#include <fstream>

#include "demo/UiDemo.h"
#include "e2e/RunGame.h"
#include "platform/runner/App.h"
#include "platform/runner/UiVerbs.h"

namespace {

struct Line {
  uint64_t frame;
  std::string text;
};

TEST(UiScenario, ScriptedPressesReachHandlersByNameInOrder) {
  const auto dir = e2e::tempDir();
  const auto script = e2e::writeFile(dir / "ui.txt", R"(# the driver's controls, then the menu
0.10 press Brake
0.20 press Horn
0.30 slider Accelerometer 0.75
0.40 release Horn
0.50 release Brake
0.60 click BTN_PLAY
0.70 click Resume
0.80 press Nobody
0.90 touch down 7 640 400
1.00 touch up 7 640 400
1.10 mouse down 640 400
1.20 mouse up 640 400
1.30 key down Space
)");
  const auto tracePath = (dir / "ui.jsonl").string();
  rh::Options o;
  o.headless = true;
  o.fixedDt = true;
  o.scene = "UiDemo";
  o.seconds = 1.5;
  o.script = script;
  o.trace = tracePath;
  o.prefs = (dir / "ui-prefs.db").string();
  {
    rh::App app(o);
    app.setSetup([](rh::App& a) {
      rh::registerUiDemo(a.world());
      rh::addUiVerbs(a.verbs(), a.world());
    });
    ASSERT_EQ(app.run(), 0);
  }

  std::vector<Line> lines;
  std::map<uint64_t, nlohmann::json> held;
  std::ifstream f(tracePath);
  std::string raw;
  while (std::getline(f, raw)) {
    const auto rec = nlohmann::json::parse(raw);
    const uint64_t frame = rec["frame"];
    held[frame] = rec["ui.held"];
    for (const auto& l : rec["log"]) lines.push_back({frame, l["text"]});
  }
  auto find = [&](const std::string& prefix) -> const Line* {
    for (const auto& l : lines)
      if (l.text.rfind(prefix, 0) == 0) return &l;
    return nullptr;
  };

  // Handlers hear the presses by name and in the order they were made.
  const std::vector<std::string> order = {"ui down Brake",        "ui down Horn",       "ui slider 0.75",
                                          "ui slider released",   "ui up Horn",         "ui click Horn",
                                          "ui up Brake",          "ui click Brake",     "ui click BTN_PLAY",
                                          "key Space"};
  const Line* prev = nullptr;
  for (const auto& text : order) {
    const Line* l = find(text);
    ASSERT_NE(l, nullptr) << text;
    if (prev) {
      EXPECT_LT(prev, l) << text << " came before " << prev->text;
    }
    prev = l;
  }

  // Each press and release lands in its own frame, and the trace shows what
  // is held in between: 0.1 s is six frames at 60 per second.
  const uint64_t brakeDown = find("ui down Brake")->frame, brakeUp = find("ui up Brake")->frame;
  EXPECT_EQ(brakeDown, 7u);
  EXPECT_EQ(brakeUp, 31u);
  EXPECT_EQ(held[brakeDown - 1], nlohmann::json::array());
  EXPECT_EQ(held[brakeDown], nlohmann::json::array({"Brake"}));
  EXPECT_EQ(held[find("ui down Horn")->frame], nlohmann::json::array({"Brake", "Horn"}));
  EXPECT_EQ(held[brakeUp - 1], nlohmann::json::array({"Brake"}));
  EXPECT_EQ(held[brakeUp], nlohmann::json::array());
  // A click is down in one frame and up (with the click) in the next.
  const Line* playClick = find("ui click BTN_PLAY");
  EXPECT_EQ(held[playClick->frame - 1], nlohmann::json::array({"BTN_PLAY"}));

  // The touch and the mouse press the same button the same way.
  size_t playClicks = 0;
  for (const auto& l : lines) playClicks += l.text.rfind("ui click BTN_PLAY", 0) == 0;
  EXPECT_EQ(playClicks, 3u);

  // Hidden and missing elements are warnings with the script line; the script goes on.
  EXPECT_NE(find(script + ":8: 'Resume' is hidden"), nullptr);
  EXPECT_NE(find(script + ":9: no interface element named 'Nobody'"), nullptr);
  EXPECT_EQ(find("ui click Resume"), nullptr);
}

}  // namespace
