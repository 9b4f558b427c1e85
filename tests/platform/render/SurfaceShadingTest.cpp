// Surfaces drawn for real (offscreen on Mesa) and read back: the fog of every
// kind at a known distance, for single and batched renderers, static geometry
// and a camera drawing into part of the screen; a batch whose material gains a
// texture; static geometry that lets go of its arrays once on the GPU; many
// moving copies of one mesh in one draw, or one draw a material; a long piece
// partly in view; the sky above and below its dome.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GlTestWindow.h"
#include "platform/assets/Bitmap.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTestMeshes.h"
#include "platform/render/StaticGeometry.h"

using namespace rh;

namespace {

struct Rgb {
  int r, g, b;
};

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

class SurfaceShadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto system = openTestRenderSystem();
    if (!system) GTEST_SKIP() << "no OpenGL 3.3 context here";
    render = &world.addSystem(std::move(system));
    camera = &world.createObject("Camera").addComponent<Camera>();
    camera->clearMode = ClearMode::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    settings = &world.createObject("Settings").addComponent<RenderSettings>();
    settings->fogColor = {0.2f, 0.4f, 0.6f, 1};
  }
  enum class Kind { Single, Batched, Geometry };
  // A white slab `size` across whose near face is `distance` ahead of the camera.
  GameObject& slab(float distance, Kind kind, MaterialPtr material, float size = 40) {
    GameObject& o = world.createObject("slab");
    o.transform().setPosition({0, 0, distance + 0.5f});
    o.transform().setLocalScale({size, size, 1});
    if (kind == Kind::Geometry) {
      o.addComponent<StaticGeometry>(*cube, std::move(material));
    } else {
      auto& r = o.addComponent<MeshRenderer>(cube, std::move(material));
      r.isStatic = kind == Kind::Batched;
    }
    return o;
  }
  static MaterialPtr unlitWhite() {
    auto m = std::make_shared<Material>("white");
    m->shader = ShaderKind::Unlit;
    return m;
  }
  // The pixel at the middle of the camera's part of the screen.
  Rgb middle() {
    world.tick(1.f / 60.f);
    int w = 0, h = 0;
    const std::vector<uint8_t> px = render->readFrame(w, h);
    const Rect r = camera->pixelRect({static_cast<float>(w), static_cast<float>(h)});
    const int x = static_cast<int>(r.x + r.width / 2), y = static_cast<int>(r.y + r.height / 2);
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }

  World world;
  RenderSystem* render = nullptr;
  Camera* camera = nullptr;
  RenderSettings* settings = nullptr;
  std::shared_ptr<const MeshData> cube = test::unitCube();
};

TEST_F(SurfaceShadingTest, FogFollowsTheDistanceInEveryProgram) {
  struct Case {
    const char* name;
    FogMode mode;
    Kind kind;
    Rect viewport;
  } cases[] = {
      {"exponential squared, single", FogMode::ExponentialSquared, Kind::Single, {0, 0, 1, 1}},
      {"exponential squared, batched", FogMode::ExponentialSquared, Kind::Batched, {0, 0, 1, 1}},
      {"exponential, batched", FogMode::Exponential, Kind::Batched, {0, 0, 1, 1}},
      {"linear, single", FogMode::Linear, Kind::Single, {0, 0, 1, 1}},
      {"linear, static geometry", FogMode::Linear, Kind::Geometry, {0, 0, 1, 1}},
      {"batched, camera on the right half", FogMode::ExponentialSquared, Kind::Batched, {0.5f, 0, 0.5f, 1}},
      {"single, camera in the top corner", FogMode::Exponential, Kind::Single, {0.6f, 0.6f, 0.4f, 0.4f}},
      {"static geometry, camera in the top corner", FogMode::Exponential, Kind::Geometry, {0.6f, 0.6f, 0.4f, 0.4f}},
  };
  constexpr float kDistance = 40;
  settings->fog = true;
  settings->fogDensity = 0.02f;
  settings->fogStartDistance = 10;
  settings->fogEndDistance = 90;
  GameObject* r = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (r) world.destroy(*r);
    // Small, so its corners are as far away as its middle: the fog is
    // worked out at the vertices.
    r = &slab(kDistance, c.kind, unlitWhite(), 2);
    settings->fogMode = c.mode;
    camera->viewport = c.viewport;
    const Rgb got = middle();
    const float f = settings->fogFactor(kDistance);
    const Color& fog = settings->fogColor;
    auto expect = [f](float fogChannel) { return static_cast<int>(std::lround((fogChannel + (1 - fogChannel) * f) * 255)); };
    EXPECT_NEAR(got.r, expect(fog.r), 2);
    EXPECT_NEAR(got.g, expect(fog.g), 2);
    EXPECT_NEAR(got.b, expect(fog.b), 2);
  }
}

TEST_F(SurfaceShadingTest, MovingCopiesOfAMeshAreOneDrawAndLookAsIfDrawnOneByOne) {
  GameObject& sun = world.createObject("Sun");
  sun.transform().setEulerAngles({50, 30, 0});
  sun.addComponent<Light>().type = LightType::Directional;
  auto lit = std::make_shared<Material>("lit", Color{0.8f, 0.5f, 0.3f, 1});
  std::vector<MeshRenderer*> copies;
  for (int i = 0; i < 100; ++i) {
    GameObject& o = world.createObject("copy");
    o.transform().setPosition({static_cast<float>(i % 10) * 2.f - 9.f, static_cast<float>(i / 10) * 2.f - 9.f, 30});
    o.transform().setEulerAngles({static_cast<float>(i * 7), static_cast<float>(i * 13), 0});
    o.transform().setLocalScale({1, 1.5f, 0.8f});
    copies.push_back(&o.addComponent<MeshRenderer>(cube, lit));
  }
  auto frame = [&] {
    world.tick(1.f / 60.f);
    int w = 0, h = 0;
    return render->readFrame(w, h);
  };
  auto drawCalls = [&] { return render->stats().drawCalls; };
  const std::vector<uint8_t> together = frame();
  const size_t togetherCalls = drawCalls();
  // The same picture with every copy in a material of its own, one draw each.
  for (MeshRenderer* r : copies) r->sharedMaterial = std::make_shared<Material>(*lit);
  const std::vector<uint8_t> oneByOne = frame();
  EXPECT_EQ(drawCalls(), togetherCalls + 99);
  ASSERT_EQ(together.size(), oneByOne.size());
  int differing = 0;
  for (size_t i = 0; i < together.size(); ++i) differing += std::abs(together[i] - oneByOne[i]) > 2 ? 1 : 0;
  EXPECT_EQ(differing, 0);
  // Moved, they are drawn where they now are: as one by one there.
  for (MeshRenderer* r : copies) r->transform().setPosition(r->transform().position() + Vec3(0.7f, 0.4f, 0));
  const std::vector<uint8_t> movedOneByOne = frame();
  for (MeshRenderer* r : copies) r->sharedMaterial = lit;
  const std::vector<uint8_t> moved = frame();
  EXPECT_EQ(drawCalls(), togetherCalls);
  differing = 0;
  for (size_t i = 0; i < moved.size(); ++i) differing += std::abs(moved[i] - movedOneByOne[i]) > 2 ? 1 : 0;
  EXPECT_EQ(differing, 0);
  EXPECT_NE(moved, together);
  // Two materials on one mesh: two instanced draws, each with its own copies.
  auto blue = std::make_shared<Material>("blue", Color{0.2f, 0.3f, 0.9f, 1});
  for (size_t i = 0; i < copies.size(); i += 2) copies[i]->sharedMaterial = blue;
  const std::vector<uint8_t> twoKinds = frame();
  EXPECT_EQ(drawCalls(), togetherCalls + 1);
  for (MeshRenderer* r : copies) r->sharedMaterial = std::make_shared<Material>(*r->sharedMaterial);
  const std::vector<uint8_t> twoKindsOneByOne = frame();
  differing = 0;
  for (size_t i = 0; i < twoKinds.size(); ++i) differing += std::abs(twoKinds[i] - twoKindsOneByOne[i]) > 2 ? 1 : 0;
  EXPECT_EQ(differing, 0);
}

// The dome stops below the horizon; what it leaves under it, past the land's
// edge, is the colour of its lowest ring, not whatever the frame before drew.
TEST_F(SurfaceShadingTest, TheSkyCoversTheScreenBelowItsDomeInTheColourItEndsIn) {
  camera->backgroundColor = {1, 0, 0, 1};
  middle();
  auto sky = std::make_shared<Material>("sky");
  sky->shader = ShaderKind::Sky;
  settings->skybox = sky;
  settings->fog = false;
  camera->clearMode = ClearMode::Sky;
  struct Case {
    const char* name;
    Vec3 look;
    Vec3 expected;
  } cases[] = {
      {"straight down", {0, -1, 0}, glm::mix(rgb(sky->skyHorizon), rgb(sky->skyGround), std::pow(0.2f, 0.25f))},
      {"straight up", {0, 1, 0}, rgb(sky->skyTop)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera->transform().lookAt(c.look, {0, 0, 1});
    const Rgb got = middle();
    EXPECT_NEAR(got.r, std::lround(c.expected.r * 255), 3);
    EXPECT_NEAR(got.g, std::lround(c.expected.g * 255), 3);
    EXPECT_NEAR(got.b, std::lround(c.expected.b * 255), 3);
  }
}

TEST_F(SurfaceShadingTest, ABatchFollowsItsMaterialWhenItGainsATexture) {
  MaterialPtr material = unlitWhite();
  slab(10, Kind::Batched, material);
  const Rgb before = middle();
  EXPECT_EQ(before.r + before.g + before.b, 3 * 255);
  auto red = std::make_shared<Bitmap>(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) red->setPixel(x, y, {255, 0, 0, 255});
  material->textureImage = red;
  const Rgb after = middle();
  EXPECT_GE(after.r, 250);
  EXPECT_LE(after.g + after.b, 5);
}

TEST_F(SurfaceShadingTest, StaticGeometryLetsGoOfItsArraysOnceOnTheGpuAndStillDraws) {
  GameObject& near = slab(10, Kind::Geometry, unlitWhite());
  auto& drawn = *near.getComponent<StaticGeometry>();
  // Out of sight, and one that keeps its arrays: both go to the GPU on the first frame too.
  GameObject& behind = slab(-30, Kind::Geometry, unlitWhite());
  auto& kept = *slab(-60, Kind::Geometry, unlitWhite()).getComponent<StaticGeometry>();
  kept.keepReadable = true;
  EXPECT_TRUE(drawn.readable());
  EXPECT_EQ(middle().r, 255);
  EXPECT_FALSE(drawn.readable());
  EXPECT_FALSE(behind.getComponent<StaticGeometry>()->readable());
  EXPECT_TRUE(kept.readable());
  EXPECT_EQ(drawn.triangleCount(), 12u);  // the counts and the box stay
  EXPECT_FLOAT_EQ(drawn.worldBounds().max.x, 20.f);

  // Switched off it is not drawn; on again it draws from its GPU copy.
  drawn.setEnabled(false);
  EXPECT_EQ(middle().r, 0);
  drawn.setEnabled(true);
  EXPECT_EQ(middle().r, 255);
  // A new mesh is readable until the next frame takes it.
  drawn.setMesh(*cube);
  EXPECT_TRUE(drawn.readable());
  EXPECT_EQ(middle().r, 255);
  EXPECT_FALSE(drawn.readable());
}

// A piece in view is drawn in its first frame however many out of view wait
// to be taken to the GPU; those follow a few at a time.
TEST_F(SurfaceShadingTest, PiecesInViewDrawInTheirFirstFrameAndTheRestFollow) {
  std::vector<const StaticGeometry*> behind;
  for (int i = 0; i < 2000; ++i)
    behind.push_back(slab(-30.f - static_cast<float>(i % 50), Kind::Geometry, unlitWhite(), 1).getComponent<StaticGeometry>());
  slab(10, Kind::Geometry, unlitWhite());
  EXPECT_EQ(middle().r, 255);
  auto waiting = [&] {
    return std::count_if(behind.begin(), behind.end(), [](const StaticGeometry* g) { return g->readable(); });
  };
  for (int frame = 0; frame < 1000 && waiting() > 0; ++frame) world.tick(1.f / 60.f);
  EXPECT_EQ(waiting(), 0);
}

// A long piece partly in view hands the driver only its runs of triangles in
// view, and draws the same as when all of it is in view.
TEST_F(SurfaceShadingTest, APiecePartlyInViewDrawsOnlyItsTrianglesNearTheView) {
  // Forty cubes in a row across the view, 3 m apart: one piece of 480 triangles.
  MeshData row;
  for (int i = 0; i < 40; ++i)
    row.append(*cube, glm::translate(Mat4(1.f), Vec3(static_cast<float>(i) * 3.f - 58.5f, 0, 0)));
  GameObject& o = world.createObject("row");
  o.transform().setPosition({0, 0, 20});
  o.addComponent<StaticGeometry>(row, unlitWhite());
  auto whiteAt = [&](float x) {
    int w = 0, h = 0;
    const std::vector<uint8_t> px = render->readFrame(w, h);
    const Vec3 at = camera->worldToScreenPoint({x, 0, 19.5f}, {static_cast<float>(w), static_cast<float>(h)});
    if (at.x < 0 || at.y < 0 || at.x >= static_cast<float>(w) || at.y >= static_cast<float>(h)) return false;
    const size_t i = (static_cast<size_t>(at.y) * static_cast<size_t>(w) + static_cast<size_t>(at.x)) * 4;
    return px[i] == 255;
  };
  world.tick(1.f / 60.f);
  const size_t partly = render->stats().triangles;
  EXPECT_LT(partly, 480u / 2);
  // Every cube in view is there, the gaps between them are not.
  for (float x = -10.5f; x <= 10.5f; x += 3.f) {
    EXPECT_TRUE(whiteAt(x)) << x;
    EXPECT_FALSE(whiteAt(x + 1.5f)) << x;
  }
  // Seen whole, from farther away, all of it goes.
  camera->transform().setPosition({0, 0, -120});
  world.tick(1.f / 60.f);
  EXPECT_EQ(render->stats().triangles, 480u);
  for (float x = -58.5f; x <= 58.5f; x += 3.f) EXPECT_TRUE(whiteAt(x)) << x;
}

// Pieces taken to the GPU in one frame share their buffers: each draws its
// own part of them, and each outlives the others.
TEST_F(SurfaceShadingTest, PiecesTakenTogetherDrawTheirOwnPartsAndOutliveEachOther) {
  // A single triangle first (its indices end half way into four bytes), then
  // a piece with too many vertices for 16-bit indices, then a plain one.
  auto triangle = std::make_shared<MeshData>(*cube);
  triangle->indices.resize(3);
  auto large = std::make_shared<MeshData>(*cube);
  large->positions.resize(70000, Vec3(0.f));
  large->normals.resize(70000, Vec3(0, 0, 1));
  large->colors.resize(70000, Color{1, 1, 1, 1});
  large->uvs.resize(70000, Vec2(0.f));
  auto piece = [&](const std::shared_ptr<MeshData>& mesh, float x) -> GameObject& {
    GameObject& o = world.createObject("piece");
    o.transform().setPosition({x, 0, 10.5f});
    o.transform().setLocalScale({3, 3, 1});
    o.addComponent<StaticGeometry>(*mesh, unlitWhite());
    return o;
  };
  piece(triangle, 40);  // out of sight
  GameObject& left = piece(large, -3);
  GameObject& right = piece(std::make_shared<MeshData>(*cube), 3);
  auto whiteAt = [&](float x) {
    int w = 0, h = 0;
    const std::vector<uint8_t> px = render->readFrame(w, h);
    const Vec3 at = camera->worldToScreenPoint({x, 0, 10}, {static_cast<float>(w), static_cast<float>(h)});
    const size_t i = (static_cast<size_t>(at.y) * static_cast<size_t>(w) + static_cast<size_t>(at.x)) * 4;
    return px[i] == 255 && px[i + 1] == 255 && px[i + 2] == 255;
  };
  world.tick(1.f / 60.f);
  EXPECT_TRUE(whiteAt(-3));
  EXPECT_TRUE(whiteAt(3));
  EXPECT_FALSE(whiteAt(0));

  world.destroy(left);
  world.tick(1.f / 60.f);
  world.tick(1.f / 60.f);
  EXPECT_FALSE(whiteAt(-3));
  EXPECT_TRUE(whiteAt(3));
  // One taken later, after the others of its frame have gone.
  piece(std::make_shared<MeshData>(*cube), 0);
  world.destroy(right);
  world.tick(1.f / 60.f);
  world.tick(1.f / 60.f);
  EXPECT_TRUE(whiteAt(0));
  EXPECT_FALSE(whiteAt(3));
}

}  // namespace
