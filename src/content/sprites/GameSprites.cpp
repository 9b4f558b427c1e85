/*
 * Paints the game's buttons, icons, slider parts and reward pictures from vector shapes, with no
 * image files. The glyph functions only build a white icon's outline on a 128 by 128 grid; icon()
 * picks one and glyphImage() shades it, while the other pictures paint themselves. Painting goes
 * from back to front: shadow, darker lip or rim, face, then highlights, so reordering the calls
 * hides parts. Coordinates are in pixels with y growing downwards, and angles run clockwise from
 * straight up. No state is shared between calls: each picture gets its own painter.
 */
#include "content/sprites/GameSprites.h"

#include <cmath>

#include "content/sprites/SpritePainter.h"

namespace rh::sprites {

namespace {

constexpr float kDeg = 3.14159265358979f / 180.f;

// The colours of one raised button: top and bottom are the ends of the face's gradient, lip is the
// side showing below the face, and edge tints the line drawn where the two meet.
struct Palette {
  Color top, bottom, lip, edge;
};

// The switch has no default, so a compiler can warn when a new colour lacks a case; a value
// outside the enum falls through to a default palette.
Palette paletteOf(ButtonColor c) {
  switch (c) {
    case ButtonColor::Green: return {hexColor(0x86E86F), hexColor(0x2FA53C), hexColor(0x1E7A2B), hexColor(0x17601F)};
    case ButtonColor::Blue: return {hexColor(0x73CDFF), hexColor(0x1E7BD6), hexColor(0x15569C), hexColor(0x0F427A)};
    case ButtonColor::Orange: return {hexColor(0xFFCF5E), hexColor(0xF5840F), hexColor(0xB85C06), hexColor(0x8F4604)};
    case ButtonColor::Red: return {hexColor(0xFF8A7A), hexColor(0xD6302C), hexColor(0x931E1E), hexColor(0x731515)};
    case ButtonColor::Purple: return {hexColor(0xC39CFF), hexColor(0x7447CC), hexColor(0x513091), hexColor(0x3E2470)};
    case ButtonColor::Grey: return {hexColor(0xD3DBE3), hexColor(0x8593A1), hexColor(0x5C6773), hexColor(0x46505A)};
  }
  return {};
}

const Color kShadow = {0.f, 0.f, 0.f, 0.35f};
const Color kWhite = {1.f, 1.f, 1.f, 1.f};

// Angle 0 is straight up and 90 is to the right, the same convention as Shape::arc, so a point
// found here lies on an arc of equal centre and radius. The cosine is negated because y grows
// downwards.
Vec2 onCircle(Vec2 c, float r, float degreesFromUp) {
  return c + r * Vec2(std::sin(degreesFromUp * kDeg), -std::cos(degreesFromUp * kDeg));
}

// A raised glossy face: shadow, lip, gradient face, top sheen, rim light.
void glossyFace(SpritePainter& p, const Shape& face, float lip, const Palette& c) {
  const Shape::Bounds b = face.bounds();
  // The shadow falls 3 pixels below the lip. The picture must have room for both: button()'s face
  // ends at 88, its lip at 96 and the shadow's shape at 99, which leaves 5 of the 104 rows for the
  // soft edge.
  p.shadow(face.translated({0, lip + 3}), {0, 0}, 5, kShadow);
  p.fill(face.translated({0, lip}), c.lip);
  p.fill(face, Paint::linear({0, b.min.y}, {0, b.max.y}, {{0.f, c.top}, {1.f, c.bottom}}));
  // The sheen: a soft white band over the upper half, kept inside the face.
  const float h = b.max.y - b.min.y;
  const Rect sheen{b.min.x + 5, b.min.y + 4, b.max.x - b.min.x - 10, h * 0.46f};
  // The sheen is a rectangle cut from the face's bounds, so on a round button its upper corners
  // would stick out past the circle; clipping to the face shrunk by 4 also leaves a plain border
  // around it.
  p.fillClipped(Shape::roundedRect(sheen, h * 0.3f), face.inflated(-4),
                Paint::linear({0, sheen.y}, {0, sheen.y + sheen.height}, Color(1, 1, 1, 0.55f), Color(1, 1, 1, 0.08f)));
  p.stroke(face.inflated(-1.5f), 2.f, Color(1, 1, 1, 0.3f));
  // Shifted down by half the lip, this line darkens the step between face and lip. It is painted
  // after both so that neither covers it.
  p.stroke(face.translated({0, lip * 0.5f}).inflated(0.5f), 2.f, Color(c.edge.r, c.edge.g, c.edge.b, 0.6f));
}

// A white glyph raised off its button by a soft shadow and a faint dark rim.
Bitmap glyphImage(const Shape& glyph) {
  // Every glyph is designed for this picture size. The rim adds 2 pixels all round and the shadow
  // falls 3 lower, so a glyph needs to stay clear of the borders.
  SpritePainter p(128, 128);
  p.shadow(glyph, {0, 3}, 3.5f, Color(0, 0, 0, 0.4f));
  p.fill(glyph.inflated(2.f), Color(0.05f, 0.1f, 0.2f, 0.25f));
  // The gradient is tied to the picture and not to the glyph's bounds, so icons of different
  // heights are shaded alike when they stand side by side.
  p.fill(glyph, Paint::linear({0, 20}, {0, 108}, kWhite, hexColor(0xDDE8F5)));
  return p.toImage();
}

// A triangle whose base lies `length` behind the tip. A tip at (108, 44) pointing right with
// length 28 and half width 20 has its base corners at (80, 64) and (80, 24). The direction may
// have any length except zero, which can't be normalized.
Shape arrowHead(Vec2 tip, Vec2 direction, float length, float halfWidth) {
  const Vec2 d = glm::normalize(direction);
  const Vec2 n(-d.y, d.x);
  const Vec2 base = tip - d * length;
  return Shape::polygon({tip, base + n * halfWidth, base - n * halfWidth});
}

// One trumpet of an air horn: a straight pipe opening into an exponential bell.
Shape hornTrumpet(float y, float pipeFrom, float flareFrom, float mouth, float bellRadius) {
  std::vector<Vec2> top, bottom;
  const float pipe = 6.f;
  const int steps = 16;
  for (int i = 0; i <= steps; ++i) {
    const float u = static_cast<float>(i) / steps;
    const float x = flareFrom + (mouth - flareFrom) * u;
    // The radius grows from the pipe's 6 to bellRadius, mostly near the mouth. With a bell of 24
    // it is only about 9.9 halfway along; dividing by exp(2.6) - 1 makes it end at exactly
    // bellRadius.
    const float r = pipe + (bellRadius - pipe) * (std::exp(2.6f * u) - 1.f) / (std::exp(2.6f) - 1.f);
    top.push_back({x, y - r});
    bottom.push_back({x, y + r});
  }
  std::vector<Vec2> outline = {{pipeFrom, y - pipe}};
  outline.insert(outline.end(), top.begin(), top.end());
  // The lower edge is added in reverse, so the outline runs out along the top and back along the
  // bottom. In forward order the polygon would cross itself.
  outline.insert(outline.end(), bottom.rbegin(), bottom.rend());
  outline.push_back({pipeFrom, y + pipe});
  // The rounded bar is the rim of the bell, 2 pixels taller than the mouth at each end.
  return Shape::polygon(std::move(outline)).inflated(1.5f) |
         Shape::roundedRect({mouth - 3, y - bellRadius - 2, 7, 2 * bellRadius + 4}, 3.5f);
}

Shape hornGlyph() {
  // An air horn on its roof mount, sounding to the right.
  const Shape trumpet = hornTrumpet(54, 14, 34, 86, 24);
  const Shape mount = Shape::line({34, 58}, {34, 94}, 11) | Shape::roundedRect({16, 90, 38, 13}, 5);
  // The sound waves are arcs around a point just in front of the mouth, spread evenly about 90
  // degrees, which is to the right.
  const Shape waves = Shape::arc({92, 54}, 15, 7, 60, 120) | Shape::arc({92, 54}, 27, 7, 62, 118);
  return trumpet | mount | waves;
}

Shape brakeGlyph() {
  const Vec2 c{64, 64};
  const Shape ring = Shape::ring(c, 25, 10);
  const Shape mark = Shape::line({64, 50}, {64, 65}, 9) | Shape::circle({64, 77}, 5);
  // The two shoes mirror each other: the first arc is centred on 270 degrees, the left side, and
  // the second on 90, the right.
  const Shape sides = Shape::arc(c, 43, 8, 215, 325) | Shape::arc(c, 43, 8, 35, 145);
  return ring | mark | sides;
}

Shape reverseGlyph() {
  const Shape top = Shape::line({26, 44}, {84, 44}, 12) | arrowHead({108, 44}, {1, 0}, 28, 20).inflated(2);
  // The upper arrow turned half a circle about (64, 64), so a change to one needs the matching
  // change here: x 108 becomes 20 and y 44 becomes 84.
  const Shape bottom = Shape::line({44, 84}, {102, 84}, 12) | arrowHead({20, 84}, {-1, 0}, 28, 20).inflated(2);
  return top | bottom;
}

Shape cameraGlyph() {
  const Shape body = Shape::roundedRect({16, 42, 96, 62}, 13) | Shape::roundedRect({42, 30, 38, 22}, 7);
  // The order matters: the lens opening of radius 22 is cut out first and the disc of 14 added
  // afterwards, which leaves a gap of 8 between them. Added earlier, the disc would be cut away
  // too.
  return (body - Shape::circle({64, 73}, 22) - Shape::circle({97, 55}, 5)) | Shape::circle({64, 73}, 14);
}

Shape pauseGlyph() { return Shape::roundedRect({33, 28, 23, 72}, 7) | Shape::roundedRect({72, 28, 23, 72}, 7); }

Shape playGlyph() { return Shape::polygon({{46, 36}, {96, 64}, {46, 92}}).inflated(8); }

Shape lightsGlyph() {
  // The rectangle ends at x 64 and cuts the ellipse there, giving the lamp a flat front facing the
  // beams.
  const Shape lamp = Shape::ellipse({60, 64}, {32, 30}) & Shape::rect({20, 20, 44, 90});
  Shape beams = Shape::line({74, 40}, {108, 36}, 7);
  // The first beam is already in place, so the loop adds the other four. Their far ends spread
  // out: the top beam rises by 4, the middle one stays level at 64 and the bottom one drops from
  // 88 to 92.
  for (int i = 1; i < 5; ++i) {
    const float y = 40.f + 12.f * static_cast<float>(i);
    beams = beams | Shape::line({74, y}, {108, y - 4.f + 2.f * static_cast<float>(i)}, 7);
  }
  return lamp.inflated(1) | beams;
}

Shape doorGlyph(bool open) {
  const Shape bar = Shape::roundedRect({59, 24, 10, 80}, 5);
  // Distances from the left border, mirrored on the right as 128 minus the value. Opening arrows
  // have their tips at 17 and closing ones at 51, with the base at the other value, so both icons
  // fill the same space.
  const float inner = 51, outer = 17;
  Shape left = open ? arrowHead({outer, 64}, {-1, 0}, inner - outer, 21) : arrowHead({inner, 64}, {1, 0}, inner - outer, 21);
  Shape right = open ? arrowHead({128 - outer, 64}, {1, 0}, inner - outer, 21)
                     : arrowHead({128 - inner, 64}, {-1, 0}, inner - outer, 21);
  return bar | left.inflated(3) | right.inflated(3);
}

Shape homeGlyph() {
  const Shape roof = Shape::polygon({{64, 22}, {106, 60}, {22, 60}}).inflated(4);
  const Shape chimney = Shape::roundedRect({82, 26, 13, 26}, 3);
  const Shape house = Shape::roundedRect({32, 54, 64, 50}, 6);
  const Shape door = Shape::roundedRect({55, 74, 18, 34}, 5);
  // The door is cut last, out of the joined house, and reaches down to 108 while the wall ends at
  // 104, so no strip is left beneath it.
  return (roof | chimney | house) - door;
}

Shape retryGlyph() {
  const Vec2 c{64, 68};
  const float r = 32, end = 345;
  const Vec2 at = onCircle(c, r, end);
  // The direction of clockwise travel at that point of the circle, which is the derivative of the
  // position onCircle() returns.
  const Vec2 tangent(std::cos(end * kDeg), std::sin(end * kDeg));
  // The head reaches 16 pixels ahead of the point at 345 degrees and 14 behind it. The arc stops 8
  // degrees short, about 4.5 pixels, so its end stays hidden inside the head instead of poking
  // through.
  return Shape::arc(c, r, 12, 50, end - 8) | arrowHead(at + tangent * 16.f, tangent, 30, 19).inflated(2);
}

Shape nextGlyph() {
  return Shape::polygon({{36, 36}, {80, 64}, {36, 92}}).inflated(6) | Shape::roundedRect({86, 30, 14, 68}, 6);
}

// Shared by the sound on and sound off icons, so the speaker stays in place when one replaces the
// other.
Shape speaker() {
  return Shape::roundedRect({16, 48, 22, 32}, 4) | Shape::polygon({{34, 50}, {60, 30}, {60, 98}, {34, 78}}).inflated(2);
}

Shape soundOnGlyph() {
  return speaker() | Shape::arc({62, 64}, 16, 8, 50, 130) | Shape::arc({62, 64}, 31, 8, 52, 128) |
         Shape::arc({62, 64}, 46, 8, 58, 122);
}

Shape soundOffGlyph() {
  return speaker() | Shape::line({78, 48}, {108, 80}, 10) | Shape::line({78, 80}, {108, 48}, 10);
}

Shape settingsGlyph() {
  const Vec2 c{64, 64};
  Shape gear = Shape::circle(c, 35);
  for (int k = 0; k < 8; ++k)
    gear = gear | Shape::roundedRect({55, 14, 18, 26}, 4).rotated(c, 45.f * static_cast<float>(k));
  // Each tooth starts as the top one, reaching from y 14 to 40, and is turned in steps of 45
  // degrees. The disc begins at y 29, so teeth and disc overlap and leave no gap. The hole is cut
  // after everything is joined.
  return gear - Shape::circle(c, 14);
}

Shape arrowGlyph(bool right) {
  const Shape a = arrowHead({18, 64}, {-1, 0}, 40, 38).inflated(4) | Shape::roundedRect({52, 48, 56, 32}, 8);
  // The arrow is symmetric about y 64, so half a turn gives the same result as a mirror image.
  return right ? a.rotated({64, 64}, 180) : a;
}

Shape closeGlyph() { return Shape::line({36, 36}, {92, 92}, 17) | Shape::line({92, 36}, {36, 92}, 17); }

Shape checkGlyph() { return Shape::line({26, 66}, {52, 92}, 17) | Shape::line({52, 92}, {102, 38}, 17); }

Shape shareGlyph() {
  const Vec2 a{90, 34}, b{38, 64}, c{90, 94};
  return Shape::circle(a, 15) | Shape::circle(b, 15) | Shape::circle(c, 15) | Shape::line(a, b, 8) | Shape::line(b, c, 8);
}

Shape starGlyph() { return Shape::star({64, 68}, 48, 21, 5).inflated(3); }

Shape moreGlyph() {
  // Four tiles of 34 pixels starting at 24 and 70, which leaves gaps of 12 and equal margins of
  // 24.
  Shape s = Shape::roundedRect({24, 24, 34, 34}, 9);
  for (Vec2 at : {Vec2(70, 24), Vec2(24, 70), Vec2(70, 70)}) s = s | Shape::roundedRect({at.x, at.y, 34, 34}, 9);
  return s;
}

Shape videoGlyph() {
  return Shape::roundedRect({12, 38, 74, 54}, 11) | Shape::polygon({{84, 58}, {116, 38}, {116, 92}, {84, 72}}).inflated(2);
}

Shape trophyGlyph() {
  const Shape cup = Shape::polygon({{32, 24}, {96, 24}, {90, 58}, {64, 76}, {38, 58}}).inflated(3);
  // Half circles beside the cup: 180 to 360 degrees is the left half, 0 to 180 the right.
  const Shape handles = Shape::arc({32, 42}, 15, 7, 180, 360) | Shape::arc({96, 42}, 15, 7, 0, 180);
  return cup | handles | Shape::roundedRect({57, 70, 14, 22}, 3) | Shape::roundedRect({38, 90, 52, 14}, 5);
}

Shape userGlyph() {
  // The shoulders are the top of an ellipse that would run down to 136, beyond the picture; the
  // rectangle cuts it off flat at 106.
  return Shape::circle({64, 44}, 21) | (Shape::ellipse({64, 104}, {40, 32}) & Shape::rect({20, 70, 88, 36}));
}

Shape giftGlyph() {
  const Shape box = Shape::roundedRect({24, 58, 80, 48}, 6) | Shape::roundedRect({18, 42, 92, 18}, 5);
  const Shape bow = Shape::ellipse({50, 34}, {15, 9}).rotated({50, 34}, 25) | Shape::ellipse({78, 34}, {15, 9}).rotated({78, 34}, -25);
  // Two slots of 4 pixels, cut through lid and box alike, leave the ribbon standing between x 60
  // and 68. The bow is added as an outline so its loops stay open.
  return (box - Shape::rect({56, 40, 4, 68}) - Shape::rect({68, 40, 4, 68})) | bow.outline(7);
}

Shape cartGlyph() {
  const Shape basket = Shape::polygon({{26, 36}, {110, 36}, {100, 74}, {38, 74}}).inflated(4);
  return basket | Shape::line({8, 24}, {26, 30}, 9) | Shape::line({38, 74}, {34, 84}, 7) | Shape::circle({44, 96}, 10) |
         Shape::circle({92, 96}, 10);
}

// The ring leaves 80 degrees open at the top, from 320 round to 40, for the bar to stand in.
Shape powerGlyph() { return Shape::arc({64, 68}, 34, 12, 40, 320) | Shape::line({64, 20}, {64, 62}, 13); }

Shape backGlyph() { return Shape::line({80, 26}, {42, 64}, 17) | Shape::line({42, 64}, {80, 102}, 17); }

}  // namespace

Bitmap button(ButtonColor color) {
  SpritePainter p(240, 104);
  glossyFace(p, Shape::roundedRect({6, 4, 228, 84}, 30), 8, paletteOf(color));
  return p.toImage();
}

Bitmap roundButton(ButtonColor color) {
  SpritePainter p(128, 128);
  // The face is centred above the middle of the picture to leave room below: the circle ends at
  // 110, its lip at 117 and its shadow's shape at 120.
  glossyFace(p, Shape::circle({64, 58}, 52), 7, paletteOf(color));
  return p.toImage();
}

Bitmap panel() {
  SpritePainter p(256, 256);
  const Shape card = Shape::roundedRect({10, 8, 236, 236}, 36);
  p.shadow(card, {0, 6}, 8, Color(0, 0, 0, 0.4f));
  p.fill(card, hexColor(0xFFFFFF));
  // Shrinking the white card by 8 leaves a white frame of that width around the blue. The inner
  // area spans y 16 to 236, which are also the ends of its gradient, so the two change together.
  const Shape inner = card.inflated(-8);
  p.fill(inner, Paint::linear({0, 16}, {0, 236}, hexColor(0x2F6FB8), hexColor(0x1D4A86)));
  p.stroke(inner.inflated(-1), 2, Color(1, 1, 1, 0.25f));
  p.stroke(card, 2, hexColor(0xB9D3EE));
  return p.toImage();
}

Bitmap leverTrack() {
  SpritePainter p(96, 400);
  const Shape plate = Shape::roundedRect({8, 6, 80, 386}, 20);
  p.shadow(plate, {0, 4}, 6, kShadow);
  p.fill(plate, Paint::linear({8, 0}, {88, 0}, {{0.f, hexColor(0x9AA6B2)}, {0.35f, hexColor(0xE4EAF0)},
                                                 {0.6f, hexColor(0xC3CCD5)}, {1.f, hexColor(0x7D8995)}}));
  p.stroke(plate.inflated(-0.5f), 2, hexColor(0x4F5A66));
  // Notches beside the slot: the throttle's steps.
  for (int i = 0; i < 9; ++i) {
    const float y = 46.f + 38.f * static_cast<float>(i);
    // Every fourth notch is longer: the first, the middle and the last of the nine. The long ones
    // end at x 30 and 66, 4 pixels clear of the slot.
    const float len = i % 4 == 0 ? 14.f : 8.f;
    p.fill(Shape::line({16, y}, {16 + len, y}, 3), hexColor(0x4F5A66, 0.8f));
    p.fill(Shape::line({80 - len, y}, {80, y}, 3), hexColor(0x4F5A66, 0.8f));
  }
  // The slot's size and corner radius equal those of leverFill()'s picture, so a change here must
  // be made there too or the fill no longer matches.
  const Shape slot = Shape::roundedRect({34, 24, 28, 352}, 14);
  p.fill(slot, Paint::linear({34, 0}, {62, 0}, hexColor(0x1A2129), hexColor(0x38434F)));
  // The white line lies one pixel lower and is painted first; the dark line then covers most of
  // it, leaving a lit lower edge that makes the slot look sunken.
  p.stroke(slot.translated({0, 1}), 2, Color(1, 1, 1, 0.5f));
  p.stroke(slot, 2, hexColor(0x11161C));
  // A screw above and one below the slot, their gradient centred up and to the left as if lit from
  // there.
  for (float y : {16.f, 384.f}) {
    p.fill(Shape::circle({48, y}, 5), Paint::radial({46, y - 2}, 6, hexColor(0xF4F7FA), hexColor(0x6E7A86)));
    p.fill(Shape::line({45, y}, {51, y}, 1.6f), hexColor(0x4F5A66));
  }
  return p.toImage();
}

Bitmap leverFill() {
  // No margin: the shape fills the picture to its borders. Each colour belongs to a height, with
  // yellow at 0.45 of 352, about row 158.
  SpritePainter p(28, 352);
  const Shape slot = Shape::roundedRect({0, 0, 28, 352}, 14);
  // Red at full throttle down to green at rest.
  p.fill(slot, Paint::linear({0, 0}, {0, 352}, {{0.f, hexColor(0xFF4A3D)}, {0.45f, hexColor(0xFFC531)},
                                                {1.f, hexColor(0x3CCB4A)}}));
  // Clipped to the slot because the strip runs the full height and would otherwise spill past the
  // rounded ends.
  p.fillClipped(Shape::roundedRect({4, 0, 8, 352}, 4), slot, Color(1, 1, 1, 0.35f));
  p.stroke(slot.inflated(-1), 2, Color(0, 0, 0, 0.2f));
  return p.toImage();
}

Bitmap leverHandle() {
  SpritePainter p(128, 72);
  const Shape grip = Shape::roundedRect({6, 10, 116, 42}, 21);
  p.shadow(grip, {0, 6}, 5, kShadow);
  // The same grip 6 pixels lower in dark red; the face painted next covers all but its bottom,
  // which reads as the handle's thickness.
  p.fill(grip.translated({0, 6}), hexColor(0x8E1B16));
  p.fill(grip, Paint::linear({0, 10}, {0, 52}, hexColor(0xFF6A5C), hexColor(0xC9231D)));
  p.fillClipped(Shape::roundedRect({14, 13, 100, 16}, 8), grip,
                Paint::linear({0, 13}, {0, 29}, Color(1, 1, 1, 0.6f), Color(1, 1, 1, 0.1f)));
  // Finger grooves across the grip.
  for (int i = -2; i <= 2; ++i) {
    const float x = 64.f + 12.f * static_cast<float>(i);
    p.fill(Shape::line({x, 22}, {x, 44}, 3), Color(0.45f, 0.05f, 0.05f, 0.55f));
    p.fill(Shape::line({x + 2, 22}, {x + 2, 44}, 1.5f), Color(1, 1, 1, 0.3f));
  }
  p.stroke(grip, 2, hexColor(0x7A1410));
  return p.toImage();
}

Bitmap directionTrack() {
  SpritePainter p(400, 72);
  const Shape groove = Shape::roundedRect({8, 14, 384, 40}, 20);
  p.shadow(groove, {0, 3}, 4, Color(0, 0, 0, 0.3f));
  p.fill(groove, Paint::linear({0, 14}, {0, 54}, hexColor(0x1E2731), hexColor(0x3B4754)));
  p.stroke(groove.translated({0, 1.5f}), 2, Color(1, 1, 1, 0.4f));
  p.stroke(groove, 2, hexColor(0x10151B));
  // Faint arrows at each end say which way the points will be set.
  const Color mark(1, 1, 1, 0.35f);
  p.fill(arrowHead({26, 34}, {-1, 0}, 16, 11).inflated(1.5f), mark);
  // Mirrors the left arrow about the picture's middle: x 374 is 400 minus 26. Both sit at y 34,
  // the middle of the groove.
  p.fill(arrowHead({374, 34}, {1, 0}, 16, 11).inflated(1.5f), mark);
  p.fill(Shape::roundedRect({197, 22, 6, 24}, 3), mark);
  return p.toImage();
}

Bitmap directionFill() {
  // Smaller than directionTrack()'s groove by 16 in width and 12 in height, so when centred it
  // leaves 8 pixels free at each end and 6 above and below.
  SpritePainter p(368, 28);
  const Shape bar = Shape::roundedRect({0, 0, 368, 28}, 14);
  p.fill(bar, Paint::linear({0, 0}, {0, 28}, hexColor(0x7FD6FF), hexColor(0x1F86E0)));
  p.fillClipped(Shape::roundedRect({8, 3, 352, 9}, 4.5f), bar, Color(1, 1, 1, 0.4f));
  return p.toImage();
}

Bitmap directionHandle() {
  SpritePainter p(88, 88);
  const Vec2 c{44, 41};
  const Shape knob = Shape::circle(c, 34);
  p.shadow(knob, {0, 5}, 5, kShadow);
  p.fill(knob.translated({0, 4}), hexColor(0x6D7A88));
  // The gradient's centre is up and to the left of the knob's own, which makes the flat disc look
  // domed.
  p.fill(knob, Paint::radial({36, 28}, 44, {{0.f, hexColor(0xFFFFFF)}, {0.6f, hexColor(0xDCE4EC)},
                                            {1.f, hexColor(0xA7B4C1)}}));
  p.stroke(knob, 2, hexColor(0x5A6673));
  for (int i = -1; i <= 1; ++i) {
    const float x = c.x + 9.f * static_cast<float>(i);
    p.fill(Shape::line({x, c.y - 13}, {x, c.y + 13}, 4), hexColor(0x8896A4));
    p.fill(Shape::line({x + 1.5f, c.y - 12}, {x + 1.5f, c.y + 12}, 1.5f), Color(1, 1, 1, 0.7f));
  }
  return p.toImage();
}

// Builds just the glyph asked for and paints it anew on every call; nothing is kept here. A new
// Glyph needs a case of its own.
Bitmap icon(Glyph glyph) {
  switch (glyph) {
    case Glyph::Horn: return glyphImage(hornGlyph());
    case Glyph::Brake: return glyphImage(brakeGlyph());
    case Glyph::Reverse: return glyphImage(reverseGlyph());
    case Glyph::Camera: return glyphImage(cameraGlyph());
    case Glyph::Pause: return glyphImage(pauseGlyph());
    case Glyph::Play: return glyphImage(playGlyph());
    case Glyph::Lights: return glyphImage(lightsGlyph());
    case Glyph::DoorOpen: return glyphImage(doorGlyph(true));
    case Glyph::DoorClose: return glyphImage(doorGlyph(false));
    case Glyph::Home: return glyphImage(homeGlyph());
    case Glyph::Retry: return glyphImage(retryGlyph());
    case Glyph::Next: return glyphImage(nextGlyph());
    case Glyph::SoundOn: return glyphImage(soundOnGlyph());
    case Glyph::SoundOff: return glyphImage(soundOffGlyph());
    case Glyph::Settings: return glyphImage(settingsGlyph());
    case Glyph::ArrowLeft: return glyphImage(arrowGlyph(false));
    case Glyph::ArrowRight: return glyphImage(arrowGlyph(true));
    case Glyph::Close: return glyphImage(closeGlyph());
    case Glyph::Check: return glyphImage(checkGlyph());
    case Glyph::Share: return glyphImage(shareGlyph());
    case Glyph::Star: return glyphImage(starGlyph());
    case Glyph::More: return glyphImage(moreGlyph());
    case Glyph::Video: return glyphImage(videoGlyph());
    case Glyph::Trophy: return glyphImage(trophyGlyph());
    case Glyph::User: return glyphImage(userGlyph());
    case Glyph::Gift: return glyphImage(giftGlyph());
    case Glyph::Cart: return glyphImage(cartGlyph());
    case Glyph::Power: return glyphImage(powerGlyph());
    case Glyph::Back: return glyphImage(backGlyph());
  }
  // Reached only by a value outside the cases above: a bitmap of the icons' usual size with
  // nothing painted on it.
  return Bitmap(128, 128);
}

Bitmap lock() {
  SpritePainter p(128, 128);
  // The upper half of a ring with two legs continuing from its ends at y 50 down to 64. The body
  // starts at 58 and is painted later, so it hides where the legs stop.
  const Shape shackle = Shape::arc({64, 50}, 22, 12, -90, 90) | Shape::line({42, 50}, {42, 64}, 12) |
                        Shape::line({86, 50}, {86, 64}, 12);
  const Shape body = Shape::roundedRect({26, 58, 76, 58}, 13);
  // One shadow for the joined shape; separate ones would darken each other where the body and
  // shackle meet.
  p.shadow(body | shackle, {0, 4}, 4, kShadow);
  p.fill(shackle.inflated(2), hexColor(0x46505A));
  p.fill(shackle, Paint::linear({40, 0}, {88, 0}, {{0.f, hexColor(0x8D99A6)}, {0.4f, hexColor(0xF1F5F8)},
                                                   {1.f, hexColor(0x7C8894)}}));
  p.fill(body.inflated(2), hexColor(0x9A5A00));
  p.fill(body, Paint::linear({0, 58}, {0, 116}, hexColor(0xFFD95A), hexColor(0xF0A012)));
  p.fillClipped(Shape::roundedRect({32, 62, 64, 20}, 9), body,
                Paint::linear({0, 62}, {0, 82}, Color(1, 1, 1, 0.55f), Color(1, 1, 1, 0.05f)));
  const Shape keyhole = Shape::circle({64, 82}, 8) | Shape::polygon({{60, 84}, {68, 84}, {71, 104}, {57, 104}}).inflated(1);
  // A light copy 1.5 pixels lower shows only below the keyhole, as the lit lower edge of a hole.
  p.fill(keyhole.translated({0, 1.5f}), Color(1, 1, 1, 0.45f));
  p.fill(keyhole, hexColor(0x6B3A00));
  return p.toImage();
}

Bitmap star(bool filled) {
  SpritePainter p(128, 128);
  // Both states use this one outline, so an empty star and a filled one cover the same area when
  // swapped.
  const Shape s = Shape::star({64, 68}, 50, 23, 5).inflated(5);
  // The empty star is see-through and casts no shadow, so it returns before the solid layers are
  // painted.
  if (!filled) {
    p.fill(s.translated({0, 2}), Color(1, 1, 1, 0.35f));
    p.fill(s, Paint::linear({0, 14}, {0, 120}, hexColor(0x3B4856, 0.85f), hexColor(0x56667A, 0.85f)));
    p.stroke(s.inflated(-1), 3, hexColor(0x25303B, 0.9f));
    return p.toImage();
  }
  p.shadow(s, {0, 4}, 4, kShadow);
  p.fill(s.inflated(2.5f), hexColor(0xB85E00));
  p.fill(s, Paint::radial({58, 52}, 62, {{0.f, hexColor(0xFFF59A)}, {0.45f, hexColor(0xFFCC1A)},
                                         {1.f, hexColor(0xF08C00)}}));
  // The tilted highlight is kept 5 pixels inside the outline, so the golden border stays unbroken.
  p.fillClipped(Shape::ellipse({54, 44}, {30, 16}).rotated({54, 44}, -25), s.inflated(-5),
                Paint::linear({0, 28}, {0, 60}, Color(1, 1, 1, 0.7f), Color(1, 1, 1, 0.1f)));
  return p.toImage();
}

Bitmap coin() {
  SpritePainter p(128, 128);
  const Vec2 c{64, 62};
  const Shape disc = Shape::circle(c, 52);
  p.shadow(disc, {0, 4}, 4, kShadow);
  // The coin's thickness: a darker disc 5 pixels lower that shows only along the bottom once the
  // face is painted.
  p.fill(disc.translated({0, 5}), hexColor(0xB06A00));
  p.fill(disc, Paint::radial({52, 46}, 70, {{0.f, hexColor(0xFFF08A)}, {0.5f, hexColor(0xFFC61F)},
                                            {1.f, hexColor(0xE88A00)}}));
  p.stroke(disc.inflated(-1), 3, hexColor(0xC77700));
  p.stroke(Shape::circle(c, 40), 4, hexColor(0xE29A00, 0.9f));
  p.stroke(Shape::circle(c, 38), 1.5f, Color(1, 1, 1, 0.5f));
  // An embossed star: light edge above, dark below.
  const Shape emblem = Shape::star(c + Vec2(0, 2), 24, 11, 5).inflated(2);
  // The dark copy below and the light copy above must come before the emblem itself, which covers
  // their shared middle and leaves a thin edge of each.
  p.fill(emblem.translated({0, 2}), hexColor(0xB86F00));
  p.fill(emblem.translated({0, -1.5f}), Color(1, 1, 1, 0.6f));
  p.fill(emblem, Paint::linear({0, 38}, {0, 88}, hexColor(0xFFE36B), hexColor(0xF6AE12)));
  // Painted last, so the gloss lies over the rings and the emblem as well as the face.
  p.fillClipped(Shape::ellipse({48, 36}, {28, 13}).rotated({48, 36}, -30), disc.inflated(-5),
                Paint::linear({0, 24}, {0, 50}, Color(1, 1, 1, 0.65f), Color(1, 1, 1, 0.f)));
  return p.toImage();
}

}  // namespace rh::sprites

namespace rh::sprites {

// A gloved hand, index finger up with its tip at the top middle of the
// picture (the spot it points at); pressing, rings spread from the fingertip.
Bitmap hand(bool pressing) {
  SpritePainter p(128, 128);
  const Vec2 tip{60, 12};
  if (pressing) {
    // The rings are painted before the hand, which therefore covers the part of them behind the
    // finger. The outer one is thinner and fainter, as if fading while it spreads.
    p.stroke(Shape::circle(tip + Vec2(0, 2), 13), 3, Color(1, 1, 1, 0.85f));
    p.stroke(Shape::circle(tip + Vec2(0, 2), 21), 2.5f, Color(1, 1, 1, 0.45f));
  }
  // A bent finger sits lower when pressing: the press shows in the hand too.
  const float lift = pressing ? 4.f : 0.f;
  // Only the upper end moves: it starts at y 20 at rest and at 24 when pressing, while the lower
  // end stays at 70 in the palm, so the finger gets shorter.
  const Shape finger = Shape::line(tip + Vec2(0, 8 + lift), {60, 70}, 19);
  const Shape palm = Shape::roundedRect({40, 56, 54, 50}, 15);
  Shape knuckles = Shape::circle({80, 66}, 10) | Shape::circle({88, 78}, 9.5f) | Shape::circle({90, 91}, 9);
  const Shape thumb = Shape::line({44, 82}, {26, 64}, 17);
  const Shape cuff = Shape::roundedRect({42, 102, 50, 20}, 5);
  // Joined into one shape so that the gradient runs across finger, palm and thumb without a seam.
  const Shape glove = finger | palm | knuckles | thumb;
  p.shadow(glove | cuff, {2, 4}, 4, kShadow);
  // The dark outline is the whole hand grown by 3.5 and painted underneath. Growing the joined
  // shape keeps lines from appearing between its parts.
  p.fill((glove | cuff).inflated(3.5f), hexColor(0x1D2733));
  p.fill(glove, Paint::linear({0, 10}, {0, 110}, hexColor(0xFFFFFF), hexColor(0xDCE4EE)));
  p.fill(cuff, Paint::linear({0, 102}, {0, 122}, hexColor(0x4FA8F0), hexColor(0x2467B8)));
  // Creases between the curled fingers and along the thumb.
  for (float y : {72.f, 85.f}) p.fill(Shape::line({72, y}, {90, y + 1}, 2.2f), hexColor(0x8E9AA8));
  p.fill(Shape::line({48, 78}, {38, 70}, 2.2f), hexColor(0x8E9AA8));
  // Moves by the same lift as the finger, so the highlight stays at the same distance from the
  // fingertip in both poses.
  p.fillClipped(Shape::line(tip + Vec2(-4, 12 + lift), {56, 52}, 5), finger, Color(1, 1, 1, 0.9f));
  return p.toImage();
}

}  // namespace rh::sprites
