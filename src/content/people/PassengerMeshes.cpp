/*
 * Turns a seed into a look, and a look into a figure of boxes and tapered boxes, each bound to a
 * single bone. random() draws the look, rig() sizes a skeleton from it, and build() reads the
 * joints off that skeleton. The rig given to build() has to come from the same look, because parts
 * are placed at its joints but sized from the look's height. Nothing is kept between calls apart
 * from constant colour tables.
 */
#include "content/people/PassengerMeshes.h"

#include <algorithm>
#include <array>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/assets/MeshBuilders.h"

using rh::Bone;
using rh::Color;
using rh::MeshData;
using rh::Vec3;

namespace {

// A small deterministic generator: a level's crowd must not change between loads.
struct Dice {
  // Zero would stay zero through the three shifts, so the state has to be something else.
  uint32_t s;
  // Each draw moves the state on, so the order of calls decides every later value.
  uint32_t next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  // Steps of 0.0001 from 0 up to 0.9999; 1 is not reached.
  float unit() { return static_cast<float>(next() % 10000) / 10000.f; }
  template <class T, size_t N>
  const T& pick(const std::array<T, N>& a) {
    return a[next() % N];
  }
};

// A box between two heights, its footprint narrowing from `bottom` to `top`
// (width, depth), centred on x and z, with flat faces.
MeshData taper(Vec3 centre, float y0, float y1, rh::Vec2 bottom, rh::Vec2 top, Color color) {
  // The unit box is centred on the origin, so the sign of y tells top from bottom. A corner at x =
  // 0.5 with a width of 0.3 lands 0.15 from the centre.
  MeshData m = rh::mesh::box({1, 1, 1}, color);
  for (Vec3& p : m.positions) {
    const bool up = p.y > 0;
    const rh::Vec2 size = up ? top : bottom;
    // Heights come from y0 and y1 alone; centre.y is ignored.
    p = {centre.x + p.x * size.x, up ? y1 : y0, centre.z + p.z * size.y};
  }
  // Faces lean with the taper: their normals are worked out again.
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    // All three corners get the triangle's normal, so flat shading relies on faces that share no
    // vertices.
    const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    Vec3 n = glm::cross(b - a, c - a);
    // A face tapered to nothing has no direction, and normalising it would divide by zero; it
    // keeps the box's normal.
    if (glm::length(n) < 1e-8f) continue;
    n = glm::normalize(n);
    // Keep the box's own outward side.
    const Vec3 old = m.normals[m.indices[i]];
    if (glm::dot(n, old) < 0) n = -n;
    for (int k = 0; k < 3; ++k) m.normals[m.indices[i + static_cast<size_t>(k)]] = n;
  }
  return m;
}

MeshData block(Vec3 centre, Vec3 size, Color color) {
  MeshData m = rh::mesh::box(size, color);
  m.transform(glm::translate(rh::Mat4(1.f), centre));
  return m;
}

// Capped at 1 for factors that brighten; alpha is left as it was.
Color shade(Color c, float f) { return {std::min(1.f, c.r * f), std::min(1.f, c.g * f), std::min(1.f, c.b * f), c.a}; }

}  // namespace

// The sequence of draws is part of the result: adding, removing or reordering one, or resizing a
// table, changes the looks that existing seeds give.
PassengerMeshes::Look PassengerMeshes::random(uint32_t seed) {
  // The odd multiplier wraps around in 32 bits and spreads neighbouring seeds apart; the added
  // constant gives seed 0 a nonzero state.
  Dice d{seed * 2654435761u + 0x9e3779b9u};
  // The first three values are thrown away to mix the bits further before any are used.
  for (int i = 0; i < 3; ++i) d.next();
  static const std::array<Color, 6> skins = {Color{0.96f, 0.8f, 0.69f}, Color{0.87f, 0.7f, 0.56f},
                                             Color{0.76f, 0.57f, 0.42f}, Color{0.6f, 0.43f, 0.3f},
                                             Color{0.45f, 0.31f, 0.21f}, Color{0.34f, 0.23f, 0.16f}};
  static const std::array<Color, 6> hairs = {Color{0.1f, 0.08f, 0.07f}, Color{0.28f, 0.18f, 0.1f},
                                             Color{0.55f, 0.38f, 0.2f}, Color{0.8f, 0.66f, 0.4f},
                                             Color{0.62f, 0.62f, 0.6f}, Color{0.5f, 0.2f, 0.1f}};
  static const std::array<Color, 12> tops = {
      Color{0.78f, 0.2f, 0.18f}, Color{0.2f, 0.42f, 0.75f}, Color{0.22f, 0.6f, 0.3f}, Color{0.92f, 0.75f, 0.2f},
      Color{0.55f, 0.3f, 0.62f}, Color{0.92f, 0.92f, 0.9f}, Color{0.95f, 0.5f, 0.2f}, Color{0.15f, 0.6f, 0.62f},
      Color{0.35f, 0.35f, 0.38f}, Color{0.85f, 0.45f, 0.6f}, Color{0.5f, 0.36f, 0.22f}, Color{0.12f, 0.2f, 0.36f}};
  static const std::array<Color, 6> legs = {Color{0.16f, 0.2f, 0.34f}, Color{0.22f, 0.22f, 0.24f},
                                            Color{0.45f, 0.38f, 0.28f}, Color{0.3f, 0.42f, 0.6f},
                                            Color{0.12f, 0.12f, 0.13f}, Color{0.5f, 0.48f, 0.44f}};
  static const std::array<Color, 6> bags = {Color{0.55f, 0.15f, 0.12f}, Color{0.15f, 0.18f, 0.25f},
                                            Color{0.3f, 0.5f, 0.7f},    Color{0.45f, 0.3f, 0.18f},
                                            Color{0.2f, 0.45f, 0.25f},  Color{0.75f, 0.7f, 0.6f}};
  Look l;
  // The 4 matches the number of Build values, which count up from 0.
  l.build = static_cast<Build>(d.next() % 4);
  const float base = l.build == Build::Tall ? 1.86f : l.build == Build::Stocky ? 1.7f : 1.74f;
  // Varies by up to 6 cm either way, so a Tall figure is between 1.80 and just under 1.92.
  l.height = base + (d.unit() - 0.5f) * 0.12f;
  l.skin = d.pick(skins);
  l.hair = d.pick(hairs);
  l.top = d.pick(tops);
  l.legs = d.pick(legs);
  l.shoes = d.unit() < 0.7f ? Color{0.1f, 0.09f, 0.08f} : Color{0.85f, 0.85f, 0.82f};
  // Drawn even for someone without luggage, so the number of draws stays the same for every look.
  l.luggageColor = d.pick(bags);
  // One draw against rising limits: 35% suitcase, 20% backpack, 15% handbag, 30% none. A draw of
  // 0.6 fails the first two tests and gives a handbag.
  const float bag = d.unit();
  l.luggage = bag < 0.35f ? Luggage::Suitcase : bag < 0.55f ? Luggage::Backpack : bag < 0.7f ? Luggage::Handbag
                                                                                          : Luggage::None;
  l.coat = d.unit() < 0.25f;
  l.hat = d.unit() < 0.2f;
  return l;
}

rh::BipedRig PassengerMeshes::rig(const Look& look) {
  // Tall keeps the average factor and differs only by its height.
  const float build = look.build == Build::Slim ? 0.88f : look.build == Build::Stocky ? 1.18f : 1.f;
  return rh::BipedRig::standard(look.height, build);
}

rh::SkinnedMesh PassengerMeshes::build(const Look& look, const rh::BipedRig& r) {
  rh::SkinnedMesh s;
  const float h = look.height;
  const float girth = look.build == Build::Stocky ? 1.25f : look.build == Build::Slim ? 0.85f : 1.f;
  auto at = [&](Bone b) { return r.at(b); };
  // The head bone's joint sits at the base of the head, so it serves as the neck.
  const Vec3 hips = at(Bone::Hips), neck = at(Bone::Head);
  const float shoulderX = at(Bone::UpperArmR).x;
  const Color top = look.top, topDark = shade(look.top, 0.8f);

  // Hips and body.
  s.add(taper({0, 0, 0}, hips.y - 0.09f * h, hips.y + 0.04f * h, {0.3f * h * girth * 0.55f, 0.12f * h * girth},
              {0.27f * h * girth * 0.55f, 0.11f * h * girth}, look.coat ? topDark : look.legs),
        Bone::Hips);
  // Starts 0.01 h below the top of the hip part, so the two overlap at the waist. The top width is
  // 2.1 times one shoulder's offset, which needs the right arm on positive x.
  s.add(taper({0, 0, 0}, hips.y + 0.03f * h, neck.y - 0.02f * h, {0.17f * h * girth, 0.11f * h * girth},
              {shoulderX * 2.1f, 0.12f * h * std::max(1.f, girth * 0.9f)}, top),
        Bone::Spine);
  s.add(block({0, neck.y - 0.005f * h, 0}, {0.05f * h, 0.04f * h, 0.05f * h}, look.skin), Bone::Head);
  // Head, hair and perhaps a hat.
  const float headY = neck.y + 0.065f * h;
  s.add(block({0, headY, 0.005f * h}, {0.085f * h, 0.11f * h, 0.1f * h}, look.skin), Bone::Head);
  // Slightly wider than the head and higher than its top, so the two boxes share no surface there;
  // the face still stands out in front.
  s.add(block({0, headY + 0.045f * h, -0.008f * h}, {0.092f * h, 0.035f * h, 0.105f * h}, look.hair), Bone::Head);
  s.add(block({0, headY + 0.01f * h, -0.05f * h}, {0.09f * h, 0.07f * h, 0.02f * h}, look.hair), Bone::Head);
  if (look.hat) {
    // The brim's underside, at 0.064 h above the head's centre, just clears the hair's top at
    // 0.0625 h.
    s.add(block({0, headY + 0.07f * h, 0}, {0.14f * h, 0.012f * h, 0.15f * h}, shade(look.legs, 0.9f)), Bone::Head);
    s.add(block({0, headY + 0.09f * h, 0}, {0.09f * h, 0.04f * h, 0.1f * h}, shade(look.legs, 0.9f)), Bone::Head);
  }
  // Arms: sleeves to the elbow, then sleeve or skin, and a hand.
  for (int side = 0; side < 2; ++side) {
    const Bone upper = side == 0 ? Bone::UpperArmL : Bone::UpperArmR;
    const Bone fore = side == 0 ? Bone::ForearmL : Bone::ForearmR;
    const Vec3 sh = at(upper), el = at(fore);
    // Moves the sleeve away from the body, towards negative x on the left.
    const float out = side == 0 ? -0.012f * h : 0.012f * h;
    s.add(taper({sh.x + out, 0, 0}, el.y, sh.y + 0.01f * h, {0.05f * h * girth, 0.055f * h * girth},
                {0.06f * h * girth, 0.065f * h * girth}, top),
          upper);
    // The wrist is measured down from the elbow, and the hand is bound to the forearm, so both
    // move as one.
    const float wristY = el.y - 0.15f * h;
    s.add(taper({el.x + out, 0, 0}, wristY, el.y, {0.04f * h, 0.045f * h}, {0.048f * h * girth, 0.05f * h * girth},
                look.coat ? top : shade(top, 0.95f)),
          fore);
    s.add(block({el.x + out, wristY - 0.03f * h, 0}, {0.035f * h, 0.06f * h, 0.045f * h}, look.skin), fore);
  }
  // Legs: trousers (or a coat's skirt over the thighs) and shoes.
  for (int side = 0; side < 2; ++side) {
    const Bone thigh = side == 0 ? Bone::ThighL : Bone::ThighR;
    const Bone shin = side == 0 ? Bone::ShinL : Bone::ShinR;
    const Vec3 hip = at(thigh), knee = at(shin);
    s.add(taper({hip.x, 0, 0}, knee.y, hip.y + 0.02f * h, {0.065f * h * girth, 0.07f * h * girth},
                {0.085f * h * girth, 0.09f * h * girth}, look.coat ? topDark : look.legs),
          thigh);
    s.add(taper({knee.x, 0, 0}, r.ankleHeight, knee.y + 0.01f * h, {0.05f * h, 0.055f * h},
                {0.062f * h * girth, 0.068f * h * girth}, look.legs),
          shin);
    // As tall as the ankle and centred at half of it, so the sole rests on y = 0. The toe reaches
    // 0.1 h forward, the heel 0.05 h back.
    s.add(block({knee.x, r.ankleHeight * 0.5f, 0.025f * h}, {0.06f * h, r.ankleHeight, 0.15f * h}, look.shoes), shin);
  }
  // Luggage.
  const Vec3 handR = at(Bone::ForearmR) - Vec3(0, 0.2f * h, 0);
  // Hand luggage is placed from a point 0.2 h under the right elbow, inside the hand box, and
  // follows the forearm as it swings.
  switch (look.luggage) {
    case Luggage::Suitcase:
      s.add(block({handR.x + 0.07f * h, handR.y - 0.16f * h, 0}, {0.07f * h, 0.28f * h, 0.24f * h}, look.luggageColor),
            Bone::ForearmR);
      s.add(block({handR.x + 0.07f * h, handR.y - 0.005f * h, 0}, {0.02f * h, 0.025f * h, 0.07f * h},
                  shade(look.luggageColor, 0.5f)),
            Bone::ForearmR);
      break;
    case Luggage::Backpack:
      // Behind the back, as the figure faces +Z. The distance grows with girth, or the pack would
      // sink deeper into a stocky body.
      s.add(block({0, neck.y - 0.14f * h, -0.09f * h * girth}, {0.2f * h * girth, 0.22f * h, 0.09f * h},
                  look.luggageColor),
            Bone::Spine);
      break;
    case Luggage::Handbag:
      s.add(block({handR.x + 0.04f * h, handR.y - 0.06f * h, 0}, {0.05f * h, 0.1f * h, 0.14f * h}, look.luggageColor),
            Bone::ForearmR);
      break;
    case Luggage::None: break;
  }
  return s;
}
