// Snow and rain around the camera: the tiles cover the box about the eye
// wherever it goes, fall with the weather, and stop with their object; the
// crash burst grows, fades and goes.
#include "presentation/WeatherEffect.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/CrashBurst.h"

namespace {

class WeatherEffectTest : public ::testing::Test {
 protected:
  WeatherEffectTest() {
    rh::GameObject& eye = world.createObject("Main Camera");
    eye.setTag("MainCamera");
    camera = &eye.addComponent<rh::Camera>();
  }
  // Whether the tiles together cover the box of a tile's size about the eye.
  static void expectCovers(const WeatherEffect& effect, rh::Vec3 eye) {
    rh::Vec3 lo(1e9f), hi(-1e9f);
    for (const auto& t : effect.tiles) {
      ASSERT_TRUE(t.get());
      ASSERT_TRUE(t->activeInHierarchy());
      lo = glm::min(lo, t->transform().position());
      hi = glm::max(hi, t->transform().position() + effect.tileSize);
    }
    for (int a = 0; a < 3; ++a) {
      EXPECT_LE(lo[a], eye[a] - effect.tileSize[a] / 2 + 1e-3f) << "axis " << a;
      EXPECT_GE(hi[a], eye[a] + effect.tileSize[a] / 2 - 1e-3f) << "axis " << a;
    }
  }
  rh::World world;
  rh::Camera* camera = nullptr;
};

TEST_F(WeatherEffectTest, TheTilesCoverTheEyeWhereverItGoesAndFallWithTheWeather) {
  for (WeatherEffect::Kind kind : {WeatherEffect::Kind::Snow, WeatherEffect::Kind::Rain}) {
    rh::GameObject& o = world.createObject(kind == WeatherEffect::Kind::Snow ? "Snow" : "Rain_Drop");
    WeatherEffect& effect = WeatherEffect::build(world, o, kind);
    // One mesh for all the tiles, of flakes or drops.
    const auto mesh = effect.tiles[0]->getComponent<rh::MeshRenderer>()->mesh;
    EXPECT_GT(mesh->triangleCount(), 2000u);
    for (const auto& t : effect.tiles) EXPECT_EQ(t->getComponent<rh::MeshRenderer>()->mesh, mesh);
    for (rh::Vec3 eye : {rh::Vec3(0, 3, 0), rh::Vec3(1234.5f, 40, -877), rh::Vec3(-20, -3, 3999)}) {
      camera->transform().setPosition(eye);
      world.tick(0.02f);
      expectCovers(effect, eye);
    }
    // A still eye sees the tiles fall (and drift) at the weather's speed.
    const rh::Vec3 before = effect.tiles[0]->transform().position();
    const float t0 = effect.elapsed;
    world.tick(0.1f);
    const rh::Vec3 moved = effect.tiles[0]->transform().position() - before;
    const rh::Vec3 expected = effect.fall * (effect.elapsed - t0);
    for (int a = 0; a < 3; ++a) {
      // Moved with the fall, or on by a whole tile where it wrapped round.
      const float off = std::fmod(std::abs(moved[a] - expected[a]) + 1e-3f, effect.tileSize[a]);
      EXPECT_LT(off, 2e-3f) << "axis " << a;
    }
    // Hidden, it neither draws nor moves.
    o.setActive(false);
    const float stopped = effect.elapsed;
    world.tick(0.5f);
    EXPECT_EQ(effect.elapsed, stopped);
    EXPECT_FALSE(effect.tiles[0]->activeInHierarchy());
  }
}

TEST_F(WeatherEffectTest, ACrashBurstGrowsFadesAndGoes) {
  rh::GameObject& templ = CrashBurst::buildTemplate(world, nullptr);
  EXPECT_FALSE(templ.activeSelf()) << "a template waits";
  rh::GameObject& burst = world.instantiate(templ, nullptr);
  burst.setActive(true);
  world.tick(0.02f);
  auto* r = burst.getComponent<rh::MeshRenderer>();
  const float small = burst.transform().localScale().x;
  const float opaque = r->material().color.a;
  for (int i = 0; i < 50; ++i) world.tick(0.02f);
  EXPECT_GT(burst.transform().localScale().x, small * 2);
  EXPECT_LT(r->material().color.a, opaque);
  for (int i = 0; i < 100; ++i) world.tick(0.02f);
  EXPECT_FALSE(burst.activeSelf()) << "gone after its time";
  EXPECT_FALSE(templ.activeSelf());
}

}  // namespace
