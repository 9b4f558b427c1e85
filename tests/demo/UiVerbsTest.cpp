/*
 * Feeds script lines to the interface verbs against the UI demo scene and checks both what they
 * refuse and what they cause. The fixture loads the scene into a World and fills a VerbTable; one
 * helper only parses a line to get the reason for its refusal, the other also runs the command and
 * returns its warning. Presses, clicks, keys, touches and mouse commands take effect when the
 * world ticks, so the tests advance frames before looking at the log, the variables or the input
 * state.
 */
#include <gtest/gtest.h>

#include "demo/UiDemo.h"
#include "platform/engine/Log.h"
#include "platform/engine/Variables.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/runner/Script.h"
#include "platform/runner/UiVerbs.h"
#include "platform/ui/Slider.h"

namespace rh {
namespace {

class UiVerbsTest : public ::testing::Test {
 protected:
  UiVerbsTest() {
    registerUiDemo(world);
    world.loadScene("UiDemo");
    addUiVerbs(verbs, world);
  }

  std::optional<std::string> parseError(const std::string& line) {
    std::vector<ScriptCommand> out;
    auto err = parseScriptText("t.txt", line + "\n", verbs, out);
    return err ? std::optional<std::string>(err->reason) : std::nullopt;
  }
  // Runs one command before the next frame, as the app does; returns its warning.
  std::optional<std::string> run(const std::string& line) {
    std::vector<ScriptCommand> out;
    // The parser wants a time at the start of each line, so 0 is put in front; the command is then
    // run directly and nothing waits for that time.
    auto err = parseScriptText("t.txt", "0 " + line + "\n", verbs, out);
    EXPECT_FALSE(err) << err->message();
    return verbs.run(out.at(0));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.tick(1.f / 60);
  }

  World world;
  VerbTable verbs;
};

TEST_F(UiVerbsTest, ArgumentsAreCheckedWhenTheScriptIsRead) {
  EXPECT_FALSE(parseError("0 press Brake"));
  EXPECT_FALSE(parseError("0 touch move 3 10.5 20"));
  EXPECT_FALSE(parseError("0 mouse up 1 2"));
  EXPECT_FALSE(parseError("0 key down F11"));
  // Each reason names the offending word. 'move' suits touch and mouse but not key, and numbers
  // must be finite and in range, so nan, -inf and 1e99 are refused although C's number parsing
  // knows the first two.
  const std::pair<const char*, const char*> bad[] = {
      {"0 press", "'press' takes 1 argument(s), got 0"},
      {"0 key sideways Space", "'key' takes down or up, got 'sideways'"},
      {"0 key move Space", "'key' takes down or up, got 'move'"},
      {"0 touch down x 1 2", "touch id 'x' is not a whole number"},
      {"0 touch down 1 1 two", "'two' is not a number"},
      {"0 mouse click 1 2", "'mouse' takes down, move or up, got 'click'"},
      {"0 mouse move 1", "'mouse' takes 3 argument(s), got 2"},
      {"0 slider Accelerometer fast", "'fast' is not a number"},
      {"0 slider Accelerometer nan", "'nan' is not a number"},
      {"0 slider Accelerometer -inf", "'-inf' is not a number"},
      {"0 touch down 1 1e99 2", "'1e99' is not a number"},
      {"0 mouse move 1 NaN", "'NaN' is not a number"},
  };
  for (const auto& [line, reason] : bad) EXPECT_EQ(parseError(line), reason) << line;
}

TEST_F(UiVerbsTest, PressesGoThroughTheFingerPath) {
  LogCapture log;
  frames(1);
  EXPECT_FALSE(run("press Brake"));
  // One frame has already run, so the press lands in frame 2.
  frames(1);
  EXPECT_TRUE(log.contains("ui down Brake at frame 2"));
  EXPECT_EQ(Variables::global().get("ui.held"), nlohmann::json::array({"Brake"}));
  EXPECT_EQ(run("press Brake"), "'Brake' is already pressed");
  // A second finger: the button is clicked while Brake stays held. The click is complete only in
  // the second of the next two frames, which is frame 4.
  EXPECT_FALSE(run("click BTN_PLAY"));
  frames(2);
  EXPECT_TRUE(log.contains("ui click BTN_PLAY at frame 4"));
  EXPECT_FALSE(run("release Brake"));
  frames(1);
  EXPECT_TRUE(log.contains("ui up Brake at frame 5"));
  EXPECT_TRUE(log.contains("ui click Brake at frame 5"));
  EXPECT_EQ(Variables::global().get("ui.held"), nlohmann::json::array());
  EXPECT_EQ(run("release Brake"), "'Brake' is not pressed");
}

TEST_F(UiVerbsTest, MissingAndHiddenElementsAreWarnings) {
  EXPECT_EQ(run("press Nothing"), "no interface element named 'Nothing'");
  EXPECT_EQ(run("click Resume"), "'Resume' is hidden");  // its canvas is off
  EXPECT_EQ(run("slider SpeedText 1"), "'SpeedText' is not a slider");
  world.find("Horn")->setActive(false);
  EXPECT_EQ(run("click Horn"), "'Horn' is hidden");
  // A command that ends in a warning must leave no event behind, or a later frame would act on it.
  EXPECT_EQ(InputSystem::of(world)->pendingEvents(), 0u);
}

TEST_F(UiVerbsTest, SlidersKeysTouchesAndTheMouse) {
  LogCapture log;
  EXPECT_FALSE(run("slider Accelerometer 0.75"));
  // The slider has its value at once, with no tick in between. 0.75 is exact in binary, so plain
  // equality works.
  EXPECT_EQ(world.find("Accelerometer")->getComponent<Slider>()->value(), 0.75f);
  EXPECT_TRUE(log.containsPrefix("ui slider 0.75"));
  EXPECT_TRUE(log.containsPrefix("ui slider released"));

  run("key down Space");
  run("touch down 4 100 200");
  run("mouse move 640 400");
  frames(1);
  const Input& in = *InputSystem::of(world);
  EXPECT_TRUE(in.keyDown("Space"));
  ASSERT_NE(in.findTouch(4), nullptr);
  EXPECT_EQ(in.findTouch(4)->position, (Vec2{100, 200}));
  // The mouse was moved to (640, 400) after the touch, yet the pointer reports the finger: a touch
  // takes precedence while it is down.
  EXPECT_EQ(in.pointerPosition(), (Vec2{100, 200}));
  run("touch up 4 100 200");
  run("mouse down 640 400");
  frames(2);
  EXPECT_TRUE(in.button(0));
  run("key up Space");
  run("mouse up 640 400");
  frames(1);
  EXPECT_TRUE(in.keyUp("Space"));
  EXPECT_TRUE(log.containsPrefix("ui click BTN_PLAY"));  // the mouse is a finger on the desktop
}

}  // namespace
}  // namespace rh
