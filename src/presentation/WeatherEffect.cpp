/*
 * Builds one tile of snow or rain and shows it as a 2 x 2 x 2 block that follows the main camera.
 * build settles the fall and tile size, makes the mesh and material and hangs the tiles under the
 * object; after that only positions change. place derives them from the elapsed time and the
 * camera, with no memory of the frame before, so both enabling and late updates can call it.
 */
#include "presentation/WeatherEffect.h"

#include <memory>
#include <random>
#include <string>

#include "platform/assets/MeshData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

using rh::Vec3;

namespace {

// A flat quad through `centre` spanned by `a` and `b` (half sizes).
void quad(rh::MeshData& m, Vec3 centre, Vec3 a, Vec3 b, rh::Color color) {
  // The two spans must be neither zero nor parallel, or there is no normal to take.
  const Vec3 normal = glm::normalize(glm::cross(a, b));
  const uint32_t i0 = m.addVertex(centre - a - b, normal, {0, 0}, color);
  const uint32_t i1 = m.addVertex(centre + a - b, normal, {1, 0}, color);
  const uint32_t i2 = m.addVertex(centre + a + b, normal, {1, 1}, color);
  const uint32_t i3 = m.addVertex(centre - a + b, normal, {0, 1}, color);
  m.addTriangleFacing(i0, i1, i2, normal);
  m.addTriangleFacing(i0, i2, i3, normal);
}

// One tile of weather: flakes as two small crossed squares, seen from every
// side; drops as two crossed streaks leaning with the fall.
std::shared_ptr<const rh::MeshData> tileMesh(WeatherEffect::Kind kind, Vec3 size, Vec3 fall) {
  const bool snow = kind == WeatherEffect::Kind::Snow;
  const int count = snow ? 1600 : 1400;
  std::mt19937 random(snow ? 7u : 11u);
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  rh::MeshData m;
  // Two quads each make 8 vertices and 12 indices, so snow reserves 12800 and 19200.
  m.reserveMore(static_cast<size_t>(count) * 8, static_cast<size_t>(count) * 12);
  const Vec3 down = glm::normalize(fall);
  for (int i = 0; i < count; ++i) {
    // Braces fix the order of the three draws, so a seed keeps giving the same scatter.
    const Vec3 p{unit(random) * size.x, unit(random) * size.y, unit(random) * size.z};
    if (snow) {
      const float r = 0.035f + 0.03f * unit(random);
      const float turn = unit(random) * 3.1416f;
      const Vec3 across{std::cos(turn) * r, 0, std::sin(turn) * r};
      const Vec3 other{-across.z, 0, across.x};
      const Vec3 up{0, r, 0};
      quad(m, p, across, up, {1, 1, 1, 1});
      quad(m, p, other, up + across * 0.3f, {1, 1, 1, 1});
    } else {
      const float length = 0.35f + 0.25f * unit(random);
      // quad takes half sizes, so a drop is 0.7 to 1.2 long in all.
      const Vec3 along = -down * length;
      quad(m, p, {0.012f, 0, 0}, along, {1, 1, 1, 1});
      quad(m, p, {0, 0, 0.012f}, along, {1, 1, 1, 1});
    }
  }
  return std::make_shared<const rh::MeshData>(std::move(m));
}

}  // namespace

WeatherEffect& WeatherEffect::build(rh::World& world, rh::GameObject& object, Kind kind) {
  auto& effect = object.addComponent<WeatherEffect>();
  effect.kind = kind;
  if (kind == Kind::Rain) {
    effect.fall = {0.8f, -9.f, 0.4f};
    effect.tileSize = {30, 18, 30};
  }
  auto material = std::make_shared<rh::Material>(kind == Kind::Snow ? "Snowflake" : "Raindrop");
  material->shader = rh::ShaderKind::Unlit;
  material->doubleSided = true;
  if (kind == Kind::Snow) {
    material->color = {0.97f, 0.98f, 1.f, 1};
    material->emission = {0.1f, 0.1f, 0.12f, 1};
  } else {
    material->color = {0.72f, 0.78f, 0.86f, 0.45f};
    material->transparent = true;
  }
  // Comes after the kind's values are set, since the scatter box and the lean of the streaks are
  // baked into the mesh; a later change to either field would not reshape it.
  const auto mesh = tileMesh(kind, effect.tileSize, effect.fall);
  for (size_t i = 0; i < kTiles; ++i) {
    rh::GameObject& tile = world.createObject("Tile" + std::to_string(i), &object.transform());
    tile.addComponent<rh::MeshRenderer>(mesh, material);
    effect.tiles[i] = &tile;
  }
  return effect;
}

void WeatherEffect::onCloned(const rh::CloneMap& map) {
  for (auto& t : tiles) t = map.map(t);
}

// Places the tiles at once, so they do not wait for the next late update to leave an old spot.
void WeatherEffect::onEnable() { place(); }

void WeatherEffect::onLateUpdate() {
  elapsed += world().time().deltaTime;
  place();
}

void WeatherEffect::place() {
  const rh::Camera* camera = rh::Camera::main();
  if (!camera) return;
  const Vec3 eye = camera->transform().position();
  // How far the weather has moved, within one tile; the tiles are laid on
  // that grid, the two along each axis that cover a tile's size about the eye.
  const Vec3 drift = glm::mod(fall * elapsed, tileSize);
  // On one axis with tile 36, eye 50 and drift 10, floor((50 - 18 - 10) / 36) is 0: the tiles
  // start at 10 and 46 and cover 10 to 82, which leaves at least half a tile on both sides of the
  // eye. glm::mod floors, so a negative fall still gives a drift from 0 up: -13 in a tile of 20 is
  // 7.
  const Vec3 first = glm::floor((eye - tileSize * 0.5f - drift) / tileSize);
  // The tiles share one mesh, so it does not show when a step of the grid hands a cell to another
  // tile.
  size_t i = 0;
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y)
      for (int z = 0; z < 2; ++z)
        if (rh::GameObject* tile = tiles[i++].get())
          tile->transform().setPosition(drift + (first + Vec3(x, y, z)) * tileSize);
}
