// The scenery's and the HUD's small effects: scrolling textures, the blinking
// lamp, the turntable, objects on paths, the route-progress pointer and baked
// lighting handed to objects placed at run time.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/AnimatedUVs.h"
#include "presentation/CenterBaseRotation.h"
#include "presentation/LightMapScript.h"
#include "presentation/PathHandler.h"
#include "presentation/PointerHandler.h"
#include "presentation/Tiling.h"
#include "presentation/UVMapping.h"
#include "presentation/glowingA.h"

namespace {

constexpr float kDt = 0.02f;

class SceneryEffectsTest : public ::testing::Test {
 protected:
  SceneryEffectsTest() { rh::TweenSystem::install(world); }
  // The small margin absorbs rounding in the float sum: one second gives 50 ticks, not sometimes
  // 51. Checks on speed times time depend on that.
  void run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kDt) world.tick(kDt);
  }
  rh::MeshRenderer& renderer(const char* name, const rh::MaterialPtr& m) {
    return world.createObject(name).addComponent<rh::MeshRenderer>(nullptr, m);
  }
  rh::World world;
};

// Three renderers share one material, so an effect that scrolled the shared one would move all the
// surfaces together. Offsets are speed times time: after one second 0.5 along y for the water and
// 2 along x for the belt, without wrapping at 1.
TEST_F(SceneryEffectsTest, TexturesScrollOnTheRenderersOwnMaterialOnly) {
  auto shared = std::make_shared<rh::Material>("Water");
  auto& water = renderer("Water", shared);
  auto& uv = water.gameObject().addComponent<AnimatedUVs>();
  uv.uvAnimationDirection = {0, 1};
  uv.uvSpeed = 0.5f;
  auto& belt = renderer("Belt", shared);
  auto& perAxis = belt.gameObject().addComponent<UVMapping>();
  perAxis.mb_IsXMovement = true;
  perAxis.mf_XSpeed = 2;
  perAxis.mf_YSpeed = 7;  // its flag is off
  auto& still = renderer("Still", shared);
  auto& off = still.gameObject().addComponent<UVMapping>();
  // Neither axis flag is set, so a speed alone must not scroll anything.
  off.mf_XSpeed = 3;
  run(1);
  EXPECT_NEAR(water.material().textureOffset().y, 0.5f, 1e-3f);
  EXPECT_NEAR(belt.material().textureOffset().x, 2, 1e-3f);
  EXPECT_FLOAT_EQ(belt.material().textureOffset().y, 0);
  EXPECT_EQ(shared->textureOffset(), rh::Vec2(0, 0)) << "the shared material does not scroll";
  EXPECT_EQ(still.sharedMaterial->textureOffset(), rh::Vec2(0, 0));

  // Another second takes the counter from 0.5 to 1 while the texture stays where it was, so hiding
  // a renderer stops only the writing of the offset.
  water.setEnabled(false);
  run(1);
  EXPECT_NEAR(uv.uvOffset.y, 1, 1e-3f) << "keeps counting";
  EXPECT_NEAR(water.material().textureOffset().y, 0.5f, 1e-3f) << "but a hidden renderer is left alone";
}

// The lamp starts on its first colour, green, and is sampled at the end of each half-second
// period. Red above 0.5 means the second colour is showing, so the string spells out two full
// cycles of three periods.
TEST_F(SceneryEffectsTest, LampShowsItsSecondColourTwoPeriodsInThree) {
  rh::GameObject& lamp = world.createObject("Lamp");
  auto& image = lamp.addComponent<rh::Image>();
  auto& blink = lamp.addComponent<glowingA>();
  blink._color1 = {0, 1, 0, 1};
  blink._color2 = {1, 0, 0, 1};
  image.setColor(blink._color1);
  std::string seen;
  for (int period = 0; period < 6; ++period) {
    run(0.5f);
    seen += image.color().r > 0.5f ? 'R' : 'G';
  }
  EXPECT_EQ(seen, "RRGRRG");
}

// The base starts tilted by 10 degrees. One second at 45 degrees per second must raise only the y
// angle and leave the tilt as it was.
TEST_F(SceneryEffectsTest, TurntableTurnsAboutItsOwnVerticalOnly) {
  rh::GameObject& base = world.createObject("Turntable");
  base.transform().setLocalEulerAngles({10, 0, 0});
  base.addComponent<CenterBaseRotation>().f_RotationSpeed = 45;
  run(1);
  const rh::Vec3 e = base.transform().localEulerAngles();
  EXPECT_NEAR(e.x, 10, 1e-2f);
  EXPECT_NEAR(e.y, 45, 1e-2f);
  EXPECT_NEAR(e.z, 0, 1e-2f);
}

// Each case gives what one end-of-path setting must do: whether the object is still moving after
// the first pass, and how often completion is logged. ONCE and REMOVE leave the object on the
// first point, as if there were no movement at all.
TEST_F(SceneryEffectsTest, PathsRunOnceLoopOrOnlyPlaceTheObject) {
  struct Case {
    TWEEN_EVENT event;
    bool movesOn;
    int completions;
  };
  for (const Case c : {Case{TWEEN_EVENT::ON_COMPLETE, false, 1}, Case{TWEEN_EVENT::LOOP, true, 0},
                       Case{TWEEN_EVENT::ONCE, false, 0}, Case{TWEEN_EVENT::REMOVE, false, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.event));
    rh::GameObject& bird = world.createObject("Bird");
    // Starts well away from the path, so finding the object at the origin after one tick proves
    // that it was placed there.
    bird.transform().setPosition({50, 50, 50});
    rh::GameObject& host = world.createObject("Path");
    auto& h = host.addComponent<PathHandler>();
    for (rh::Vec3 p : {rh::Vec3(0, 0, 0), rh::Vec3(10, 0, 0), rh::Vec3(20, 0, 10)}) {
      rh::GameObject& point = world.createObject("Point");
      point.transform().setPosition(p);
      h.path.push_back(&point);
    }
    h.transformObject = &bird;
    h.mSpeed = 1;
    h._tweenEvent = c.event;
    // A fresh capture for each case keeps the completions of earlier paths out of the count.
    rh::LogCapture log;
    world.tick(kDt);
    EXPECT_EQ(bird.transform().position(), rh::Vec3(0, 0, 0)) << "placed on the first point";
    // With mSpeed at 1 a pass takes one second, so 1.5 s is enough to finish a single run and puts
    // a looping object in the middle of its second.
    run(1.5f);
    const rh::Vec3 at = bird.transform().position();
    if (c.event == TWEEN_EVENT::ON_COMPLETE) {
      EXPECT_NEAR(glm::length(at - rh::Vec3(20, 0, 10)), 0, 1e-3f);
    }
    if (c.event == TWEEN_EVENT::ONCE || c.event == TWEEN_EVENT::REMOVE) {
      EXPECT_EQ(at, rh::Vec3(0, 0, 0));
    }
    if (c.movesOn) {
      EXPECT_GT(glm::length(at - rh::Vec3(20, 0, 10)), 1) << "half way round its second pass";
    }
    EXPECT_EQ(log.count("OnPathComplete"), static_cast<size_t>(c.completions));
    world.destroy(bird);
    // The host goes as well as the bird, so a looping path does not run on into the next case.
    world.destroy(host);
  }
}

// The marker's height is its start, plus the fixed offset, plus the share of the route covered
// times pointerToTravel. Only z counts as distance, so the route is 500 - 100 = 400 long even
// though the end lies 43 to the side.
TEST_F(SceneryEffectsTest, ProgressPointerClimbsWithTheTrainAndStopsAtBothEnds) {
  rh::GameObject& engine = world.createObject("Engine");
  engine.transform().setPosition({3, 0, 100});
  rh::GameObject& end = world.createObject("End");
  end.transform().setPosition({-40, 0, 500});
  rh::GameObject& marker = world.createObject("Pointer");
  auto& rect = marker.addComponent<rh::RectTransform>();
  rect.setAnchoredPosition3D({20, -100, 0});
  auto& p = world.createObject("Progress").addComponent<PointerHandler>();
  p.finalPosition = &end;
  p._pointerPlayer = &rect;
  p._player = &engine;
  p.pointerToTravel = 200;
  p._diffPointer = {0, 10, 0};
  EXPECT_EQ(PointerHandler::Instance(world), &p);
  p.UpdateToProcess();
  EXPECT_EQ(rect.anchoredPosition3D(), rh::Vec3(20, -100, 0)) << "nothing before the measurement starts";
  p.StartToProcess();
  EXPECT_FLOAT_EQ(p.totalDistance, 400);
  struct Step {
    float z;
    float y;
  };
  // At z 200 a quarter of the route is done: -100 + 10 + 200 / 4 = -40. At z 400 it is three
  // quarters, giving 60. Past the end, at z 900, the marker stays at the 110 it reached at z 500.
  for (const Step s : {Step{100, -90}, Step{200, -40}, Step{400, 60}, Step{500, 110}, Step{900, 110}}) {
    engine.transform().setPosition({7, 0, s.z});  // sideways does not count
    p.UpdateToProcess();
    EXPECT_NEAR(rect.anchoredPosition3D().y, s.y, 1e-3f) << "at z " << s.z;
    EXPECT_NEAR(rect.anchoredPosition3D().x, 20, 1e-4f);
  }
}

// Records the lighting of the two renderers that carry Tiling, then applies that record with a
// second set of baked maps. The scene's own maps must stay at the front of the list, because
// existing indices point into it.
TEST_F(SceneryEffectsTest, BakedLightingIsAppendedToTheScenesList) {
  auto& settings = world.createObject("Lighting").addComponent<rh::RenderSettings>();
  settings.lightmaps = {"Bake0", "Bake1"};
  auto& a = renderer("Platform", nullptr);
  a.lightmapIndex = 1;
  a.lightmapScaleOffset = {0.5f, 0.5f, 0.25f, 0};
  a.gameObject().addComponent<Tiling>();
  auto& b = renderer("Shelter", nullptr);
  b.lightmapIndex = 0;
  b.gameObject().addComponent<Tiling>();

  rh::GameObject& recorder = world.createObject("Recorder");
  auto& record = recorder.addComponent<LightMapScript>();
  record.DrawGizmos();
  EXPECT_TRUE(record.J_renderer.empty()) << "only asked for with FillData";
  record.FillData = true;
  record.DrawGizmos();
  ASSERT_EQ(record.J_renderer.size(), 2u);
  // The request clears itself once served, so the next draw does not record again.
  EXPECT_FALSE(record.FillData);

  rh::GameObject& pattern = world.createObject("Pattern");
  // Kept inactive while its fields are filled in, since activation is what applies the record.
  pattern.setActive(false);
  auto& apply = pattern.addComponent<LightMapScript>();
  apply.J_renderer = record.J_renderer;
  apply.J_Lightmap = {"PatternBake0", "PatternBake1"};
  pattern.setActive(true);
  EXPECT_EQ(settings.lightmaps, (std::vector<std::string>{"Bake0", "Bake1", "PatternBake0", "PatternBake1"}));
  // The scene already had two maps, so recorded indices shift by 2: 1 becomes 3 and 0 becomes 2.
  // The scale and offset within the map are carried over unchanged.
  EXPECT_EQ(a.lightmapIndex, 3);
  EXPECT_EQ(a.lightmapScaleOffset, rh::Vec4(0.5f, 0.5f, 0.25f, 0));
  EXPECT_EQ(b.lightmapIndex, 2);

  rh::GameObject& empty = world.createObject("Empty");
  empty.setActive(false);
  // It has a map but no recorded renderers, so nothing would use the map and it must not be
  // appended.
  empty.addComponent<LightMapScript>().J_Lightmap = {"Unused"};
  empty.setActive(true);
  EXPECT_EQ(settings.lightmaps.size(), 4u) << "an empty record leaves the lighting alone";
}

}  // namespace
