// The interface layout files: elements laid out as written, and a broken file
// stops with its line and field, leaving nothing half-built behind.
#include <gtest/gtest.h>

#include <string>

#include "content/ui/UiLayout.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "play/LevelData.h"
#include "presentation/ButtonAnims.h"
#include "presentation/ElementMover.h"

namespace {

// Layout texts are built into a world or refused, and the resulting objects, components and
// messages are compared with what each text asked for. Texts to be built go through one helper,
// which parses them under the name hud.json and hands the file on to the builder, so that is the
// name the layout messages begin with. The builder's behaviour callback can be recorded as
// object:behaviour pairs. The game's own layout is read from its path instead. The last test
// stands apart from layouts and checks star thresholds worked out from a level record.
bool build(rh::World& world, const std::string& text, std::string& error, std::vector<std::string>* behaviours = nullptr) {
  auto file = rh::DataFile::parse("hud.json", text, error);
  // A text that does not parse ends here with the parser's error, before the world has been
  // touched.
  if (!file) return false;
  return UiLayout::build(
      world, nullptr, *file,
      [behaviours](rh::GameObject& o, const std::string& b, const rh::DataReader&) {
        // Callers that do not ask for behaviours pass no vector, so the null pointer has to be
        // skipped here.
        if (behaviours) behaviours->push_back(o.name() + ":" + b);
      },
      error);
}

TEST(UiLayout, BuildsCanvasesElementsAndPopUps) {
  rh::World world;
  std::string error;
  std::vector<std::string> behaviours;
  ASSERT_TRUE(build(world, R"({"canvases": [
    {"name": "Controls", "sortOrder": 3, "elements": [
      {"name": "Lever", "kind": "slider", "anchor": "bottomRight", "position": [-100, 200], "size": [100, 400],
       "direction": "bottomToTop", "min": 0, "max": 1, "sprite": "LeverTrack", "fill": "LeverFill", "handle": "LeverHandle"},
      {"name": "Brake", "kind": "button", "anchor": "bottomLeft", "position": [120, 130], "sprite": "RoundButtonRed",
       "icon": "IconBrake", "behaviour": "brake"}]},
    {"name": "Pause", "shown": false, "popup": {"blackScreen": true}, "elements": [
      {"name": "Panel", "kind": "image", "sprite": "Panel", "animate": {"from": "Left", "distance": 500},
       "children": [{"name": "Resume", "kind": "button", "sprite": "ButtonGreen", "text": "RESUME"}]}]}]})",
                    error, &behaviours))
      << error;
  rh::GameObject* lever = world.find("Lever", true);
  ASSERT_TRUE(lever);
  const rh::Slider* s = lever->getComponent<rh::Slider>();
  // The test stops here if the slider is missing, since its direction is read through the pointer
  // next.
  ASSERT_TRUE(s && s->fillRect && s->handleRect);
  EXPECT_EQ(s->direction, rh::SliderDirection::BottomToTop);
  const rh::Rect r = lever->getComponent<rh::RectTransform>()->canvasRect();
  // Canvas y counts up from the bottom edge. Anchored bottom right at [-100, 200], the lever has
  // its middle 100 in from the right of a canvas 1280 wide, at x 1180, and 200 above the bottom.
  EXPECT_FLOAT_EQ(r.x + r.width / 2, 1280 - 100);
  EXPECT_FLOAT_EQ(r.y + r.height / 2, 200);
  EXPECT_TRUE(world.find("Brake")->getComponent<rh::Button>());
  // An icon becomes an object of its own, named after its element with "Icon" added; a button's
  // text gets "Label" in the same way, as ResumeLabel shows below.
  EXPECT_TRUE(world.find("BrakeIcon"));
  // The list is compared whole, so it also shows that elements without a behaviour, such as the
  // lever, made no call.
  EXPECT_EQ(behaviours, std::vector<std::string>{"Brake:brake"});
  EXPECT_EQ(world.find("Controls")->getComponent<rh::Canvas>()->sortOrder, 3);
  rh::GameObject* pause = world.find("Pause", true);
  EXPECT_FALSE(pause->getComponent<rh::Canvas>()->enabled());
  ASSERT_TRUE(pause->getComponent<ButtonAnims>());
  EXPECT_TRUE(pause->getComponent<ButtonAnims>()->_blackTexture);
  EXPECT_EQ(world.find("Panel", true)->getComponent<ElementMover>()->_moveMode, eMOVE_MODE::Left);
  EXPECT_TRUE(world.find("ResumeLabel", true));
}

TEST(UiLayout, ABrokenLayoutNamesItsLineAndFieldAndLeavesNothing) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"{\"canvases\": [{\"name\": \"C\", \"elements\": [\n  {\"name\": \"B\", \"kind\": \"button\", \"sprite\": \"NoSuchSprite\"}]}]}",
       "hud.json:2: canvases[0].elements[0].sprite: is not a sprite of the game, got \"NoSuchSprite\""},
      {"{\"canvases\": [{\"name\": \"C\", \"elements\": [\n  {\"name\": \"B\", \"kind\": \"knob\"}]}]}",
       "hud.json:2: canvases[0].elements[0].kind: must be one of group, image, text, button, slider, canvas, got \"knob\""},
      {"{\"canvases\": [{\"name\": \"C\", \"elements\": [\n  {\"name\": \"S\", \"kind\": \"slider\", \"min\": 1, \"max\": 0}]}]}",
       "hud.json:2: canvases[0].elements[0].max: must be above \"min\""},
      {"{\"canvases\": [{\"name\": \"C\", \"elements\": [\n  {\"name\": \"T\", \"kind\": \"text\", \"colour\": \"#fff\"}]}]}",
       "hud.json:2: canvases[0].elements[0].colour: is not a field of an interface element"},
      {"{\"canvases\": [{\"name\": \"C\", \"elements\": [\n  {\"name\": \"G\", \"kind\": \"group\", \"size\": [1e39, 5]}]}]}",
       "hud.json:2: canvases[0].elements[0].size: must be a list of two numbers [x, y], each within -100000 to 100000, "
       "got [1e+39,5]"},
  };
  for (const auto& c : cases) {
    rh::World world;
    std::string error;
    EXPECT_FALSE(build(world, c.text, error));
    EXPECT_EQ(error, c.message);
    // Destroyed objects leave the world at the end of a frame, so one tick has to pass before the
    // count can show that nothing stayed behind.
    world.tick(0.01f);
    EXPECT_EQ(world.objectCount(), 0u) << c.message;
  }
}

TEST(UiLayout, TheGameHudBuilds) {
  rh::World world;
  std::string error;
  EXPECT_TRUE(UiLayout::build(world, nullptr, UiLayout::path("hud"), {}, error)) << error;
  EXPECT_TRUE(UiLayout::check(UiLayout::path("hud"), error)) << error;
}

// Elements within elements, each a level of the builder's recursion.
std::string nested(int depth) {
  std::string text = "{\"canvases\": [{\"name\": \"C\", \"elements\": [";
  for (int i = 0; i < depth; ++i) text += "\n{\"name\": \"G" + std::to_string(i) + "\", \"kind\": \"group\", \"children\": [";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}]}";
}

TEST(UiLayout, NestingIsCappedWithAMessageAndACheckBuildsNothing) {
  rh::World world;
  std::string error;
  EXPECT_TRUE(build(world, nested(12), error)) << error;
  // Each element adds an object and a list to the four levels around them, so 13 elements make 4 +
  // 26 = 30 levels. That is within the file's own limit of 32, which leaves the refusal to the
  // layout's cap of 12.
  EXPECT_FALSE(build(world, nested(13), error));
  EXPECT_EQ(error.substr(0, 20), "hud.json:14: canvase");
  EXPECT_NE(error.find(": lies 13 elements deep; a layout may nest at most 12"), std::string::npos) << error;
  // Deeper still, the file itself is refused before anything is built.
  EXPECT_FALSE(build(world, nested(5000), error));
  EXPECT_NE(error.find("nested deeper than 32 levels"), std::string::npos) << error;

  auto file = rh::DataFile::parse("hud.json", nested(13), error);
  ASSERT_TRUE(file) << error;
  // The layout built 12 deep above is still in this world, so the count is compared with its
  // earlier value and not with zero.
  const size_t before = world.objectCount();
  EXPECT_FALSE(UiLayout::check(*file, error));
  EXPECT_EQ(world.objectCount(), before);
}

TEST(LevelData, StarThresholdsAndCoinsComeFromTheFirstRecord) {
  rh::World world;
  rh::GameObject& o = world.createObject("LevelData");
  // The thresholds are worked out when the component is created, which waits while the object is
  // inactive; this gives the test time to fill in the records.
  o.setActive(false);
  auto& data = o.addComponent<LevelData>();
  data._levelInfo = {LevelInfo{4, 200, 2, 1000, 3000}, LevelInfo{5, 100, 1, 1, 1}};
  o.setActive(true);  // created now, with its fields set
  // The first record's 1000 and 3000 are taken at 50, 85 and 100 percent: 500, 850 and 1000 for
  // XP, 1500, 2550 and 3000 for coins. The second record's ones would show up at once if it were
  // used.
  EXPECT_EQ(data.mi_XPRequired1, 500);
  EXPECT_EQ(data.mi_XPRequired2, 850);
  EXPECT_EQ(data.mi_XPRequired3, 1000);
  EXPECT_EQ(data.mi_CoinReward1, 1500);
  EXPECT_EQ(data.mi_CoinReward2, 2550);
  EXPECT_EQ(data.mi_CoinReward3, 3000);
}

}  // namespace
