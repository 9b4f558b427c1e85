// The debug overlay draws the trigger volumes, the track and the paths, and
// G shows and hides it.
#include "presentation/GizmoOverlay.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/assets/MeshData.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RailTrack.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/PathHandler.h"
#include "presentation/PointHandler.h"

namespace {

// The scene holds one of each thing the overlay draws, plus a solid box that it must skip. The
// overlay is installed hidden, so the first press of G shows it and the second hides it.
TEST(GizmoOverlayTest, DrawsTriggersTrackAndPathsAndTogglesOnItsKey) {
  rh::World world;
  world.addSystem(std::make_unique<rh::PhysicsSystem>());
  rh::Input& input = rh::InputSystem::install(world);
  rh::GameObject& volume = world.createObject("SpeedLimit");
  volume.addComponent<rh::BoxCollider>().setTrigger(true);
  world.createObject("Wall").addComponent<rh::BoxCollider>();  // solid: not drawn
  auto& track = world.createObject("Track").addComponent<rh::RailTrack>();
  track.addStraight({}, 40);
  auto& path = world.createObject("Balloon").addComponent<PathHandler>();
  rh::GameObject& point = world.createObject("P0");
  point.addComponent<PointHandler>();
  path.path = {&point};

  GizmoOverlay& overlay = GizmoOverlay::install(world, false);
  // Installing again returns the overlay already in the world, so a repeated call cannot stack a
  // second set of lines.
  EXPECT_EQ(&GizmoOverlay::install(world, false), &overlay) << "one overlay";
  // The count is the trigger box, the single straight of the track, the path and its one point.
  // Drawing the wall too would make it 5.
  EXPECT_EQ(overlay.rebuild(), 4u) << "one trigger, one piece, one path, one point";
  rh::GameObject* lines = world.find("GizmoLines", true);
  ASSERT_TRUE(lines);
  const auto* renderer = lines->getComponent<rh::MeshRenderer>();
  ASSERT_TRUE(renderer && renderer->mesh);
  EXPECT_GT(renderer->mesh->triangleCount(), 24u);
  EXPECT_TRUE(renderer->mesh->isValid());

  input.feedKey("G", true);
  world.tick(0.02f);
  EXPECT_TRUE(overlay.shown);
  EXPECT_TRUE(lines->activeInHierarchy());
  // The key has to come up and a tick has to pass before it is pressed again, otherwise the second
  // press would not be a new one and the overlay would stay shown.
  input.feedKey("G", false);
  world.tick(0.02f);
  input.feedKey("G", true);
  world.tick(0.02f);
  EXPECT_FALSE(overlay.shown);
  EXPECT_FALSE(lines->activeInHierarchy());
}

}  // namespace
