#pragma once
// Small meshes for the render tests.
#include <memory>

#include "platform/assets/MeshData.h"

namespace rh::test {

// A unit cube centred on the origin, outward faces wound clockwise as seen
// from outside (the renderer's front-face rule).
inline std::shared_ptr<const MeshData> unitCube() {
  auto m = std::make_shared<MeshData>();
  const Vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& normal : n) {
    const Vec3 u = std::abs(normal.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    const Vec3 v = glm::cross(normal, u);
    const auto base = static_cast<uint32_t>(m->positions.size());
    const Vec3 c = normal * 0.5f;
    const Vec3 corners[4] = {c - u * 0.5f - v * 0.5f, c + u * 0.5f - v * 0.5f, c + u * 0.5f + v * 0.5f,
                             c - u * 0.5f + v * 0.5f};
    for (int i = 0; i < 4; ++i) {
      m->positions.push_back(corners[i]);
      m->normals.push_back(normal);
      m->colors.push_back(Color{1, 1, 1, 1});
      m->uvs.push_back({i == 1 || i == 2 ? 1.f : 0.f, i >= 2 ? 1.f : 0.f});
    }
    m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return m;
}

}  // namespace rh::test
