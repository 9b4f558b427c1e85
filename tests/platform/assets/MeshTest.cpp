#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/assets/Extrusion.h"
#include "platform/assets/MeshBuilders.h"

namespace rh {
namespace {

constexpr float kPi = 3.14159265358979f;

// Volume by the divergence theorem: positive only when every face winds outwards.
float signedVolume(const MeshData& m) {
  double v = 0;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

// Every triangle's winding agrees with its vertex normals, which are unit length.
void expectConsistentFaces(const MeshData& m) {
  ASSERT_TRUE(m.isValid());
  for (const Vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.f, 1e-4f);
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    const Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    ASSERT_GT(glm::length(face), 0.f) << "degenerate triangle " << t / 3;
    ASSERT_GT(glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]), 0.f) << "triangle " << t / 3;
  }
}

TEST(MeshBuilders, SolidsAreClosedOutwardFacingAndTheRightSize) {
  struct Case {
    const char* name;
    MeshData mesh;
    size_t vertices, triangles;
    Vec3 min, max;
    float volume, tolerance;
  };
  const Case cases[] = {
      {"box", mesh::box({2, 4, 6}), 24, 12, {-1, -2, -3}, {1, 2, 3}, 48.f, 1e-4f},
      {"cylinder", mesh::cylinder(1, 2, 32), 2 * 33 + 2 * 33, 32 * 4, {-1, -1, -1}, {1, 1, 1}, 2 * kPi, 0.01f},
      {"cone", mesh::cone(1, 3, 32), 33 + 32 + 33, 32 * 2, {-1, -1.5f, -1}, {1, 1.5f, 1}, kPi, 0.01f},
      {"sphere", mesh::sphere(2, 32, 16), 33 * 17, 32 * 16 * 2 - 2 * 32, {-2, -2, -2}, {2, 2, 2},
       4.f / 3.f * kPi * 8.f, 0.02f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectConsistentFaces(c.mesh);
    EXPECT_EQ(c.mesh.vertexCount(), c.vertices);
    EXPECT_EQ(c.mesh.triangleCount(), c.triangles);
    const MeshData::Bounds b = c.mesh.bounds();
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(b.min[k], c.min[k], 1e-4f);
      EXPECT_NEAR(b.max[k], c.max[k], 1e-4f);
    }
    EXPECT_NEAR(signedVolume(c.mesh), c.volume, c.volume * c.tolerance);
  }
}

TEST(MeshBuilders, PlaneIsAnUpwardGrid) {
  const MeshData p = mesh::plane(10, 4, 5, 2);
  expectConsistentFaces(p);
  EXPECT_EQ(p.vertexCount(), 6u * 3u);
  EXPECT_EQ(p.triangleCount(), 5u * 2u * 2u);
  for (const Vec3& n : p.normals) EXPECT_EQ(n, kUp);
  EXPECT_EQ(p.bounds().min, Vec3(-5, 0, -2));
  EXPECT_EQ(p.bounds().max, Vec3(5, 0, 2));
  EXPECT_EQ(p.uvs.front(), Vec2(0, 0));
  EXPECT_EQ(p.uvs.back(), Vec2(1, 1));
}

TEST(MeshData, AppendMovesTurnsAndTintsAndKeepsMirroredCopiesOutwardFacing) {
  const MeshData unit = mesh::box({1, 1, 1}, Color(1, 0.5f, 1, 1));
  MeshData batch;
  const Mat4 moved = glm::rotate(glm::translate(Mat4(1), Vec3(10, 0, 0)), kPi / 2, kUp);
  batch.append(unit, moved, Color(0.5f, 1, 1, 1));
  batch.append(unit, glm::scale(Mat4(1), Vec3(-2, 1, 1)));  // mirrored
  ASSERT_TRUE(batch.isValid());
  EXPECT_EQ(batch.vertexCount(), 48u);
  EXPECT_NEAR(signedVolume(batch), 1.f + 2.f, 1e-4f);
  expectConsistentFaces(batch);
  // The first copy: centred at x = 10, its +X face now facing -Z, colour multiplied.
  EXPECT_NEAR(batch.positions[0].x, 10.f, 0.51f);
  EXPECT_NEAR(batch.normals[0].z, -1.f, 1e-5f);
  EXPECT_EQ(batch.colors[0], VertexColor(Color(0.5f, 0.5f, 1, 1)));
  EXPECT_EQ(batch.colors[24], VertexColor(Color(1, 0.5f, 1, 1)));
}

std::vector<PathPoint> quarterCircle(float radius, int steps) {
  std::vector<PathPoint> path;
  for (int i = 0; i <= steps; ++i) {
    const float a = kPi / 2 * static_cast<float>(i) / static_cast<float>(steps);
    // From the origin heading +Z, turning right (towards +X) around (radius, 0, 0).
    path.push_back({{radius - radius * std::cos(a), 0, radius * std::sin(a)}});
  }
  return path;
}

TEST(Extrusion, ABeamAlongACurveKeepsItsSectionAndVolume) {
  // A 2 m wide, 1 m high beam, listed anticlockwise: the extrusion still faces out.
  ExtrusionProfile beam;
  beam.points = {{-1, 0}, {1, 0}, {1, 1}, {-1, 1}};
  beam.closed = true;
  ExtrusionOptions opt;
  opt.capEnds = true;
  const std::vector<PathPoint> path = quarterCircle(10, 24);
  const MeshData m = extrude(beam, path, opt);
  expectConsistentFaces(m);
  EXPECT_EQ(m.triangleCount(), 4u * 24u * 2u + 2u * 2u);
  // Pappus: section area times the length its centre travels.
  EXPECT_NEAR(signedVolume(m), 2.f * (kPi / 2 * 10.f), 0.01f * 31.4f);
  // The mitred sections keep the width: every vertex stays 9 to 11 m from the bend's centre.
  for (const Vec3& p : m.positions) {
    const float r = glm::length(Vec2(p.x - 10.f, p.z));
    EXPECT_GT(r, 9.f - 0.02f);
    EXPECT_LT(r, 11.f + 0.02f);
    EXPECT_GE(p.y, -1e-5f);
    EXPECT_LE(p.y, 1.f + 1e-5f);
  }
}

TEST(Extrusion, OpenProfilesFaceLeftOfTravelAndFollowTheBankingAndTexture) {
  // A 4 m road listed left to right faces up; on a banked path it leans with the up vectors.
  ExtrusionProfile road;
  road.points = {{-2, 0}, {2, 0}};
  ExtrusionOptions opt;
  opt.metresPerTextureRepeat = 5.f;
  std::vector<PathPoint> straight = {{{0, 0, 0}}, {{0, 0, 10}}, {{0, 0, 20}}};
  const MeshData flat = extrude(road, straight, opt);
  expectConsistentFaces(flat);
  for (const Vec3& n : flat.normals) EXPECT_NEAR(n.y, 1.f, 1e-5f);
  EXPECT_NEAR(flat.uvs.back().y, 4.f, 1e-5f);  // 20 m at 5 m a repeat
  EXPECT_EQ(flat.uvs[0].x, 0.f);
  EXPECT_EQ(flat.uvs[1].x, 1.f);

  // Round a square corner the road keeps its width: the corner's section is mitred.
  const MeshData corner = extrude(road, {{{0, 0, 0}}, {{0, 0, 10}}, {{10, 0, 10}}});
  EXPECT_NEAR(glm::length(corner.positions[2] - Vec3(-2, 0, 12)), 0.f, 1e-4f);
  EXPECT_NEAR(glm::length(corner.positions[3] - Vec3(2, 0, 8)), 0.f, 1e-4f);

  const Vec3 banked = glm::normalize(Vec3(-0.5f, 1, 0));
  for (PathPoint& p : straight) p.up = banked;
  const MeshData leaning = extrude(road, straight, opt);
  for (const Vec3& n : leaning.normals) EXPECT_NEAR(glm::dot(n, banked), 1.f, 1e-4f);

  // A tunnel arch listed right to left over the top faces inwards.
  ExtrusionProfile arch;
  arch.smooth = true;
  for (int i = 0; i <= 12; ++i) {
    const float a = kPi * static_cast<float>(i) / 12.f;
    arch.points.push_back({4 * std::cos(a), 4 * std::sin(a)});
  }
  const MeshData tunnel = extrude(arch, {{{0, 0, 0}}, {{0, 0, 10}}});
  expectConsistentFaces(tunnel);
  for (size_t i = 0; i < tunnel.vertexCount(); ++i) {
    const Vec3 fromAxis(tunnel.positions[i].x, tunnel.positions[i].y, 0);
    EXPECT_LT(glm::dot(tunnel.normals[i], glm::normalize(fromAxis)), -0.99f);
  }
}

TEST(Extrusion, RepeatPlacesCopiesAlongThePathTurnedToIt) {
  const std::vector<PathPoint> path = quarterCircle(10, 48);
  const float length = pathLength(path);
  EXPECT_NEAR(length, kPi / 2 * 10.f, 0.01f);
  const MeshData sleeper = mesh::box({2.4f, 0.2f, 0.3f});
  const MeshData sleepers = repeatAlongPath(sleeper, path, 0.75f);
  const size_t copies = static_cast<size_t>(std::floor(length / 0.75f)) + 1;
  ASSERT_EQ(sleepers.vertexCount(), copies * sleeper.vertexCount());
  expectConsistentFaces(sleepers);
  for (size_t k = 0; k < copies; ++k) {
    // Each copy's centre sits on the curve and its long axis points at the bend's centre.
    Vec3 centre(0);
    for (size_t i = 0; i < 24; ++i) centre += sleepers.positions[k * 24 + i];
    centre /= 24.f;
    EXPECT_NEAR(glm::length(Vec2(centre.x - 10.f, centre.z)), 10.f, 0.01f);
    const Vec3 across = sleepers.positions[k * 24 + 0] - sleepers.positions[k * 24 + 8];  // +X face to -X face
    EXPECT_GT(std::fabs(glm::dot(glm::normalize(Vec3(across.x, 0, across.z)),
                                 glm::normalize(Vec3(centre.x - 10.f, 0, centre.z)))),
              0.99f);
  }
}

}  // namespace
}  // namespace rh
