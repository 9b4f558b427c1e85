// The pop-up animator: its movers come in from their side to where the scene
// put them and go back out, with the backdrop, also while the game is frozen.
#include "presentation/ButtonAnims.h"

#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ElementMover.h"

namespace {

// Each test starts with one mover hanging under the pop-up: it rests at (100, 50, 0), enters from
// 500 to the left and carries an image of alpha 0.8. The backdrop's image begins disabled, so
// seeing it enabled later is the animator's doing.
class ButtonAnimsTest : public ::testing::Test {
 protected:
  ButtonAnimsTest() {
    rh::TweenSystem::install(world);
    rh::GameObject& popUp = world.createObject("PausePopUp");
    anims = &popUp.addComponent<ButtonAnims>();
    rh::GameObject& backdrop = world.createObject("Backdrop", &popUp.transform());
    backdrop.addComponent<rh::Image>().setEnabled(false);
    anims->blackScreen = true;
    anims->_blackTexture = &backdrop;
    rh::GameObject& panel = world.createObject("Panel", &popUp.transform());
    panel.addComponent<rh::RectTransform>();
    panel.transform().setLocalPosition({100, 50, 0});
    panel.setActive(false);  // hidden children are collected too
    mover = &panel.addComponent<ElementMover>();
    mover->_moveMode = eMOVE_MODE::Left;
    mover->distance = 500;
    mover->fade = true;
    panel.addComponent<rh::Image>().setColor({1, 1, 1, 0.8f});
    // The first tick runs while the panel is still inactive, so the mover has to be collected from
    // a hidden child. Activating the panel before this tick would leave that case untested.
    world.tick(0.02f);
    panel.setActive(true);
  }
  // Steps the world until at least the given time has passed. Rounding in the float sum may add
  // one more tick, which does no harm as the checks look at settled values.
  void run(float seconds) {
    for (float t = 0; t < seconds; t += 0.02f) world.tick(0.02f);
  }
  rh::Vec3 panelAt() const { return mover->transform().localPosition(); }
  float alpha() const { return mover->gameObject().getComponent<rh::Image>()->color().a; }
  bool backdropShown() const { return anims->_blackTexture->getComponent<rh::Image>()->enabled(); }

  rh::World world;
  ButtonAnims* anims = nullptr;
  ElementMover* mover = nullptr;
};

TEST_F(ButtonAnimsTest, ShowComesInFromTheSideAndReverseGoesBackOutEvenWhileFrozen) {
  ASSERT_EQ(anims->_buttons.size(), 1u);
  // Time is frozen before the first call, so the moves and fades below can finish only if they
  // ignore the time scale.
  world.setTimeScale(0);
  anims->CallAllAnims();
  EXPECT_TRUE(backdropShown());
  EXPECT_EQ(panelAt(), rh::Vec3(-400, 50, 0)) << "starts 500 to the left";
  EXPECT_FLOAT_EQ(alpha(), 0);
  run(0.6f);
  EXPECT_NEAR(glm::length(panelAt() - rh::Vec3(100, 50, 0)), 0, 1e-3f);
  // The fade ends at the alpha the scene gave the image, 0.8, not at full opacity.
  EXPECT_NEAR(alpha(), 0.8f, 1e-4f);

  anims->ReverseAll();
  EXPECT_FALSE(backdropShown());
  run(0.6f);
  EXPECT_NEAR(glm::length(panelAt() - rh::Vec3(-400, 50, 0)), 0, 1e-3f);
  EXPECT_NEAR(alpha(), 0, 1e-4f);

  // The panel now sits at x -400. Taking that as the new rest position would bring it back to -400
  // instead of 100.
  anims->CallAllAnims();
  run(0.6f);
  EXPECT_NEAR(glm::length(panelAt() - rh::Vec3(100, 50, 0)), 0, 1e-3f) << "the rest position is kept";
}

TEST_F(ButtonAnimsTest, WithoutABackdropTheImageIsLeftAlone) {
  anims->blackScreen = false;
  anims->CallAllAnims();
  EXPECT_FALSE(backdropShown());
}

}  // namespace
