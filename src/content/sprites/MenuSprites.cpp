/*
 * Paints the menu screens' pictures and the side-view trains from vector shapes. Each public
 * function makes its own fixed-size SpritePainter, lays fills, clipped highlights and strokes from
 * back to front, and returns the finished bitmap. Later shapes cover earlier ones, so the order of
 * calls is part of the picture. No painter outlives its function, and the only things shared are
 * the shadow colour and the card helper.
 */
#include "content/sprites/MenuSprites.h"

#include <algorithm>
#include <cmath>

#include "content/Noise.h"
#include "content/sprites/SpritePainter.h"

namespace rh::sprites {

namespace {

const Color kShadow = {0.f, 0.f, 0.f, 0.35f};

// A rounded card with a soft shadow, a face and a light rim.
void card(SpritePainter& p, const Rect& r, float radius, const Paint& face, Color rim) {
  const Shape s = Shape::roundedRect(r, radius);
  p.shadow(s, {0, 5}, 7, kShadow);
  p.fill(s, face);
  // The outline is pulled in by half the stroke's width, so the rim hugs the inside of the card's
  // edge instead of widening it.
  p.stroke(s.inflated(-1.5f), 3, rim);
}

}  // namespace

Bitmap progressTrack() {
  SpritePainter p(512, 48);
  const Shape groove = Shape::roundedRect({4, 4, 504, 38}, 19);
  // Painted first and 2 lower, so only a thin light line shows below the groove once the groove
  // covers the rest.
  p.fill(groove.translated({0, 2}), Color(1, 1, 1, 0.35f));
  p.fill(groove, Paint::linear({0, 4}, {0, 42}, hexColor(0x101820), hexColor(0x2A3642)));
  p.stroke(groove, 2, hexColor(0x0A0F14));
  return p.toImage();
}

Bitmap progressFill() {
  SpritePainter p(512, 48);
  // Same canvas as progressTrack, with the bar 3 inside the groove at the left, right, top and
  // bottom, so the two line up when drawn at the same place. The radius is half the height, which
  // makes the ends full half-circles.
  const Shape bar = Shape::roundedRect({7, 7, 498, 32}, 16);
  p.fill(bar, Paint::linear({0, 7}, {0, 39}, hexColor(0x9BF05A), hexColor(0x2FA83A)));
  // Candy stripes, kept inside the bar.
  for (int i = -2; i < 26; ++i) {
    // Stripes are 10 wide every 24 and lean 16 to the right. The loop overshoots at both ends, so
    // the lean leaves no bare corner; the clip drops the excess.
    const float x = 24.f * static_cast<float>(i);
    p.fillClipped(Shape::polygon({{x, 39}, {x + 10, 39}, {x + 26, 7}, {x + 16, 7}}), bar, Color(1, 1, 1, 0.16f));
  }
  p.fillClipped(Shape::roundedRect({14, 9, 484, 10}, 5), bar, Color(1, 1, 1, 0.45f));
  p.stroke(bar.inflated(-0.5f), 1.5f, hexColor(0x1E7A2B, 0.8f));
  return p.toImage();
}

Bitmap adBanner() {
  SpritePainter p(600, 90);
  const Shape strip = Shape::roundedRect({4, 3, 592, 80}, 16);
  p.shadow(strip, {0, 4}, 5, kShadow);
  p.fill(strip, Paint::linear({0, 3}, {600, 83}, hexColor(0x1A3F7A), hexColor(0x3D7FD0)));
  // A sunburst behind where the train sits.
  for (int k = 0; k < 12; ++k) {
    // Rays stand 30 degrees apart and open 6 degrees to either side: k = 1 spans 24 to 36. The
    // factor 0.01745 turns degrees into radians. The 220 length passes the strip's top and bottom,
    // and the clip trims it.
    const float a = static_cast<float>(k) * 30.f;
    p.fillClipped(Shape::polygon({{110, 43}, {110 + 220 * std::cos((a - 6) * 0.01745f), 43 + 220 * std::sin((a - 6) * 0.01745f)},
                                  {110 + 220 * std::cos((a + 6) * 0.01745f), 43 + 220 * std::sin((a + 6) * 0.01745f)}}),
                  strip, Color(1, 1, 1, 0.07f));
  }
  p.fillClipped(Shape::roundedRect({10, 6, 580, 30}, 14), strip, Color(1, 1, 1, 0.18f));
  p.stroke(strip.inflated(-1), 2, Color(1, 1, 1, 0.55f));
  return p.toImage();
}

Bitmap panelDark() {
  SpritePainter p(256, 256);
  card(p, {8, 6, 240, 240}, 30, Paint::linear({0, 6}, {0, 246}, hexColor(0x14202E, 0.86f), hexColor(0x0B121B, 0.9f)),
       Color(1, 1, 1, 0.22f));
  return p.toImage();
}

Bitmap focusRing() {
  SpritePainter p(240, 104);
  // The canvas is the size of button() in GameSprites.h. The inset of 5 is half the wider stroke,
  // which leaves room for the glow.
  const Shape r = Shape::roundedRect({5, 5, 230, 94}, 34);
  // The wide faint stroke goes first, so it shows only as a halo around the solid one.
  p.stroke(r, 10, hexColor(0xFFE14D, 0.35f));
  p.stroke(r, 6, hexColor(0xFFE14D));
  return p.toImage();
}

Bitmap levelTile(TileLook look) {
  SpritePainter p(256, 256);
  struct Colours {
    Color top, bottom, lip, rim;
  };
  Colours c{};
  // There is no default case: a new TileLook needs its own colours here, or c keeps its initial
  // values.
  switch (look) {
    case TileLook::Open: c = {hexColor(0x7FD4FF), hexColor(0x2276D2), hexColor(0x154E93), hexColor(0xD8F0FF)}; break;
    case TileLook::Locked: c = {hexColor(0x8E99A6), hexColor(0x56606C), hexColor(0x3A424C), hexColor(0xB8C2CC)}; break;
    case TileLook::Gate: c = {hexColor(0xFFD66B), hexColor(0xF08A12), hexColor(0xA85A06), hexColor(0xFFF1C2)}; break;
    case TileLook::Soon: c = {hexColor(0x6E6A8C), hexColor(0x45415E), hexColor(0x2E2B40), hexColor(0x9F9BC0)}; break;
  }
  const Shape face = Shape::roundedRect({16, 12, 224, 216}, 40);
  p.shadow(face.translated({0, 10}), {0, 4}, 8, Color(0, 0, 0, 0.4f));
  // The lip is the face's own shape moved down 12; the face then covers all but a band along the
  // bottom.
  p.fill(face.translated({0, 12}), c.lip);
  p.fill(face, Paint::linear({0, 12}, {0, 228}, c.top, c.bottom));
  p.fillClipped(Shape::roundedRect({24, 18, 208, 96}, 34), face.inflated(-6),
                Paint::linear({0, 18}, {0, 114}, Color(1, 1, 1, 0.45f), Color(1, 1, 1, 0.05f)));
  if (look == TileLook::Soon)
    for (int i = -8; i < 10; ++i) {
      // These stripes climb at 45 degrees, 216 across for 216 up, so they must start far left of
      // the tile to fill its upper left corner.
      const float x = 28.f * static_cast<float>(i);
      p.fillClipped(Shape::polygon({{x, 228}, {x + 12, 228}, {x + 228, 12}, {x + 216, 12}}), face, Color(1, 1, 1, 0.06f));
    }
  p.stroke(face.inflated(-3), 4, Color(c.rim.r, c.rim.g, c.rim.b, 0.7f));
  return p.toImage();
}

Bitmap counterPill() {
  SpritePainter p(320, 88);
  const Shape pill = Shape::roundedRect({6, 6, 308, 72}, 36);
  p.shadow(pill, {0, 4}, 5, kShadow);
  p.fill(pill, Paint::linear({0, 6}, {0, 78}, hexColor(0x1B2836, 0.88f), hexColor(0x0D141C, 0.92f)));
  p.fillClipped(Shape::roundedRect({16, 9, 288, 26}, 13), pill, Color(1, 1, 1, 0.1f));
  p.stroke(pill.inflated(-1), 2.5f, Color(1, 1, 1, 0.3f));
  return p.toImage();
}

Bitmap ribbon() {
  SpritePainter p(640, 120);
  // The folded tails behind, then the band.
  const Shape tailL = Shape::polygon({{8, 40}, {96, 40}, {96, 104}, {8, 104}, {34, 72}});
  // Mirrors the left tail about x = 320, the middle of the canvas; move both together.
  const Shape tailR = Shape::polygon({{632, 40}, {544, 40}, {544, 104}, {632, 104}, {606, 72}});
  p.shadow(tailL | tailR, {0, 4}, 4, kShadow);
  p.fill(tailL | tailR, hexColor(0xA3231B));
  // Dark triangles under the band's ends, between its lower edge at 92 and the tails' at 104, read
  // as the fold.
  p.fill(Shape::polygon({{72, 92}, {96, 104}, {96, 92}}) | Shape::polygon({{568, 92}, {544, 104}, {544, 92}}), hexColor(0x6E130E));
  const Shape band = Shape::roundedRect({72, 12, 496, 80}, 10);
  p.shadow(band, {0, 5}, 6, kShadow);
  p.fill(band, Paint::linear({0, 12}, {0, 92}, hexColor(0xF2574A), hexColor(0xC8281E)));
  p.fillClipped(Shape::rect({72, 14, 496, 30}), band, Color(1, 1, 1, 0.18f));
  p.stroke(band.inflated(-5), 2, Color(1, 0.9f, 0.8f, 0.5f));
  return p.toImage();
}

Bitmap titleBackdrop() {
  const int w = 960, h = 600;
  SpritePainter p(w, h);
  const Shape all = Shape::rect({0, 0, float(w), float(h)});
  p.fill(all, Paint::linear({0, 0}, {0, 430}, {{0.f, hexColor(0x1E2F66)}, {0.45f, hexColor(0x6C5BA8)},
                                             {0.78f, hexColor(0xF08A5D)}, {1.f, hexColor(0xFFD27F)}}));
  // The glow's alpha reaches zero exactly at the circle's radius, so no edge shows.
  p.fill(Shape::circle({640, 360}, 200), Paint::radial({640, 360}, 200, Color(1, 0.9f, 0.6f, 0.55f), Color(1, 0.8f, 0.5f, 0)));
  // The sun spans y 326 to 418. The farthest hills crest between 350 and 402, so it is partly sunk
  // whatever phase is drawn.
  p.fill(Shape::circle({640, 372}, 46), Paint::radial({630, 360}, 50, hexColor(0xFFF6D0), hexColor(0xFFC46B)));
  // Ranges of hills, far to near, each a shade closer to the night.
  Noise n(5);
  const Color ranges[] = {hexColor(0x8B6A9E), hexColor(0x5D4C84), hexColor(0x38355F), hexColor(0x1F2340)};
  const float bases[] = {400, 440, 486, 540};
  for (int k = 0; k < 4; ++k) {
    std::vector<Vec2> pts = {{-10, float(h) + 10}};
    const float amp = 40.f - 6.f * static_cast<float>(k);
    // The phases and the stars below draw from the same n, so adding or moving a draw here changes
    // the star field too.
    const float phase = n.range(0, 6.28f);
    // Steps of 16 end at x = 966, past the right edge, so the crest leaves no gap there.
    for (int x = -10; x <= w + 10; x += 16) {
      const float fx = static_cast<float>(x);
      // The bracket stays between 0.2 and 1, so amp only lifts the crest above its base; the
      // second sine adds a ripple of 10 either way.
      pts.push_back({fx, bases[k] - amp * (0.6f + 0.4f * std::sin(fx * 0.006f * (1.f + 0.3f * k) + phase)) -
                             10.f * std::sin(fx * 0.031f + phase * 2)});
    }
    pts.push_back({float(w) + 10, float(h) + 10});
    p.fill(Shape::polygon(pts), ranges[k]);
  }
  // A viaduct over the near valley, its arches against the glow.
  const float deck = 468;
  const Color stone = hexColor(0x151830);
  p.fill(Shape::rect({-10, deck, float(w) + 20, 12}), stone);
  for (int a = 0; a < 9; ++a) {
    // The pitch of 122 is a 26 wide pier plus a 96 wide opening. Nine of them run from -20 to
    // beyond the right edge.
    const float x0 = -20.f + 122.f * static_cast<float>(a);
    p.fill(Shape::rect({x0, deck + 10, 26, 140}) - Shape::rect({x0 + 26, deck + 10, 96, 140}), stone);
    // The slab under the deck loses an ellipse centred on its lower edge, which leaves the arch.
    // It starts 2 above the deck's underside, so no seam shows.
    p.fill(Shape::rect({x0 + 26, deck + 10, 96, 34}) - Shape::ellipse({x0 + 74, deck + 44}, {48, 32}), stone);
  }
  // Stars in the upper sky.
  for (int i = 0; i < 70; ++i) {
    const Vec2 at{n.range(0, float(w)), n.range(0, 200)};
    p.fill(Shape::circle(at, n.range(0.8f, 1.8f)), Color(1, 1, 1, n.range(0.35f, 0.9f)));
  }
  return p.toImage();
}

Bitmap railsSide() {
  SpritePainter p(1024, 40);
  p.fill(Shape::rect({0, 24, 1024, 14}), Paint::linear({0, 24}, {0, 38}, hexColor(0x6B5B4B), hexColor(0x3E342B)));
  for (int i = 0; i < 64; ++i)
    p.fill(Shape::roundedRect({8.f + 16.f * static_cast<float>(i), 18, 9, 10}, 2), hexColor(0x4A3A2C));
  // Painted last: the rail reaches y 19 and hides the sleepers' tops, which start at 18.
  p.fill(Shape::rect({0, 12, 1024, 7}), Paint::linear({0, 12}, {0, 19}, hexColor(0xE0E4E8), hexColor(0x7C848C)));
  return p.toImage();
}

Bitmap sideTrain(const SideTrainLook& look) {
  SpritePainter p(512, 128);
  const int cars = std::clamp(look.cars, 0, 3);
  // Vehicles from the right (the engine) to the left.
  const float engineW = look.nose == SideTrainLook::Nose::Long ? 170.f : 150.f;
  // Cars share what the engine and the gaps of 6 leave of 500. With two cars and a 150 engine each
  // is (500 - 150 - 12) / 2 = 169 wide, and the last ends at x = 6. Zero cars skips the division.
  const float carW = cars > 0 ? (500.f - engineW - 6.f * static_cast<float>(cars)) / static_cast<float>(cars) : 0;
  const float bottom = 100, top = 34, height = bottom - top;
  auto bandsOver = [&](const Shape& body, const Shape::Bounds& b) {
    float from = bottom;
    // Each band runs from the previous one's top up to upTo, a fraction of the body height
    // measured from the bottom: 0.5 gives y = 67. Bands must therefore come in rising order. The
    // extra 0.5 overlaps the band below and hides the seam.
    for (const auto& [upTo, colour] : look.bands) {
      const float y = bottom - upTo * height;
      p.fillClipped(Shape::rect({b.min.x - 2, y, b.max.x - b.min.x + 4, from - y + 0.5f}), body, colour);
      from = y;
    }
    // The roof colour takes over from the last band's top; with no bands it runs down to bottom.
    p.fillClipped(Shape::rect({b.min.x - 2, top - 10, b.max.x - b.min.x + 4, from - top + 10}), body, look.roof);
    p.fillClipped(Shape::rect({b.min.x, top, b.max.x - b.min.x, 8}), body, Color(1, 1, 1, 0.18f));
    p.stroke(body, 2, Color(0, 0, 0, 0.45f));
  };
  auto wheels = [&](float x0, float x1) {
    for (float x : {x0 + 18, x0 + 40, x1 - 40, x1 - 18}) {
      p.fill(Shape::circle({x, bottom + 10}, 10), hexColor(0x23272C));
      p.fill(Shape::circle({x, bottom + 10}, 4), hexColor(0x9AA2AA));
    }
    // Drawn after the wheels so that the underframe covers their tops.
    p.fill(Shape::rect({x0 + 6, bottom - 2, x1 - x0 - 12, 6}), hexColor(0x2C3036));
  };
  auto windows = [&](float x0, float x1, int count) {
    // Each window gets an equal slot and gives up 4 on either side; count must not be zero.
    const float gap = (x1 - x0) / static_cast<float>(count);
    for (int i = 0; i < count; ++i)
      p.fill(Shape::roundedRect({x0 + gap * static_cast<float>(i) + 4, top + 16, gap - 8, 20}, 4),
             Paint::linear({0, top + 16}, {0, top + 36}, hexColor(0x9FC3DD), hexColor(0x33495C)));
  };
  // The right edge of the next vehicle; it moves left past each one drawn, plus a gap of 6.
  float right = 506;
  // The engine.
  {
    const float x0 = right - engineW;
    Shape body = Shape::rect({0, 0, 0, 0});
    switch (look.nose) {
      case SideTrainLook::Nose::Flat: body = Shape::roundedRect({x0, top, engineW, height}, 6); break;
      case SideTrainLook::Nose::Round:
        // The squarer rear part stops 20 short of the front, so only the second shape's large
        // radius shapes the nose.
        body = Shape::roundedRect({x0, top, engineW - 20, height}, 6) | Shape::roundedRect({x0 + 40, top, engineW - 40, height}, 24);
        break;
      case SideTrainLook::Nose::Sloped:
        body = Shape::polygon({{x0, top}, {right - 34, top}, {right, top + 30}, {right, bottom}, {x0, bottom}}).inflated(2);
        break;
      case SideTrainLook::Nose::Long:
        // Inflating takes the tip to x = 509, still within the 512 canvas.
        body = Shape::polygon({{x0, top}, {right - 80, top}, {right - 10, bottom - 22}, {right, bottom}, {x0, bottom}}).inflated(3);
        break;
      case SideTrainLook::Nose::Steam: {
        const Shape boiler = Shape::roundedRect({x0 + 40, top + 18, engineW - 40, height - 18}, 22);
        const Shape cab = Shape::roundedRect({x0, top - 2, 54, height + 2}, 5);
        body = boiler | cab | Shape::roundedRect({right - 44, top - 14, 18, 34}, 4);
        break;
      }
    }
    bandsOver(body, body.bounds());
    if (look.nose == SideTrainLook::Nose::Steam) {
      p.fill(Shape::roundedRect({x0 + 10, top + 12, 30, 18}, 4), hexColor(0xF5D27A));
      // The first two wheels are the large ones; the one at right - 38 fails the test and gets
      // radius 11.
      for (float x : {x0 + 56, x0 + 96, right - 38})
        p.fill(Shape::circle({x, bottom + 4}, x < right - 40 ? 18 : 11), hexColor(0x23272C));
    } else {
      // Windows stop short of the front to leave room for the windscreen, farther back on the long
      // nose because its slope starts 80 from the tip.
      windows(x0 + 10, right - (look.nose == SideTrainLook::Nose::Long ? 90 : 44), 3);
      const float sx = look.nose == SideTrainLook::Nose::Long ? right - 78 : right - 38;
      p.fill(Shape::roundedRect({sx, top + 14, 22, 22}, 5), hexColor(0x2B3A48));
      wheels(x0, right);
      p.fill(Shape::circle({right - 8, bottom - 14}, 4), hexColor(0xFFF2B0));
    }
    right = x0 - 6;
  }
  for (int c = 0; c < cars; ++c) {
    const float x0 = right - carW;
    const Shape body = Shape::roundedRect({x0, top, carW, height}, 8);
    bandsOver(body, body.bounds());
    // The cast rounds down: a 169 wide car gets 4 windows.
    windows(x0 + 8, right - 8, std::max(2, static_cast<int>(carW / 34)));
    wheels(x0, right);
    right = x0 - 6;
  }
  return p.toImage();
}

}  // namespace rh::sprites
