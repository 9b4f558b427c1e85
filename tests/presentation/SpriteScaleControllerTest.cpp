// A flat picture stretched over an orthographic camera's view.
#include <gtest/gtest.h>

#include <memory>

#include "platform/assets/MeshBuilders.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/SpriteScaleController.h"

namespace {

using Stretch = SpriteScaleController::Stretch;

struct StretchCase {
  Stretch direction;
  rh::Vec2 offset;
  rh::Vec3 scale;  // afterwards, from (3, 5, 7)
};

// A 1920 x 1080 screen and a camera 4 units high each way: the view is 8 high
// and 8 x 16 / 9 wide; the picture is 2 x 1 at scale 1.
TEST(SpriteScaleController, CoversItsShareOfTheViewOnceAtTheEndOfTheFirstFrame) {
  constexpr float kWide = 8.f * 1920 / 1080 / 2;
  const StretchCase cases[] = {
      {Stretch::Both, {0, 0}, {kWide, 8, 7}},
      {Stretch::Horizontal, {0, 0}, {kWide, 5, 7}},
      {Stretch::Vertical, {0, 0}, {3, 8, 7}},
      {Stretch::SpriteObject, {0, 0}, {kWide, kWide, 7}},
      {Stretch::Both, {0.5f, -1}, {kWide + 0.5f, 7, 7}},
  };
  for (const StretchCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    rh::World world;
    rh::Input& input = rh::InputSystem::install(world);
    input.setScreenSize(1920, 1080);
    auto& camera = world.createObject("Camera").addComponent<rh::Camera>();
    camera.projection = rh::Projection::Orthographic;
    camera.orthographicSize = 4;
    rh::GameObject& picture = world.createObject("Backdrop");
    picture.transform().setLocalScale({3, 5, 7});
    picture.addComponent<rh::MeshRenderer>(std::make_shared<const rh::MeshData>(rh::mesh::box({2, 1, 0.1f})),
                                           std::make_shared<rh::Material>("Backdrop"));
    auto& stretch = picture.addComponent<SpriteScaleController>();
    stretch._mCamera = &camera;
    stretch.stretchDirection = c.direction;
    stretch.offset = c.offset;

    world.tick(1.f / 60);
    const rh::Vec3 s = picture.transform().localScale();
    EXPECT_NEAR(s.x, c.scale.x, 1e-4f);
    EXPECT_NEAR(s.y, c.scale.y, 1e-4f);
    EXPECT_NEAR(s.z, c.scale.z, 1e-4f);

    // Measured once: a new screen shape later changes nothing.
    input.setScreenSize(1024, 768);
    world.tick(1.f / 60);
    EXPECT_EQ(picture.transform().localScale(), s);
  }
}

}  // namespace
