// Which interface item is taken out of the list as a shade over the whole
// screen, and how it shades what lies under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/ScreenShade.h"

using namespace rh;

namespace {

// Checks how a full-screen tint leaves the interface draw list and becomes a colour operation.
// takeFrom() edits the list it is given and returns the shade, which holds how many items lay
// under it and how much of their colour to keep; apply() then tints a colour the way blending
// would.
const Vec2 kScreen{1280, 800};

UiDrawItem plain(Rect r, Color c) {
  UiDrawItem item;
  item.rect = r;
  item.color = c;
  return item;
}

TEST(ScreenShadeTest, OnlyAPlainImageOverTheWholeScreenIsTaken) {
  const Rect whole{0, 0, 1280, 800};
  // This item and the next two each differ from the accepted plain shade in one property, so a
  // refusal can only come from that property.
  UiDrawItem sprite = plain(whole, {0, 0, 0, 0.5f});
  sprite.sprite = "Panel";
  UiDrawItem label = plain(whole, {0, 0, 0, 0.5f});
  label.kind = UiDrawItem::Kind::Text;
  UiDrawItem filling = plain(whole, {0, 0, 0, 0.5f});
  filling.fill = FillDirection::LeftToRight;
  const struct {
    const char* what;
    UiDrawItem item;
    bool taken;
  } cases[] = {
      {"a plain shade", plain(whole, {0, 0, 0, 0.5f}), true},
      {"reaching past the edges", plain({-10, -10, 1300, 820}, {0, 0, 0, 0.5f}), true},
      {"opaque", plain(whole, {0, 0, 0, 1}), true},
      {"short of an edge", plain({0, 0, 1280, 799}, {0, 0, 0, 0.5f}), false},
      {"invisible", plain(whole, {0, 0, 0, 0}), false},
      {"a picture", sprite, false},
      {"a label", label, false},
      {"partly filled", filling, false},
  };
  for (const auto& c : cases) {
    // The small item in front must survive: a taken shade leaves 1 item, a refused one leaves 2.
    std::vector<UiDrawItem> items{plain({10, 10, 50, 50}, {1, 0, 0, 1}), c.item};
    const ScreenShade shade = ScreenShade::takeFrom(items, kScreen);
    EXPECT_EQ(!shade.none(), c.taken) << c.what;
    EXPECT_EQ(items.size(), c.taken ? 1u : 2u) << c.what;
  }
}

TEST(ScreenShadeTest, TheFirstShadeIsTakenAndShadesWhatWasListedBeforeIt) {
  std::vector<UiDrawItem> items{plain({10, 10, 50, 50}, {1, 0, 0, 1}), plain({20, 20, 50, 50}, {0, 1, 0, 1}),
                                plain({0, 0, 1280, 800}, {0.2f, 0.4f, 0.6f, 0.25f}),
                                plain({0, 0, 1280, 800}, {0, 0, 0, 0.5f})};
  const ScreenShade shade = ScreenShade::takeFrom(items, kScreen);
  EXPECT_EQ(shade.itemsUnder, 2u);
  // One minus the shade's alpha: 1 - 0.25.
  EXPECT_FLOAT_EQ(shade.keep, 0.75f);
  const Vec3 c = shade.apply({1, 1, 1});
  // White keeps 0.75 and gains a quarter of the shade's colour: 0.75 + 0.25 * 0.2 = 0.8 for red.
  EXPECT_FLOAT_EQ(c.r, 0.8f);
  EXPECT_FLOAT_EQ(c.g, 0.85f);
  EXPECT_FLOAT_EQ(c.b, 0.9f);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_FLOAT_EQ(items[2].color.a, 0.5f);  // the second stays in the list
}

}  // namespace
