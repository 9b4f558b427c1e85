#include "content/level/SceneryMeshes.h"

#include <span>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/assets/Extrusion.h"
#include "platform/assets/MeshBuilders.h"

using rh::Color;
using rh::MeshData;
using rh::Vec2;
using rh::Vec3;
namespace mesh = rh::mesh;

namespace scenery {

Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
Color mix(Color a, Color b, float t) { return Color::lerp(a, b, t); }

void place(MeshData& into, const MeshData& part, Vec3 position, float headingDegrees, Vec3 scale) {
  const rh::Mat4 m = glm::translate(rh::Mat4(1.f), position) * glm::mat4_cast(rh::quatFromEuler({0, headingDegrees, 0})) *
                     glm::scale(rh::Mat4(1.f), scale);
  into.append(part, m);
}

namespace {

// A box standing on y = 0 at `at` (its centre on the ground).
void block(MeshData& m, Vec3 size, Vec3 at, Color c, float heading = 0) {
  place(m, mesh::box(size, c), at + Vec3(0, size.y / 2, 0), heading);
}

// A gable roof along +Z: width across X, length along Z, ridge height above its eaves.
MeshData gableRoof(float width, float length, float rise, float overhang, Color roof, Color gable) {
  MeshData m;
  const float w = width / 2 + overhang, l = length / 2 + overhang;
  // Two sloped planes.
  for (float side : {-1.f, 1.f}) {
    const Vec3 eaveA{side * w, 0, -l}, eaveB{side * w, 0, l}, ridgeA{0, rise, -l}, ridgeB{0, rise, l};
    const Vec3 n = glm::normalize(Vec3(side * rise, w, 0));
    const uint32_t a = m.addVertex(eaveA, n, {0, 0}, roof), b = m.addVertex(eaveB, n, {1, 0}, roof);
    const uint32_t c = m.addVertex(ridgeB, n, {1, 1}, shade(roof, 1.06f)), d = m.addVertex(ridgeA, n, {0, 1}, shade(roof, 1.06f));
    m.addTriangleFacing(a, b, c, n);
    m.addTriangleFacing(a, c, d, n);
    // Underside, seen from below the overhang.
    const uint32_t a2 = m.addVertex(eaveA, -n, {0, 0}, shade(roof, 0.5f)), b2 = m.addVertex(eaveB, -n, {1, 0}, shade(roof, 0.5f));
    const uint32_t c2 = m.addVertex(ridgeB, -n, {1, 1}, shade(roof, 0.5f)), d2 = m.addVertex(ridgeA, -n, {0, 1}, shade(roof, 0.5f));
    m.addTriangleFacing(a2, b2, c2, -n);
    m.addTriangleFacing(a2, c2, d2, -n);
  }
  // Gable triangles over the end walls.
  for (float end : {-1.f, 1.f}) {
    const float z = end * (length / 2);
    const Vec3 n{0, 0, end};
    const uint32_t a = m.addVertex({-width / 2, 0, z}, n, {0, 0}, gable);
    const uint32_t b = m.addVertex({width / 2, 0, z}, n, {1, 0}, gable);
    const uint32_t c = m.addVertex({0, rise * (width / 2) / w, z}, n, {0.5f, 1}, gable);
    m.addTriangleFacing(a, b, c, n);
  }
  return m;
}

void windows(MeshData& m, float width, float depth, float y, float height, int perSide, Color glass, Color frame,
             bool far = false) {
  // Dark panes a hand's breadth proud of the long walls, with light sills;
  // from afar only the pane's outer face, and no sill a tenth of a pixel high.
  // A block of flats has hundreds of windows, so only faces that can be seen
  // are made: none against the wall; a pane's top and underside, a few
  // centimetres deep, never show as much as a pixel from the ground, where its
  // sides do when the wall is seen along its length; a sill's ends neither.
  for (float side : {-1.f, 1.f})
    for (int i = 0; i < perSide; ++i) {
      const float z = -depth / 2 + depth * (static_cast<float>(i) + 0.5f) / static_cast<float>(perSide);
      const unsigned out = side > 0 ? mesh::kBoxRight : mesh::kBoxLeft;
      const unsigned pane = far ? out : out | mesh::kBoxFront | mesh::kBoxBack;
      place(m, mesh::box({0.08f, height, 1.0f}, glass, pane), {side * (width / 2 + 0.03f), y + height / 2, z});
      if (!far)
        place(m, mesh::box({0.16f, 0.1f, 1.2f}, frame, out | mesh::kBoxTop | mesh::kBoxBottom),
              {side * (width / 2 + 0.06f), y - 0.05f, z});
    }
}

}  // namespace

MeshData pine(float height, rh::Noise& v, bool distant, bool far) {
  MeshData m;
  const Color trunk{0.36f, 0.25f, 0.17f, 1};
  const Color green = mix(Color{0.13f, 0.3f, 0.16f, 1}, Color{0.2f, 0.38f, 0.2f, 1}, v.unit());
  if (far) {
    // One four-sided cone over the distant tiers' outline, from the foot of
    // the lower to the tip of the upper; the trunk would be a fifth of a pixel.
    const float h = height * 0.66f;
    MeshData cone = mesh::cone(height * 0.28f, h, 4, false, shade(green, 0.87f));
    for (size_t k = 0; k < cone.positions.size(); ++k)
      if (cone.positions[k].y < 0) cone.colors[k] = shade(cone.colors[k], 0.7f);
    place(m, cone, {0, height * 0.18f + h / 2, 0}, v.range(0, 360));
    return m;
  }
  // A wood holds thousands of these, so every face counts: a three-sided
  // trunk, and only the lowest tier is closed underneath (the others' undersides
  // hide inside the tier below).
  place(m, mesh::cylinder(0.12f * height / 8, height * 0.3f, 3, false, trunk), {0, height * 0.15f, 0});
  // From afar two five-sided tiers, a little taller each, make the same outline.
  const int tiers = distant ? 2 : 3;
  for (int i = 0; i < tiers; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(tiers);
    const float r = height * (0.28f - (distant ? 0.1f : 0.07f) * static_cast<float>(i));
    const float h = height * (distant ? 0.5f : 0.42f);
    const float y = height * (0.18f + (distant ? 0.32f : 0.26f) * t);
    MeshData cone = mesh::cone(r, h, distant ? 5 : 6, i == 0 && !distant, shade(green, 0.8f + 0.15f * t));
    // Darker at the foot of each tier: the shade under the branches.
    for (size_t k = 0; k < cone.positions.size(); ++k)
      if (cone.positions[k].y < 0) cone.colors[k] = shade(cone.colors[k], 0.7f);
    place(m, cone, {0, y + h / 2, 0}, v.range(0, 360));
  }
  return m;
}

MeshData broadleaf(float height, rh::Noise& v, bool autumn, bool distant) {
  MeshData m;
  const Color trunk{0.36f, 0.27f, 0.19f, 1};
  Color leaf = mix(Color{0.22f, 0.36f, 0.14f, 1}, Color{0.34f, 0.45f, 0.18f, 1}, v.unit());
  if (autumn) {
    const Color autumnal[] = {{0.78f, 0.42f, 0.12f, 1}, {0.72f, 0.25f, 0.12f, 1}, {0.8f, 0.62f, 0.18f, 1}, {0.42f, 0.45f, 0.16f, 1}};
    leaf = autumnal[v.nextBits() % 4];
  }
  place(m, mesh::cylinder(0.045f * height, height * 0.45f, 3, false, trunk), {0, height * 0.22f, 0});
  // A full crown and a lower lobe to one side, darker underneath where the light does not reach.
  struct Lobe {
    Vec3 at;
    float r;
    int segments;
  };
  const float a = v.range(0, 6.28f);
  const Lobe lobes[] = {{{0, height * 0.66f, 0}, height * 0.31f, 6},
                        {{std::sin(a) * height * 0.18f, height * 0.5f, std::cos(a) * height * 0.18f}, height * 0.24f, 5}};
  // From afar the crown alone, a little fuller.
  for (const Lobe& l : distant ? std::span(lobes, 1) : std::span(lobes)) {
    const float r = distant ? l.r * 1.12f : l.r;
    MeshData s = mesh::sphere(r, distant ? 5 : l.segments, 3, shade(leaf, v.range(0.88f, 1.06f)));
    for (size_t k = 0; k < s.positions.size(); ++k)
      s.colors[k] = shade(s.colors[k], 0.66f + 0.34f * (0.5f + 0.5f * s.positions[k].y / r));
    place(m, s, l.at, v.range(0, 360), {1, 0.86f, 1});
  }
  return m;
}

MeshData bush(float size, rh::Noise& v, bool far) {
  MeshData m;
  const Color leaf = mix(Color{0.22f, 0.36f, 0.15f, 1}, Color{0.32f, 0.44f, 0.18f, 1}, v.unit());
  MeshData s = far ? mesh::sphere(size * 0.5f, 4, 2, leaf) : mesh::sphere(size * 0.5f, 5, 3, leaf);
  for (size_t k = 0; k < s.positions.size(); ++k)
    if (s.positions[k].y < 0) s.colors[k] = shade(s.colors[k], 0.7f);
  place(m, s, {0, size * 0.3f, 0}, v.range(0, 360), {1.2f, 0.7f, 1});
  return m;
}

MeshData house(const HouseStyle& s, HouseDetail detail) {
  MeshData m;
  const float wallHeight = s.height * static_cast<float>(s.floors);
  const Color glass{0.16f, 0.2f, 0.27f, 1}, frame{0.95f, 0.95f, 0.92f, 1};
  const int perSide = std::max(2, static_cast<int>(s.width / 3.2f));
  // A house stands in the ground: nothing of it faces down into it.
  const unsigned standing = mesh::kBoxAllFaces & ~mesh::kBoxBottom;
  // The long walls carry the windows, a 1.3 m pane of each floor's height per window.
  const unsigned windowed = mesh::kBoxFront | mesh::kBoxBack;
  const float glazed = detail == HouseDetail::Bare ? static_cast<float>(perSide) * 1.3f / (s.width * s.height) : 0.f;
  for (const auto& [faces, colour] : {std::pair(standing & ~windowed, s.walls), std::pair(windowed, mix(s.walls, glass, glazed))}) {
    MeshData walls = mesh::box({s.width, wallHeight, s.depth}, colour, faces);
    for (size_t k = 0; k < walls.positions.size(); ++k)
      if (walls.positions[k].y < 0) walls.colors[k] = shade(walls.colors[k], 0.82f);
    place(m, walls, {0, wallHeight / 2, 0});
  }
  place(m, mesh::box({s.width + 0.3f, 0.5f, s.depth + 0.3f}, shade(s.walls, 0.6f), standing), {0, 0.25f, 0});  // plinth
  const float rise = s.width * 0.42f;
  place(m, gableRoof(s.depth, s.width, rise, 0.45f, s.roof, s.walls), {0, wallHeight, 0}, 90);
  if (detail != HouseDetail::Bare) {
    // Windows along the long walls (made on the sides of X, turned onto Z).
    MeshData panes;
    for (int f = 0; f < s.floors; ++f)
      windows(panes, s.depth, s.width, s.height * static_cast<float>(f) + 1.3f, 1.3f, perSide, glass, frame,
              detail == HouseDetail::Far);
    place(m, panes, {0, 0, 0}, 90);
    // Front door; its back is in the wall, its foot in the plinth.
    place(m, mesh::box({1.1f, 2.1f, 0.1f}, Color{0.38f, 0.22f, 0.14f, 1}, standing & ~mesh::kBoxBack),
          {s.width * 0.2f, 1.05f, s.depth / 2 + 0.04f});
  }
  // The chimney's foot is in the roof.
  place(m, mesh::box({0.7f, 1.8f, 0.7f}, Color{0.45f, 0.3f, 0.26f, 1}, standing),
        {s.width * 0.28f, wallHeight + rise * 0.55f + 0.9f, 0});
  return m;
}

HouseStyle randomHouse(rh::Noise& v) {
  const Color walls[] = {{0.94f, 0.9f, 0.8f, 1}, {0.93f, 0.86f, 0.7f, 1}, {0.86f, 0.88f, 0.86f, 1},
                         {0.8f, 0.62f, 0.5f, 1},  {0.92f, 0.8f, 0.62f, 1}, {0.72f, 0.78f, 0.84f, 1}};
  const Color roofs[] = {{0.6f, 0.24f, 0.18f, 1}, {0.35f, 0.33f, 0.36f, 1}, {0.5f, 0.3f, 0.22f, 1}, {0.26f, 0.3f, 0.38f, 1}};
  HouseStyle s;
  s.walls = walls[v.nextBits() % 6];
  s.roof = roofs[v.nextBits() % 4];
  s.width = v.range(7.5f, 12.f);
  s.depth = v.range(6.5f, 8.5f);
  s.height = v.range(2.8f, 3.2f);
  s.floors = v.unit() < 0.55f ? 2 : 1;
  return s;
}

MeshData barn(rh::Noise& v) {
  HouseStyle s;
  s.walls = mix(Color{0.6f, 0.16f, 0.12f, 1}, Color{0.5f, 0.36f, 0.24f, 1}, v.unit() < 0.6f ? 0.f : 1.f);
  s.roof = Color{0.32f, 0.32f, 0.34f, 1};
  s.width = v.range(14, 20);
  s.depth = v.range(9, 12);
  s.height = 6;
  MeshData m;
  MeshData walls = mesh::box({s.width, s.height, s.depth}, s.walls);
  for (size_t k = 0; k < walls.positions.size(); ++k)
    if (walls.positions[k].y < 0) walls.colors[k] = shade(walls.colors[k], 0.8f);
  place(m, walls, {0, s.height / 2, 0});
  place(m, gableRoof(s.depth, s.width, s.depth * 0.45f, 0.5f, s.roof, s.walls), {0, s.height, 0}, 90);
  // Big doors at both ends with white trim.
  for (float end : {-1.f, 1.f}) {
    place(m, mesh::box({0.1f, 4.2f, 4.f}, shade(s.walls, 0.75f)), {end * (s.width / 2 + 0.05f), 2.1f, 0});
    place(m, mesh::box({0.14f, 0.2f, 4.2f}, Color{0.95f, 0.95f, 0.92f, 1}), {end * (s.width / 2 + 0.07f), 4.2f, 0});
  }
  return m;
}

MeshData silo(rh::Noise& v) {
  MeshData m;
  const float h = v.range(10, 15), r = v.range(2.2f, 3.f);
  const Color metal{0.78f, 0.8f, 0.82f, 1};
  place(m, mesh::cylinder(r, h, 12, true, metal), {0, h / 2, 0});
  MeshData dome = mesh::sphere(r, 12, 6, shade(metal, 1.05f));
  for (size_t k = 0; k < dome.positions.size(); ++k) dome.positions[k].y = std::max(0.f, dome.positions[k].y) * 0.6f;
  place(m, dome, {0, h, 0});
  return m;
}

MeshData church() {
  MeshData m;
  HouseStyle nave;
  nave.walls = {0.9f, 0.88f, 0.82f, 1};
  nave.roof = {0.32f, 0.3f, 0.33f, 1};
  nave.width = 18;
  nave.depth = 9;
  nave.height = 7;
  m.append(house(nave));
  const Color stone{0.86f, 0.84f, 0.78f, 1};
  block(m, {4.5f, 16, 4.5f}, {-nave.width / 2 - 2, 0, 0}, stone);
  place(m, mesh::cone(3.3f, 9, 4, true, nave.roof), {-nave.width / 2 - 2, 16 + 4.5f, 0}, 45);
  place(m, mesh::box({0.2f, 1.6f, 1.6f}, Color{0.2f, 0.22f, 0.3f, 1}), {-nave.width / 2 - 2 - 2.3f, 12, 0});
  return m;
}

MeshData windmill() {
  MeshData m;
  const Color body{0.9f, 0.88f, 0.82f, 1};
  place(m, mesh::cone(3.6f, 14, 10, false, body), {0, 7, 0});
  place(m, mesh::cone(2.2f, 3, 10, true, Color{0.35f, 0.22f, 0.16f, 1}), {0, 12.5f, 0});
  const Color sail{0.88f, 0.84f, 0.76f, 1};
  for (int i = 0; i < 4; ++i) {
    MeshData blade = mesh::box({1.3f, 8.f, 0.12f}, sail);
    for (auto& p : blade.positions) p.y += 4.3f;
    const rh::Mat4 t = glm::translate(rh::Mat4(1.f), Vec3(0, 11.5f, 2.6f)) *
                       glm::mat4_cast(rh::quatFromEuler({0, 0, 90.f * static_cast<float>(i) + 20.f}));
    m.append(blade, t);
  }
  return m;
}

MeshData telegraphPole() {
  MeshData m;
  const Color wood{0.4f, 0.3f, 0.22f, 1};
  place(m, mesh::cylinder(0.13f, 7.5f, 6, true, wood), {0, 3.75f, 0});
  place(m, mesh::box({1.8f, 0.14f, 0.14f}, wood), {0, 7.0f, 0});
  for (float x : {-0.75f, -0.25f, 0.25f, 0.75f})
    place(m, mesh::cylinder(0.05f, 0.16f, 5, true, Color{0.75f, 0.82f, 0.8f, 1}), {x, 7.15f, 0});
  return m;
}

MeshData fencePost() {
  MeshData m;
  const Color wood{0.55f, 0.45f, 0.34f, 1};
  // Posts stand in the ground and rails are seen from the side or above, so
  // neither has an underside (a field holds hundreds of them).
  const unsigned post = mesh::kBoxAllFaces & ~mesh::kBoxBottom;
  const unsigned rail = mesh::kBoxLeft | mesh::kBoxRight | mesh::kBoxTop;
  place(m, mesh::box({0.12f, 1.2f, 0.12f}, wood, post), {0, 0.6f, 0});
  // Two rails towards the next post, three metres on.
  place(m, mesh::box({0.05f, 0.1f, 3.0f}, shade(wood, 1.1f), rail), {0, 0.95f, 1.5f});
  place(m, mesh::box({0.05f, 0.1f, 3.0f}, shade(wood, 1.1f), rail), {0, 0.5f, 1.5f});
  return m;
}

MeshData speedSign(int limit) {
  MeshData m;
  const Color grey{0.6f, 0.62f, 0.64f, 1};
  place(m, mesh::cylinder(0.05f, 2.6f, 6, true, grey), {0, 1.3f, 0});
  // A red ring around a white face; the figure is on the face an approaching driver sees (-Z).
  const rh::Mat4 face = glm::translate(rh::Mat4(1.f), Vec3(0, 2.75f, 0)) * glm::mat4_cast(rh::quatFromEuler({90, 0, 0}));
  m.append(mesh::cylinder(0.42f, 0.05f, 16, true, Color{0.8f, 0.1f, 0.08f, 1}), face);
  m.append(mesh::cylinder(0.32f, 0.07f, 16, true, Color{0.97f, 0.97f, 0.95f, 1}), face);
  // The limit in figures of seven strokes each, as on a lit board.
  static constexpr unsigned kStrokes[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};  // bits a..g
  const std::string figures = std::to_string(std::clamp(limit, 0, 999));
  const float w = figures.size() > 2 ? 0.12f : 0.15f, h = 0.3f, t = 0.045f, gap = figures.size() > 2 ? 0.045f : 0.06f;
  const float span = static_cast<float>(figures.size()) * w + static_cast<float>(figures.size() - 1) * gap;
  const Color ink{0.1f, 0.1f, 0.1f, 1};
  for (size_t i = 0; i < figures.size(); ++i) {
    const unsigned on = kStrokes[figures[i] - '0'];
    const float cx = -span / 2 + w / 2 + static_cast<float>(i) * (w + gap), cy = 2.75f, z = -0.05f;
    auto stroke = [&](int bit, Vec3 size, float x, float y) {
      if (on & (1u << bit)) place(m, mesh::box({size.x, size.y, 0.09f}, ink), {cx + x, cy + y, z});
    };
    stroke(0, {w, t, 0}, 0, h / 2 - t / 2);                 // a, top
    stroke(1, {t, h / 2, 0}, w / 2 - t / 2, h / 4);         // b, top right
    stroke(2, {t, h / 2, 0}, w / 2 - t / 2, -h / 4);        // c, bottom right
    stroke(3, {w, t, 0}, 0, -h / 2 + t / 2);                // d, bottom
    stroke(4, {t, h / 2, 0}, -(w / 2 - t / 2), -h / 4);     // e, bottom left
    stroke(5, {t, h / 2, 0}, -(w / 2 - t / 2), h / 4);      // f, top left
    stroke(6, {w, t, 0}, 0, 0);                             // g, middle
  }
  return m;
}

MeshData signalMast() {
  MeshData m;
  const Color grey{0.35f, 0.37f, 0.4f, 1};
  place(m, mesh::cylinder(0.1f, 4.8f, 8, true, grey), {0, 2.4f, 0});
  place(m, mesh::box({0.6f, 1.6f, 0.3f}, Color{0.12f, 0.12f, 0.13f, 1}), {0, 4.6f, 0});
  place(m, mesh::box({0.9f, 1.9f, 0.05f}, Color{0.15f, 0.15f, 0.16f, 1}), {0, 4.6f, 0.16f});
  return m;
}

MeshData semaphorePost() {
  MeshData m;
  const Color white{0.9f, 0.9f, 0.88f, 1}, dark{0.16f, 0.16f, 0.17f, 1};
  // A tapering white post on a dark foot, a finial on top, a ladder behind.
  place(m, mesh::box({0.5f, 0.6f, 0.5f}, dark), {0, 0.3f, 0});
  for (int i = 0; i < 4; ++i) {
    const float w = 0.3f - 0.03f * static_cast<float>(i);
    place(m, mesh::box({w, 1.6f, w}, white), {0, 0.6f + 0.8f + 1.6f * static_cast<float>(i), 0});
  }
  place(m, mesh::box({0.26f, 0.1f, 0.26f}, dark), {0, 7.05f, 0});
  place(m, mesh::cylinder(0.09f, 0.4f, 8, true, dark), {0, 7.3f, 0});
  for (float x : {-0.2f, 0.2f}) place(m, mesh::box({0.04f, 5.6f, 0.04f}, dark), {x, 3.2f, 0.32f});
  for (float y = 0.8f; y < 6; y += 0.4f) place(m, mesh::box({0.4f, 0.03f, 0.03f}, dark), {0, y, 0.32f});
  // The lamp that shines through the spectacle, and the pivot's bearing.
  place(m, mesh::box({0.26f, 0.34f, 0.26f}, dark), {0, kSemaphorePivot.y - 0.5f, -0.2f});
  place(m, mesh::box({0.12f, 0.12f, 0.1f}, dark), kSemaphorePivot);
  return m;
}

MeshData semaphoreArm() {
  MeshData m;
  const Color red{0.78f, 0.08f, 0.06f, 1}, white{0.95f, 0.95f, 0.93f, 1}, dark{0.14f, 0.14f, 0.15f, 1};
  // The blade, thin across the line of sight, with the white band near its end.
  place(m, mesh::box({0.05f, 0.3f, 1.5f}, red), {0, 0, -1.0f});
  place(m, mesh::box({0.06f, 0.31f, 0.16f}, white), {0, 0, -1.45f});
  // The spectacle behind the pivot: a frame with a red and a green glass.
  place(m, mesh::box({0.04f, 0.08f, 0.6f}, dark), {0, 0, 0.3f});
  place(m, mesh::box({0.05f, 0.26f, 0.26f}, red), {0, -0.18f, 0.22f});
  place(m, mesh::box({0.05f, 0.26f, 0.26f}, Color{0.1f, 0.62f, 0.3f, 1}), {0, -0.18f, 0.5f});
  return m;
}

MeshData crossingSign() {
  MeshData m;
  const Color white{0.96f, 0.96f, 0.94f, 1}, red{0.82f, 0.1f, 0.08f, 1};
  place(m, mesh::cylinder(0.06f, 3.2f, 6, true, Color{0.6f, 0.62f, 0.64f, 1}), {0, 1.6f, 0});
  for (float a : {35.f, -35.f}) {
    const rh::Mat4 t = glm::translate(rh::Mat4(1.f), Vec3(0, 2.9f, 0.08f)) * glm::mat4_cast(rh::quatFromEuler({0, 0, a}));
    m.append(mesh::box({1.5f, 0.24f, 0.04f}, white), t);
    m.append(mesh::box({0.3f, 0.25f, 0.05f}, red), t * glm::translate(rh::Mat4(1.f), Vec3(0.55f, 0, 0)));
    m.append(mesh::box({0.3f, 0.25f, 0.05f}, red), t * glm::translate(rh::Mat4(1.f), Vec3(-0.55f, 0, 0)));
  }
  return m;
}

MeshData barrierPost() {
  MeshData m;
  place(m, mesh::box({0.5f, 1.1f, 0.5f}, Color{0.9f, 0.9f, 0.88f, 1}), {0, 0.55f, 0});
  place(m, mesh::box({0.56f, 0.12f, 0.56f}, Color{0.85f, 0.12f, 0.1f, 1}), {0, 1.06f, 0});
  return m;
}

MeshData barrierArm(float length) {
  MeshData m;
  // Red and white bands from the pivot along +Z, with a counterweight behind.
  const int bands = std::max(2, static_cast<int>(length / 0.8f));
  for (int i = 0; i < bands; ++i) {
    const Color c = i % 2 ? Color{0.95f, 0.95f, 0.93f, 1} : Color{0.85f, 0.12f, 0.1f, 1};
    const float z = 0.3f + length * (static_cast<float>(i) + 0.5f) / static_cast<float>(bands);
    place(m, mesh::box({0.1f, 0.12f, length / static_cast<float>(bands)}, c), {0, 0, z});
  }
  place(m, mesh::box({0.16f, 0.2f, 0.5f}, Color{0.3f, 0.3f, 0.32f, 1}), {0, 0, -0.1f});
  return m;
}

MeshData crowdSign() {
  MeshData m;
  place(m, mesh::cylinder(0.05f, 2.4f, 6, true, Color{0.6f, 0.62f, 0.64f, 1}), {0, 1.2f, 0});
  // A blue board with a walking figure's white outline, roughly.
  place(m, mesh::box({0.7f, 0.7f, 0.04f}, Color{0.12f, 0.36f, 0.72f, 1}), {0, 2.3f, 0.06f});
  place(m, mesh::box({0.12f, 0.12f, 0.02f}, Color{1, 1, 1, 1}), {0, 2.5f, 0.09f});
  place(m, mesh::box({0.1f, 0.26f, 0.02f}, Color{1, 1, 1, 1}), {0, 2.31f, 0.09f});
  for (float x : {-0.08f, 0.08f}) place(m, mesh::box({0.06f, 0.2f, 0.02f}, Color{1, 1, 1, 1}), {x, 2.1f, 0.09f});
  return m;
}

MeshData bufferStop() {
  MeshData m;
  const Color red{0.75f, 0.12f, 0.1f, 1}, steel{0.3f, 0.3f, 0.32f, 1};
  block(m, {2.8f, 0.9f, 0.5f}, {0, 0.2f, 0}, red);
  for (float x : {-0.75f, 0.75f})
    place(m, mesh::cylinder(0.18f, 0.5f, 8, true, steel), {x, 0.75f, -0.45f}, 0, {1, 1, 1});
  block(m, {0.3f, 1.0f, 1.6f}, {-1.1f, -0.2f, 0.8f}, steel);
  block(m, {0.3f, 1.0f, 1.6f}, {1.1f, -0.2f, 0.8f}, steel);
  return m;
}

MeshData hornBoard() {
  MeshData m;
  place(m, mesh::cylinder(0.05f, 2.2f, 6, true, Color{0.6f, 0.62f, 0.64f, 1}), {0, 1.1f, 0});
  place(m, mesh::box({0.7f, 0.7f, 0.05f}, Color{0.98f, 0.98f, 0.96f, 1}), {0, 2.45f, 0});
  place(m, mesh::box({0.35f, 0.42f, 0.06f}, Color{0.08f, 0.08f, 0.08f, 1}), {0, 2.45f, -0.01f});  // a "W" panel
  return m;
}

MeshData lampPost() {
  MeshData m;
  const Color dark{0.2f, 0.22f, 0.24f, 1};
  place(m, mesh::cylinder(0.07f, 4.2f, 6, true, dark), {0, 2.1f, 0});
  place(m, mesh::box({0.9f, 0.08f, 0.08f}, dark), {0.4f, 4.15f, 0});
  return m;
}

MeshData lampHead() {
  MeshData m;
  place(m, mesh::box({0.4f, 0.15f, 0.25f}, Color{1.f, 0.95f, 0.75f, 1}), {0.8f, 4.05f, 0});
  return m;
}

MeshData lampPool(float radius) {
  MeshData m;
  constexpr int kSegments = 16;
  const Vec3 up{0, 1, 0};
  const Vec3 centre{0.8f, 0.03f, 0};
  const uint32_t mid = m.addVertex(centre, up, {0.5f, 0.5f}, Color{1.f, 0.86f, 0.6f, 0.55f});
  for (int i = 0; i < kSegments; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kSegments;
    m.addVertex(centre + Vec3(std::cos(a), 0, std::sin(a)) * radius, up, {0.5f, 0.5f}, Color{1.f, 0.8f, 0.5f, 0});
  }
  for (int i = 0; i < kSegments; ++i)
    m.addTriangleFacing(mid, mid + 1 + static_cast<uint32_t>(i), mid + 1 + static_cast<uint32_t>((i + 1) % kSegments), up);
  return m;
}

MeshData bench() {
  MeshData m;
  const Color wood{0.55f, 0.36f, 0.2f, 1}, iron{0.18f, 0.2f, 0.22f, 1};
  block(m, {1.8f, 0.06f, 0.45f}, {0, 0.44f, 0}, wood);
  block(m, {1.8f, 0.4f, 0.05f}, {0, 0.55f, -0.22f}, wood);
  for (float x : {-0.8f, 0.8f}) block(m, {0.06f, 0.45f, 0.45f}, {x, 0, 0}, iron);
  return m;
}

MeshData stationBuilding(float width) {
  HouseStyle s;
  s.walls = {0.82f, 0.6f, 0.45f, 1};
  s.roof = {0.3f, 0.32f, 0.36f, 1};
  s.width = width;
  s.depth = 7;
  s.height = 3.3f;
  s.floors = 2;
  MeshData m = house(s);
  // A clock and a name board on the platform side.
  place(m, mesh::box({0.1f, 0.9f, width * 0.5f}, Color{0.12f, 0.22f, 0.45f, 1}), {s.depth / 2 + 0.08f, 3.9f, 0}, 0);
  return m;
}

MeshData shelter(float length) {
  MeshData m;
  const Color steel{0.28f, 0.4f, 0.5f, 1}, roof{0.82f, 0.84f, 0.86f, 1};
  const int posts = std::max(2, static_cast<int>(length / 8) + 1);
  for (int i = 0; i < posts; ++i) {
    const float z = -length / 2 + length * static_cast<float>(i) / static_cast<float>(posts - 1);
    place(m, mesh::cylinder(0.1f, 3.4f, 8, true, steel), {0, 1.7f, z});
  }
  // A canopy leaning away from the track.
  const rh::Mat4 t = glm::translate(rh::Mat4(1.f), Vec3(0, 3.5f, 0)) * glm::mat4_cast(rh::quatFromEuler({0, 0, -6}));
  m.append(mesh::box({4.2f, 0.14f, length + 1}, roof), t);
  return m;
}

}  // namespace scenery
