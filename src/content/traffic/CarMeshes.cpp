#include "content/traffic/CarMeshes.h"

#include "content/level/SceneryMeshes.h"
#include "platform/assets/Extrusion.h"
#include "platform/assets/MeshBuilders.h"

using rh::Color;
using rh::MeshData;
using rh::Vec2;
using rh::Vec3;

namespace carmesh {

namespace {

struct Shape {
  float length, width, wheelbase;
  float wheelRadius;
  // The side outline of the lower body and of the glasshouse, (z, y) from the
  // tail round over the top to the nose; each is convex.
  std::vector<Vec2> body, cabin;
};

Shape shapeOf(Body b) {
  switch (b) {
    case Body::Saloon:
      return {4.3f, 1.76f, 2.6f, 0.32f,
              {{-2.15f, 0.3f}, {-2.17f, 0.78f}, {-1.95f, 0.98f}, {1.35f, 0.98f}, {2.12f, 0.76f}, {2.15f, 0.3f}},
              {{-1.75f, 0.96f}, {-1.2f, 1.42f}, {0.25f, 1.44f}, {1.05f, 0.96f}}};
    case Body::Hatchback:
      return {3.8f, 1.7f, 2.4f, 0.3f,
              {{-1.9f, 0.3f}, {-1.92f, 0.95f}, {1.2f, 0.98f}, {1.88f, 0.74f}, {1.9f, 0.3f}},
              {{-1.88f, 0.94f}, {-1.7f, 1.46f}, {0.2f, 1.48f}, {1.0f, 0.96f}}};
    case Body::Van:
      return {4.8f, 1.9f, 3.0f, 0.34f,
              {{-2.4f, 0.32f}, {-2.4f, 1.05f}, {1.9f, 1.05f}, {2.38f, 0.85f}, {2.4f, 0.32f}},
              {{-2.38f, 1.02f}, {-2.36f, 2.05f}, {1.2f, 2.07f}, {1.95f, 1.05f}}};
  }
  return {};
}

// Swept across the car from its left side to its right, ends closed.
MeshData sideSwept(const std::vector<Vec2>& outline, float width, Color color) {
  rh::ExtrusionProfile p;
  p.closed = true;
  p.points = outline;
  rh::ExtrusionOptions o;
  o.color = color;
  o.capEnds = true;
  // Seen along +X the profile's x is the car's -Z: the path's right.
  for (Vec2& q : p.points) q.x = -q.x;
  return rh::extrude(p, {{Vec3(-width / 2, 0, 0)}, {Vec3(width / 2, 0, 0)}}, o);
}

}  // namespace

const std::vector<Color>& paints() {
  static const std::vector<Color> list{
      {0.78f, 0.1f, 0.09f, 1},  {0.12f, 0.3f, 0.66f, 1}, {0.92f, 0.92f, 0.9f, 1}, {0.62f, 0.64f, 0.67f, 1},
      {0.95f, 0.72f, 0.12f, 1}, {0.16f, 0.42f, 0.24f, 1}, {0.1f, 0.1f, 0.11f, 1}};
  return list;
}

float length(Body body) { return shapeOf(body).length; }

MeshData car(Body body, Color paint) {
  const Shape s = shapeOf(body);
  const Color glass{0.16f, 0.2f, 0.26f, 1}, tyre{0.08f, 0.08f, 0.09f, 1}, hub{0.62f, 0.63f, 0.65f, 1};
  const Color lamp{1.f, 0.95f, 0.78f, 1}, tail{0.8f, 0.06f, 0.05f, 1}, trim{0.15f, 0.15f, 0.16f, 1};
  MeshData m = sideSwept(s.body, s.width, paint);
  m.append(sideSwept(s.cabin, s.width * 0.9f, glass));
  // The roof and the pillars in the paint, over the glass.
  const Vec2 a = s.cabin[1], b = s.cabin[2];
  scenery::place(m, rh::mesh::box({s.width * 0.92f, 0.06f, b.x - a.x + 0.1f}, paint), {0, (a.y + b.y) / 2 + 0.02f, (a.x + b.x) / 2});
  for (float x : {-1.f, 1.f}) {
    const float midZ = (s.cabin[0].x + s.cabin[3].x) / 2;
    scenery::place(m, rh::mesh::box({0.04f, a.y - s.cabin[0].y, 0.12f}, paint),
                   {x * s.width * 0.455f, (a.y + s.cabin[0].y) / 2, midZ});
  }
  // Bumpers, lamps and the wheels under their arches.
  const float half = s.length / 2;
  for (float end : {-1.f, 1.f}) {
    scenery::place(m, rh::mesh::box({s.width * 1.01f, 0.16f, 0.12f}, trim), {0, 0.38f, end * (half + 0.02f)});
    for (float x : {-1.f, 1.f})
      scenery::place(m, rh::mesh::box({0.34f, 0.14f, 0.05f}, end > 0 ? lamp : tail),
                     {x * s.width * 0.36f, 0.7f, end * (half + 0.01f)});
  }
  MeshData wheel = rh::mesh::cylinder(s.wheelRadius, 0.24f, 12, true, tyre);
  wheel.append(rh::mesh::cylinder(s.wheelRadius * 0.55f, 0.26f, 8, true, hub));
  wheel.transform(glm::mat4_cast(rh::quatFromEuler({0, 0, 90})));
  for (float z : {-s.wheelbase / 2, s.wheelbase / 2})
    for (float x : {-1.f, 1.f}) scenery::place(m, wheel, {x * (s.width / 2 - 0.1f), s.wheelRadius, z});
  return m;
}

}  // namespace carmesh
