#include "content/level/StationProps.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/assets/MeshBuilders.h"

namespace station_props {

namespace {

void add(rh::MeshData& into, rh::MeshData part, rh::Vec3 at) {
  part.transform(glm::translate(rh::Mat4(1.f), at));
  into.append(part);
}

}  // namespace

rh::MeshData stopBoard() {
  const rh::Color pole{0.3f, 0.32f, 0.35f, 1}, yellow{0.98f, 0.8f, 0.1f, 1}, black{0.08f, 0.08f, 0.1f, 1};
  rh::MeshData m;
  add(m, rh::mesh::box({0.09f, 2.2f, 0.09f}, pole), {0, 1.1f, 0});
  // A yellow board with a black band: the stop mark drivers know.
  add(m, rh::mesh::box({0.9f, 0.9f, 0.06f}, yellow), {0, 2.45f, 0});
  add(m, rh::mesh::box({0.92f, 0.18f, 0.08f}, black), {0, 2.45f, 0});
  add(m, rh::mesh::box({0.3f, 0.08f, 0.3f}, pole), {0, 0.04f, 0});
  return m;
}

rh::MeshData roadBlocker(float width) {
  const rh::Color red{0.86f, 0.14f, 0.12f, 1}, white{0.95f, 0.95f, 0.93f, 1}, post{0.35f, 0.35f, 0.38f, 1};
  rh::MeshData m;
  for (float x : {-width / 2, width / 2}) add(m, rh::mesh::box({0.16f, 1.1f, 0.16f}, post), {x, 0.55f, 0});
  // The beam in red and white stripes, with a lamp box on top of each post.
  const int stripes = 7;
  const float w = width / stripes;
  for (int i = 0; i < stripes; ++i)
    add(m, rh::mesh::box({w, 0.28f, 0.12f}, i % 2 ? white : red), {-width / 2 + w * (static_cast<float>(i) + 0.5f), 1.0f, 0});
  for (float x : {-width / 2, width / 2}) add(m, rh::mesh::box({0.22f, 0.22f, 0.22f}, red), {x, 1.25f, 0});
  return m;
}

}  // namespace station_props
