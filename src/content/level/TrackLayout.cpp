/*
 * Lays track by moving a cursor along: straights and curves are cut into short rail pieces, and
 * lay() stores each one, then carries the cursor to its end. While switches are open, a stack
 * remembers their splits, so a new piece is filed under the innermost branch and marked as on or
 * off the main line. Main-line pieces are also indexed in the order laid, and the distance queries
 * search that index. beginSwitch, beginDiverging and endSwitch must therefore be called in that
 * order, and properly nested.
 */
#include "content/level/TrackLayout.h"

#include <algorithm>
#include <cmath>

using rh::RailPiece;
using rh::RailPose;
using rh::RailTurn;
using rh::Vec3;

RailPose TrackLayout::poseOf(const Vec3& position, float heading, float grade) {
  // A climb pitches the forward axis up: a negative angle about +X.
  const float pitch = -glm::degrees(std::atan(grade / 100.f));
  return {position, rh::quatFromEuler({pitch, heading, 0})};
}

// The tangent's height is ignored, so a climb does not change the heading: +Z gives 0 degrees and
// +X gives 90.
float TrackLayout::headingOf(const Vec3& tangent) { return glm::degrees(std::atan2(tangent.x, tangent.z)); }

// Smoothstep between the two grades: from 0 to 2 percent, 10 m in, t is 0.25, the weight 0.156 and
// the grade about 0.31 percent. Past kGradeEase it stays at the target.
float TrackLayout::easedGrade(float from, float to, float distance) const {
  const float t = std::clamp(distance / kGradeEase, 0.f, 1.f);
  return from + (to - from) * (t * t * (3 - 2 * t));
}

void TrackLayout::lay(TrackCursor& cursor, const RailPiece& piece, float grade) {
  LaidPiece laid;
  laid.piece = piece;
  laid.at = cursor.at;
  if (!open_.empty()) {
    laid.switchIndex = open_.back().index;
    laid.diverging = open_.back().onDiverging;
    // A branch of a switch on another switch's siding is off the main line too.
    for (const Open& o : open_)
      if (o.onDiverging != switches_[static_cast<size_t>(o.index)].lineDiverging) laid.mainLine = false;
  }
  const int index = static_cast<int>(pieces_.size());
  pieces_.push_back(laid);
  // Filed by index, because pieces_ may move its elements as it grows.
  if (laid.switchIndex >= 0) {
    auto& sw = switches_[static_cast<size_t>(laid.switchIndex)];
    (laid.diverging ? sw.diverging : sw.through).push_back(index);
  }
  if (laid.mainLine) {
    main_.push_back(index);
    length_ = cursor.at + piece.length();
  }
  const rh::RailPoint end = piece.at(piece.length());
  cursor.position = end.position;
  cursor.heading = headingOf(end.tangent);
  cursor.grade = grade;
  cursor.at += piece.length();
}

void TrackLayout::addStraight(TrackCursor& cursor, float length, float grade) {
  float done = 0;
  const float from = cursor.grade;
  if (std::abs(grade - from) > 1e-4f) {
    // Short steps while the grade eases over, then the rest in one piece.
    const float ease = std::min(kGradeEase, length);
    // A full 40 m ease gives eight steps of 5 m, a 12 m straight three of 4 m.
    const int steps = std::max(1, static_cast<int>(std::ceil(ease / 5.f)));
    for (int i = 0; i < steps; ++i) {
      const float step = ease / static_cast<float>(steps);
      // A piece has one constant grade, so the eased value is taken at the middle of its step.
      const float g = easedGrade(from, grade, done + step * 0.5f);
      lay(cursor, RailPiece::straight(poseOf(cursor.position, cursor.heading, g), step), g);
      done += step;
    }
  }
  // A remainder under a millimetre is dropped rather than laid as a piece of almost no length.
  if (length - done > 1e-3f)
    lay(cursor, RailPiece::straight(poseOf(cursor.position, cursor.heading, grade), length - done), grade);
  cursor.grade = grade;
}

void TrackLayout::addCurve(TrackCursor& cursor, float radius, float angleDegrees, RailTurn turn, float grade) {
  // Rounded up so no step exceeds kMaxArcStep: 12 degrees becomes three steps of 4, each about
  // 20.9 m long at a radius of 300 m.
  const int steps = std::max(1, static_cast<int>(std::ceil(angleDegrees / kMaxArcStep)));
  const float stepAngle = angleDegrees / static_cast<float>(steps);
  const float stepLength = glm::radians(stepAngle) * radius;
  const float from = cursor.grade;
  const float startHeading = cursor.heading;
  const float sign = turn == RailTurn::Right ? 1.f : -1.f;
  for (int i = 0; i < steps; ++i) {
    const float g = easedGrade(from, grade, (static_cast<float>(i) + 0.5f) * stepLength);
    lay(cursor, RailPiece::arc(poseOf(cursor.position, cursor.heading, g), radius, stepAngle, turn), g);
    // Each step starts level across, so on a grade its end tangent leans a
    // hair off the turn; the heading is kept exact so many steps do not drift.
    cursor.heading = startHeading + sign * stepAngle * static_cast<float>(i + 1);
  }
  cursor.grade = grade;
}

int TrackLayout::beginSwitch(TrackCursor& cursor, RailTurn side, bool lineDiverging) {
  SwitchLayout sw;
  sw.at = cursor.at;
  sw.side = side;
  sw.lineDiverging = lineDiverging;
  for (const Open& o : open_)
    if (o.onDiverging != switches_[static_cast<size_t>(o.index)].lineDiverging) sw.onMainLine = false;
  switches_.push_back(sw);
  const int index = static_cast<int>(switches_.size()) - 1;
  // The split is copied before the distance is zeroed below: when the line diverges,
  // beginDiverging needs the main-line distance back.
  open_.push_back({index, cursor, cursor, false});
  if (lineDiverging) cursor.at = 0;
  return index;
}

void TrackLayout::beginDiverging(TrackCursor& cursor) {
  Open& o = open_.back();
  o.throughEnd = cursor;
  o.onDiverging = true;
  const bool line = switches_[static_cast<size_t>(o.index)].lineDiverging;
  cursor = o.split;
  if (!line) cursor.at = 0;
}

// Needs the diverging branch to have been started, since throughEnd is compared with the cursor.
// The branches rejoin when their ends lie within 5 cm and half a degree. If the line diverges, the
// cursor already stands at its end and is left alone.
void TrackLayout::endSwitch(TrackCursor& cursor) {
  Open o = open_.back();
  open_.pop_back();
  SwitchLayout& sw = switches_[static_cast<size_t>(o.index)];
  sw.divergingEnd = cursor;
  const float headingGap = std::abs(rh::deltaAngle(cursor.heading, o.throughEnd.heading));
  sw.rejoins = glm::length(cursor.position - o.throughEnd.position) < 0.05f && headingGap < 0.5f;
  if (!sw.lineDiverging) cursor = o.throughEnd;
}

float TrackLayout::nearestDistance(rh::Vec3 p, std::optional<float> near) const {
  auto distance = [&](float at) { return glm::length(pointAt(at).position - p); };
  const float from = near ? *near - 30 : 0, to = near ? *near + 60 : length();
  const float step = near ? 1.f : 5.f;
  float best = near.value_or(0), bestDistance = 1e30f;
  for (float at = std::max(0.f, from); at <= std::min(length(), to); at += step) {
    const float d = distance(at);
    if (d < bestDistance) bestDistance = d, best = at;
  }
  // Refines by halving: after a 1 m scan it tries 0.5, 0.25, 0.125 and 0.0625 m either way. Trying
  // points past the ends does no harm, as pointAt clamps.
  for (float s = step / 2; s > 0.05f; s /= 2) {
    if (distance(best - s) < distance(best)) best -= s;
    if (distance(best + s) < distance(best)) best += s;
  }
  return std::clamp(best, 0.f, length());
}

rh::RailPoint TrackLayout::pointAt(float at) const {
  if (main_.empty()) return {};
  // Finds the first main piece starting beyond the distance and steps back one: with starts at 0,
  // 5 and 10, a distance of 7 lies 2 m into the second. This relies on main_ being sorted by
  // distance.
  auto it = std::upper_bound(main_.begin(), main_.end(), at,
                             [&](float a, int index) { return a < pieces_[static_cast<size_t>(index)].at; });
  const int index = it == main_.begin() ? main_.front() : *(it - 1);
  const LaidPiece& p = pieces_[static_cast<size_t>(index)];
  return p.piece.at(std::clamp(at - p.at, 0.f, p.piece.length()));
}

float TrackLayout::headingAt(float at) const { return headingOf(pointAt(at).tangent); }

std::vector<TrackSample> TrackLayout::samples(float step) const {
  std::vector<TrackSample> out;
  for (const LaidPiece& p : pieces_) {
    const float len = p.piece.length();
    // A 12 m piece at a step of 5 gives three intervals of 4 m, so four points. Where pieces join,
    // the shared point appears twice.
    const int n = std::max(1, static_cast<int>(std::ceil(len / step)));
    for (int i = 0; i <= n; ++i) {
      const float d = len * static_cast<float>(i) / static_cast<float>(n);
      const rh::RailPoint pt = p.piece.at(d);
      out.push_back({pt.position, pt.tangent, p.at + d, p.mainLine});
    }
  }
  return out;
}
