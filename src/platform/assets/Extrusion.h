#pragma once
// A cross-section swept along a path: rails, platforms, roads, tunnels,
// embankments; and copies of a mesh set along a path (sleepers, posts).
#include <vector>

#include "platform/assets/MeshData.h"

namespace rh {

struct ExtrusionProfile {
  // The cross-section, seen looking along the path: x to the path's right, y up.
  // An open profile's surface faces to the left of travel from one point to
  // the next: list a road's top from left to right (it faces up) and a tunnel's
  // arch from right to left over the top (it faces in). A closed profile
  // always faces outwards, whichever way it is listed.
  std::vector<Vec2> points;
  bool closed = false;
  // Round sections (tunnels, pipes) share normals at their points; otherwise
  // every point is a hard edge.
  bool smooth = false;
  // Optional colour of each segment (point i to i + 1): grass on top, earth at the sides.
  std::vector<Color> segmentColors;
};

struct PathPoint {
  Vec3 position;
  Vec3 up = kUp;  // leans the section (banked curves); need not be exactly perpendicular
};

struct PathFrame {
  Vec3 position, forward, right, up;
  // Local-to-world matrix of the frame (columns right, up, forward, position).
  Mat4 matrix() const;
};

float pathLength(const std::vector<PathPoint>& path);
// Position and axes at a distance along the path (clamped to its ends).
PathFrame pathFrameAt(const std::vector<PathPoint>& path, float distance);

struct ExtrusionOptions {
  Color color = {};
  // Texture v advances by 1 every this many metres along the path; u runs 0..1
  // across the profile.
  float metresPerTextureRepeat = 1.f;
  // Close both ends (for convex closed profiles: platforms, beams).
  bool capEnds = false;
};

MeshData extrude(const ExtrusionProfile& profile, const std::vector<PathPoint>& path,
                 const ExtrusionOptions& options = {});
// Copies of `item` every `spacing` metres from `startOffset`, each turned to
// the path's frame there (its +Z along the path, +Y up).
MeshData repeatAlongPath(const MeshData& item, const std::vector<PathPoint>& path, float spacing,
                         float startOffset = 0.f, Color tint = {});

}  // namespace rh
