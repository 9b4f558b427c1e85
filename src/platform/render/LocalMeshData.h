#pragma once
// Stand-in for the assets module's mesh until it lands.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace rh {

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Color> colors;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;
};

}  // namespace rh
