/*
 * Builds a scene from code: the meshes are generated, the grass and sign textures are computed
 * pixel by pixel, and three small components animate the result. The interface is built last and
 * then bound to the scroller and the lamp switcher, which must exist by that point. Static objects
 * can be batched; the flag is off for the crate, the sign and the bulb, because their transform or
 * material changes while the scene runs. Trees share meshes and materials instead of making their
 * own.
 */
#include "demo/RenderDemo.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "demo/RenderDemoUi.h"
#include "platform/assets/Bitmap.h"
#include "platform/assets/Extrusion.h"
#include "platform/assets/MeshBuilders.h"
#include "platform/assets/MeshData.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace rh {
namespace {

// Moves the texture of its renderer's material at a steady speed.
class TextureScroller final : public Component {
  RH_COMPONENT(TextureScroller)
 public:
  static void registerMethods(Methods<TextureScroller>& m) { m.add("SetSpeed", &TextureScroller::SetSpeed); }
  Vec2 direction{1, 0};
  float speed = 0.5f;
  // Receives the slider's value; 0 stops the texture where it is.
  void SetSpeed(float s) { speed = s; }
  void onLateUpdate() override {
    offset_ += direction * world().time().deltaTime * speed;
    // An offset of 1.02 becomes 0.02 and one of -0.02 becomes 0.98; on a repeating texture a whole
    // step shows the same picture.
    offset_ -= glm::floor(offset_);  // stays small, so the texture never loses precision
    // The offset above moves on even when there is no active renderer, so a sign that is shown
    // again continues where it would have been.
    if (auto* r = getComponent<MeshRenderer>(); r && r->isActiveAndEnabled())
      r->material().setTextureOffset(Material::kMainTex, offset_);
  }

 private:
  Vec2 offset_{0, 0};
};

// Turns its object about the vertical axis.
class Spinner final : public Component {
  RH_COMPONENT(Spinner)
 public:
  float degreesPerSecond = 40;
  // Scaling by the frame time makes the speed independent of the frame rate: 40 degrees per second
  // is a full turn in 9 s. World space keeps the axis vertical even if the object is tilted.
  void onUpdate() override { transform().rotate({0, degreesPerSecond * world().time().deltaTime, 0}, Space::World); }
};

// A street lamp: its light and its glowing bulb go on and off together, by
// themselves every few seconds or when the button is pressed.
class LampSwitcher final : public Component {
  RH_COMPONENT(LampSwitcher)
 public:
  static void registerMethods(Methods<LampSwitcher>& m) {
    m.add("Toggle", &LampSwitcher::Toggle);
    m.add("OnLampButton", &LampSwitcher::OnLampButton);
  }
  // Each of the three references is tested before use, so the switcher also works with some of
  // them unset.
  Ref<Light> lamp;
  Ref<MeshRenderer> bulb;
  Ref<Image> dial;  // fills up until the next switch
  // Seconds between switches. It also divides the dial's fill, so it must stay above zero.
  float period = 2.f;

  void onStart() override {
    apply(true);
    invoke("Toggle", period);
  }
  // Each call schedules the next one, so a single call is pending at any time and the lamp keeps
  // switching.
  void Toggle() {
    apply(!on_);
    invoke("Toggle", period);
  }
  void OnLampButton(const std::string&) {
    // The pending call is dropped first; otherwise the press would start a second chain of toggles
    // beside the first. The new state then lasts a full period.
    cancelInvoke("Toggle");
    apply(!on_);
    invoke("Toggle", period);
  }
  void onUpdate() override {
    // With a period of 2 s, the dial stands at 0.25 half a second after a switch; the limit of 1
    // holds it full if the next switch comes a little late. The subtraction is done in double and
    // just the small difference is narrowed, which keeps it exact in a long run.
    if (Image* d = dial.get()) d->fillAmount = std::min(1.f, static_cast<float>(world().time().time - since_) / period);
  }

 private:
  // The one place where the lamp changes state, so light, glow, dial and log cannot disagree.
  // Resetting since_ is what empties the dial.
  void apply(bool on) {
    on_ = on;
    since_ = world().time().time;
    if (Light* l = lamp.get()) l->setEnabled(on);
    if (MeshRenderer* b = bulb.get()) b->material().emission = on ? Color{1.f, 0.82f, 0.45f, 1} : Color{0, 0, 0, 1};
    Log::info(on ? "render demo lamp on" : "render demo lamp off");
  }
  bool on_ = true;
  double since_ = 0;
};

// Moves the mesh into shared, read-only storage, so several renderers can use it without a copy.
std::shared_ptr<const MeshData> share(MeshData m) { return std::make_shared<const MeshData>(std::move(m)); }

// Yellow and black chevrons pointing right, with a dark rim: a sign whose
// stripes visibly travel when the texture scrolls.
std::shared_ptr<const Bitmap> chevronTexture() {
  auto img = std::make_shared<Bitmap>(128, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x) {
      // The distance from the middle row shifts the stripes to the left: yellow covers x 0 to 15
      // on row 32 but x 22 to 37 on row 22, so the tips point right. The width of 128 holds
      // exactly four stripe periods of 32, which lets the left and right edges join when the
      // texture repeats.
      const int d = (x + std::abs(y - 32)) % 32;
      const bool yellow = d < 16;
      const bool rim = y < 4 || y >= 60;
      const Rgba8 c = rim ? Rgba8{30, 30, 34, 255} : yellow ? Rgba8{250, 196, 30, 255} : Rgba8{34, 32, 36, 255};
      img->setPixel(x, y, c);
    }
  return img;
}

// Soft mottled grass, tiled many times over the ground.
std::shared_ptr<const Bitmap> grassTexture() {
  auto img = std::make_shared<Bitmap>(64, 64);
  // A fixed seed gives the same grass on every run.
  uint32_t seed = 12345;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      seed = seed * 1664525u + 1013904223u;
      // Takes the top eight bits, since the low bits of such a generator repeat after a short
      // cycle, and brings them to 0..27. The unsigned multiplication above may wrap; the generator
      // relies on it.
      const int n = static_cast<int>((seed >> 24) % 28);
      // Over 64 pixels the sine makes three full waves and the cosine two, so the pattern meets
      // itself at the tile's edges.
      const int wave = static_cast<int>(10 * std::sin(x * 0.2945f) * std::cos(y * 0.1963f));
      // A green value such as 230 + 27 + 8 = 265 would wrap round to 9 in eight bits and show as a
      // dark speck, hence the clamp.
      const auto ch = [&](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
      img->setPixel(x, y, {ch(210 + n + wave), ch(230 + n + wave), ch(200 + n), 255});
    }
  return img;
}

MaterialPtr lit(const std::string& name, Color color) { return std::make_shared<Material>(name, color); }

// Returns the renderer, so the caller can add components to its object or keep a reference to it,
// as is done for the crate, the sign and the bulb.
MeshRenderer& place(World& w, const std::string& name, std::shared_ptr<const MeshData> mesh, MaterialPtr material,
                    Vec3 position, bool isStatic, int layer = 0) {
  GameObject& o = w.createObject(name);
  o.transform().setPosition(position);
  o.setLayer(layer);
  auto& r = o.addComponent<MeshRenderer>(std::move(mesh), std::move(material));
  r.isStatic = isStatic;
  return r;
}

void buildScene(World& w) {
  // Late afternoon: a warm low sun ahead and to the right, hazy distance.
  GameObject& env = w.createObject("RenderSettings");
  auto& settings = env.addComponent<RenderSettings>();
  settings.ambientLight = {0.42f, 0.45f, 0.52f, 1};
  settings.fog = true;
  settings.fogMode = FogMode::ExponentialSquared;
  settings.fogDensity = 0.011f;
  settings.fogColor = {0.74f, 0.80f, 0.86f, 1};
  auto sky = std::make_shared<Material>("Sky");
  sky->shader = ShaderKind::Sky;
  sky->skyTop = {0.22f, 0.42f, 0.78f, 1};
  sky->skyHorizon = {0.80f, 0.85f, 0.90f, 1};
  sky->skyGround = {0.55f, 0.58f, 0.55f, 1};
  settings.skybox = sky;

  GameObject& sunObject = w.createObject("Sun");
  sunObject.transform().setEulerAngles({14, 200, 0});
  auto& sun = sunObject.addComponent<Light>();
  sun.type = LightType::Directional;
  sun.color = {1.f, 0.93f, 0.80f, 1};
  sun.intensity = 1.05f;
  settings.sun = &sun;

  GameObject& camObject = w.createObject("Main Camera");
  camObject.setTag("MainCamera");
  camObject.transform().setPosition({0, 3.2f, -9});
  camObject.transform().lookAt(Vec3{0, 1.4f, 10});
  auto& cam = camObject.addComponent<Camera>();
  cam.fieldOfView = 55;
  cam.farClip = 600;
  // The index must match the layer given to the trunks and crowns below; otherwise this distance
  // would not apply to them.
  cam.layerCullDistances[9] = 160;  // the far trees go before the fog has hidden them all

  // Ground, ballast and rails: static, so they merge into a few batches.
  auto grass = lit("Grass", {0.40f, 0.58f, 0.28f, 1});
  grass->textureImage = grassTexture();
  grass->setTextureScale(Material::kMainTex, {60, 60});
  place(w, "Ground", share(mesh::plane(600, 600, 8, 8)), grass, {0, 0, 150}, true);

  std::vector<PathPoint> line;
  // Seventeen points, 25 apart, run straight from z = -20, behind the camera at -9, to z = 380.
  // Ballast, rails and sleepers all follow this one path.
  for (int i = 0; i <= 16; ++i) line.push_back({{0, 0, -20.f + 25.f * static_cast<float>(i)}});
  ExtrusionProfile ballast;
  // A bank 4.4 wide at the foot and 3 at the top. The foot lies at 0.02 so that it does not share
  // a height with the ground at 0.
  ballast.points = {{-2.2f, 0.02f}, {-1.5f, 0.32f}, {1.5f, 0.32f}, {2.2f, 0.02f}};
  place(w, "Ballast", share(extrude(ballast, line, {{0.52f, 0.49f, 0.46f, 1}})), lit("Ballast", {1, 1, 1, 1}),
        {0, 0, 0}, true);
  ExtrusionProfile rail;
  rail.points = {{-0.04f, 0}, {-0.04f, 0.12f}, {0.04f, 0.12f}, {0.04f, 0}};
  rail.closed = true;
  auto steel = lit("Steel", {0.62f, 0.63f, 0.66f, 1});
  // The path runs along x = 0, so each rail gets its sideways place from its object's position.
  // The rails start at 0.34, slightly sunk into the sleepers, whose tops reach 0.36, so no gap
  // shows.
  for (float x : {-0.75f, 0.75f}) place(w, "Rail", share(extrude(rail, line, {})), steel, {x, 0.34f, 0}, true);
  // The repeated boxes form a single mesh, so all the sleepers need just one object.
  auto sleepers = repeatAlongPath(mesh::box({2.6f, 0.12f, 0.26f}), line, 0.65f, 0.3f);
  place(w, "Sleepers", share(std::move(sleepers)), lit("Sleeper", {0.36f, 0.27f, 0.2f, 1}), {0, 0.3f, 0}, true);

  // Rows of trees on layer 9, fading into the fog down the line.
  auto trunk = share(mesh::cylinder(0.22f, 2.f, 8));
  auto crown = share(mesh::cone(1.6f, 4.2f, 10));
  auto bark = lit("Bark", {0.38f, 0.27f, 0.18f, 1});
  auto leaves = lit("Leaves", {0.20f, 0.42f, 0.20f, 1});
  for (int i = 0; i < 40; ++i) {
    for (float side : {-1.f, 1.f}) {
      // The trees stand 9 apart, and the right row is shifted by 4 so that no two face each other:
      // the first pair stands at z = 4 and z = 8.
      const float z = 4.f + 9.f * static_cast<float>(i) + (side > 0 ? 4.f : 0.f);
      // The remainder runs through 0, 2, 4, 1, 3, which varies the distance from the line between
      // 7 and 11 without random numbers.
      const float x = side * (7.f + static_cast<float>((i * 7) % 5));
      place(w, "Trunk", trunk, bark, {x, 1.f, z}, true, 9);
      place(w, "Crown", crown, leaves, {x, 4.f, z}, true, 9);
    }
  }

  // Lit objects in the foreground that move, so they are drawn one by one.
  place(w, "Ball", share(mesh::sphere(1.f, 24, 16)), lit("Red", {0.85f, 0.16f, 0.12f, 1}), {-3.4f, 1.f, 4}, false);
  auto& box = place(w, "Crate", share(mesh::box({1.6f, 1.6f, 1.6f})), lit("Blue", {0.2f, 0.42f, 0.85f, 1}),
                    {3.6f, 0.8f, 6}, false);
  box.gameObject().addComponent<Spinner>();

  // A sign with travelling chevrons, facing the camera.
  auto chevrons = lit("Chevrons", {1, 1, 1, 1});
  chevrons->textureImage = chevronTexture();
  chevrons->setTextureScale(Material::kMainTex, {3, 1});
  auto& sign = place(w, "Sign", share(mesh::box({6.f, 1.5f, 0.15f})), chevrons, {-5.5f, 3.4f, 13}, false);
  auto& scroller = sign.gameObject().addComponent<TextureScroller>();
  auto post = share(mesh::box({0.18f, 2.7f, 0.18f}));
  for (float x : {-8.f, -3.f}) place(w, "SignPost", post, steel, {x, 1.35f, 13.2f}, true);

  // A street lamp beside the line with a warm light of its own.
  auto lampGrey = lit("LampPost", {0.25f, 0.26f, 0.28f, 1});
  place(w, "LampPost", share(mesh::cylinder(0.1f, 4.f, 10)), lampGrey, {2.4f, 2.f, 9}, true);
  place(w, "LampArm", share(mesh::box({0.9f, 0.12f, 0.12f})), lampGrey, {2.0f, 4.f, 9}, true);
  // The bulb has a material of its own, because the switcher changes its emission.
  auto& bulb = place(w, "LampBulb", share(mesh::sphere(0.22f, 12, 8)), lit("Bulb", {0.9f, 0.88f, 0.8f, 1}),
                     {1.6f, 3.8f, 9}, false);
  GameObject& lampLight = w.createObject("LampLight");
  lampLight.transform().setPosition({1.6f, 3.6f, 9});
  auto& light = lampLight.addComponent<Light>();
  light.type = LightType::Point;
  light.color = {1.f, 0.78f, 0.45f, 1};
  light.intensity = 5.f;
  light.range = 9.f;
  auto& switcher = w.createObject("Lamp").addComponent<LampSwitcher>();
  switcher.lamp = &light;
  switcher.bulb = &bulb;

  const RenderDemoUi ui = buildRenderDemoUi(w);
  // The slider starts at 0.5 without notifying, and the scroller's own default speed is also 0.5.
  // Change both together, or the sign's speed will differ from the slider until it is first moved.
  ui.speed.listenValueChanged(scroller, RH_METHOD(TextureScroller, SetSpeed));
  ui.lamp.listen(PointerEventType::Click, switcher, RH_METHOD(LampSwitcher, OnLampButton));
  switcher.dial = &ui.dial;
}

}  // namespace

void registerRenderDemo(World& world) {
  world.registerScene("RenderDemo", [](SceneBuild& b) { buildScene(b.world); });
}

}  // namespace rh
