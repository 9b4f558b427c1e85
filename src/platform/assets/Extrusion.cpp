/*
 * Sweeps a 2D profile along a path of points to make a mesh, and places copies of a mesh at even
 * distances along such a path. For a sweep, each path point first gets a section frame, and each
 * profile segment then becomes a strip of quads running through those frames. Repeated items
 * instead take a plain frame at a distance, found by walking the path's segments. Both kinds of
 * frame get their right and up axes from the same helper.
 */
#include "platform/assets/Extrusion.h"

#include <algorithm>
#include <cmath>

namespace rh {

namespace {

Vec3 safeNormalize(Vec3 v, Vec3 fallback) {
  const float len = glm::length(v);
  return len > 1e-6f ? v / len : fallback;
}

// Right and up axes for a forward direction and an up hint.
void axesFor(Vec3 forward, Vec3 upHint, Vec3& right, Vec3& up) {
  right = glm::cross(upHint, forward);
  // A hint that is zero or parallel to forward gives no cross product, so kUp stands in; if
  // forward runs along kUp too, kRight does.
  if (glm::length(right) < 1e-5f) right = glm::cross(kUp, forward);
  if (glm::length(right) < 1e-5f) right = kRight;
  right = glm::normalize(right);
  up = glm::normalize(glm::cross(forward, right));
}

// Frames at every path point. At bends the section sits in the plane that
// halves the bend and is stretched across it (a mitre), so the swept shape
// keeps its width through the curve.
struct SectionFrame {
  Vec3 position, forward, right, up, bend;
  float stretch;
};

std::vector<SectionFrame> sectionFrames(const std::vector<PathPoint>& path) {
  std::vector<SectionFrame> frames;
  const size_t n = path.size();
  for (size_t i = 0; i < n; ++i) {
    const Vec3 in = i > 0 ? safeNormalize(path[i].position - path[i - 1].position, kForward) : Vec3(0);
    const Vec3 out = i + 1 < n ? safeNormalize(path[i + 1].position - path[i].position, kForward) : Vec3(0);
    // At either end one direction is zero, so the frame follows the only segment there. If the
    // path doubles straight back, the sum cancels and the incoming direction is used.
    const Vec3 forward = safeNormalize(in + out, i > 0 ? in : out);
    SectionFrame f{path[i].position, forward, {}, {}, Vec3(0), 1.f};
    axesFor(forward, path[i].up, f.right, f.up);
    if (i > 0 && i + 1 < n) {
      const float c = glm::dot(forward, in);
      // c is the cosine of half the bend: a 90 degree turn gives 0.707 and a stretch of 1.414. The
      // floor of 0.35 holds the stretch to about 2.86, so sharp turns don't grow long spikes.
      f.stretch = 1.f / std::max(c, 0.35f);
      // The difference of two unit directions is perpendicular to their sum, so this axis lies in
      // the section plane. On a straight run it is zero and the stretch has no effect.
      f.bend = safeNormalize(out - in, Vec3(0));
    }
    frames.push_back(f);
  }
  return frames;
}

Vec3 place(const SectionFrame& f, Vec2 p) {
  Vec3 offset = f.right * p.x + f.up * p.y;
  // Lengthens only the part of the offset that lies along the bend: 2 units there at a stretch of
  // 1.414 become 2.83, while the part across it is unchanged.
  offset += f.bend * (glm::dot(offset, f.bend) * (f.stretch - 1.f));
  return f.position + offset;
}

}  // namespace

Mat4 PathFrame::matrix() const {
  Mat4 m(1.f);
  // glm matrices are indexed by column, so an item's +X, +Y and +Z map to right, up and forward.
  m[0] = Vec4(right, 0.f);
  m[1] = Vec4(up, 0.f);
  m[2] = Vec4(forward, 0.f);
  m[3] = Vec4(position, 1.f);
  return m;
}

float pathLength(const std::vector<PathPoint>& path) {
  float len = 0.f;
  for (size_t i = 1; i < path.size(); ++i) len += glm::length(path[i].position - path[i - 1].position);
  return len;
}

PathFrame pathFrameAt(const std::vector<PathPoint>& path, float distance) {
  PathFrame f{Vec3(0), kForward, kRight, kUp};
  if (path.empty()) return f;
  if (path.size() == 1) {
    f.position = path[0].position;
    return f;
  }
  size_t seg = 0;
  float along = std::max(distance, 0.f);
  // Stops at the last segment at the latest, so seg + 1 stays a valid index. With segments of 3
  // and 4, a distance of 5 leaves 2 along the second, and t is 0.5; distances past the end clamp
  // to the last point.
  for (; seg + 2 < path.size(); ++seg) {
    const float len = glm::length(path[seg + 1].position - path[seg].position);
    if (along <= len) break;
    along -= len;
  }
  const Vec3 a = path[seg].position, b = path[seg + 1].position;
  const float len = glm::length(b - a);
  const float t = len > 0 ? std::clamp(along / len, 0.f, 1.f) : 0.f;
  f.position = a + (b - a) * t;
  f.forward = safeNormalize(b - a, kForward);
  axesFor(f.forward, glm::mix(path[seg].up, path[seg + 1].up, t), f.right, f.up);
  return f;
}

MeshData extrude(const ExtrusionProfile& profile, const std::vector<PathPoint>& path, const ExtrusionOptions& opt) {
  MeshData m;
  const size_t np = profile.points.size();
  if (np < 2 || path.size() < 2) return m;
  const std::vector<SectionFrame> frames = sectionFrames(path);
  const size_t segments = profile.closed ? np : np - 1;

  // A closed profile listed counter-clockwise would face inwards: turn its normals.
  float area = 0.f;
  // Sums twice the signed area. The unit square (0,0), (1,0), (1,1), (0,1) gives +2, so its
  // normals flip and the bottom edge's (0,1) becomes (0,-1), outwards.
  for (size_t j = 0; j < np; ++j) {
    const Vec2 a = profile.points[j], b = profile.points[(j + 1) % np];
    area += a.x * b.y - b.x * a.y;
  }
  const float flip = (profile.closed && area > 0.f) ? -1.f : 1.f;

  // 2D normal of each segment: left of travel, or outwards for closed profiles.
  std::vector<Vec2> segNormal(segments);
  // Running length around the profile, one entry more than there are segments, so a closed
  // profile's last edge ends at its full length instead of wrapping to 0.
  std::vector<float> across(np + 1, 0.f);
  for (size_t j = 0; j < segments; ++j) {
    const Vec2 d = profile.points[(j + 1) % np] - profile.points[j];
    const float len = glm::length(d);
    segNormal[j] = len > 0 ? flip * Vec2(-d.y, d.x) / len : Vec2(0, 1);
    across[j + 1] = across[j] + len;
  }
  const float profileLength = std::max(across[segments], 1e-6f);
  std::vector<float> along(path.size(), 0.f);
  for (size_t i = 1; i < path.size(); ++i) along[i] = along[i - 1] + glm::length(path[i].position - path[i - 1].position);
  const float vScale = 1.f / std::max(opt.metresPerTextureRepeat, 1e-6f);

  auto colorOf = [&](size_t j) { return j < profile.segmentColors.size() ? profile.segmentColors[j] : opt.color; };
  auto vertexNormal2d = [&](size_t j, size_t pointIndex) {
    if (!profile.smooth) return segNormal[j];
    // Average with the neighbouring segment sharing this point.
    const bool atStart = pointIndex == j;
    const bool hasNeighbour = profile.closed || (atStart ? j > 0 : j + 1 < segments);
    if (!hasNeighbour) return segNormal[j];
    const size_t other = atStart ? (j + segments - 1) % segments : (j + 1) % segments;
    const Vec3 n = safeNormalize(Vec3(segNormal[j] + segNormal[other], 0.f), Vec3(segNormal[j], 0.f));
    return Vec2(n.x, n.y);
  };

  for (size_t j = 0; j < segments; ++j) {
    const size_t p0 = j, p1 = (j + 1) % np;
    const Vec2 n0 = vertexNormal2d(j, p0), n1 = vertexNormal2d(j, j + 1);
    // Each segment has its own vertices, two per frame, even where points coincide; this lets
    // neighbours differ in colour, normal and texture coordinate.
    const uint32_t first = static_cast<uint32_t>(m.vertexCount());
    for (size_t i = 0; i < frames.size(); ++i) {
      const SectionFrame& f = frames[i];
      const float v = along[i] * vScale;
      m.addVertex(place(f, profile.points[p0]), glm::normalize(f.right * n0.x + f.up * n0.y),
                  {across[j] / profileLength, v}, colorOf(j));
      m.addVertex(place(f, profile.points[p1]), glm::normalize(f.right * n1.x + f.up * n1.y),
                  {across[j + 1] / profileLength, v}, colorOf(j));
    }
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
      // The quad between frames i and i + 1: with first = 0 and i = 1 the corners are 2, 3, 5 and
      // 4.
      const uint32_t a = first + 2 * static_cast<uint32_t>(i), b = a + 1, c = a + 3, d = a + 2;
      // The summed normals tell which side is the front, so the winding does not depend on the
      // profile's order.
      const Vec3 facing = m.normals[a] + m.normals[b] + m.normals[c] + m.normals[d];
      m.addTriangleFacing(a, b, c, facing);
      m.addTriangleFacing(a, c, d, facing);
    }
  }

  if (opt.capEnds && profile.closed && np >= 3) {
    for (int end = 0; end < 2; ++end) {
      const SectionFrame& f = end == 0 ? frames.front() : frames.back();
      const Vec3 facing = end == 0 ? -f.forward : f.forward;
      // Caps repeat the outline's points because they need flat normals along the path, not the
      // side walls' normals.
      const uint32_t first = static_cast<uint32_t>(m.vertexCount());
      for (size_t j = 0; j < np; ++j) {
        const Vec2 p = profile.points[j];
        m.addVertex(place(f, p), facing, {p.x, p.y}, colorOf(0));
      }
      // A fan from point 0, np - 2 triangles; it fits outlines whose every point can be seen from
      // the first, such as convex ones.
      for (size_t j = 1; j + 1 < np; ++j)
        m.addTriangleFacing(first, first + static_cast<uint32_t>(j), first + static_cast<uint32_t>(j + 1), facing);
    }
  }
  return m;
}

MeshData repeatAlongPath(const MeshData& item, const std::vector<PathPoint>& path, float spacing, float startOffset,
                         Color tint) {
  MeshData m;
  const float total = pathLength(path);
  // The loop below could not advance to its end with a spacing of zero or less.
  if (spacing <= 0.f || path.size() < 2) return m;
  // The small tolerance keeps an item at the very end despite rounding: a length of 10 at spacing
  // 2.5 gives five items, at 0, 2.5, 5, 7.5 and 10.
  for (float d = std::max(startOffset, 0.f); d <= total + 1e-4f; d += spacing)
    m.append(item, pathFrameAt(path, d).matrix(), tint);
  return m;
}

}  // namespace rh
