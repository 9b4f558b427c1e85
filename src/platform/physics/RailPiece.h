#pragma once
// The centre line of one piece of track: a straight or a circular arc, in the
// space of the track that holds it. Distances run from the piece's start.
#include "platform/engine/Math.h"

namespace rh {

enum class RailTurn { Left, Right };

// Forward (+Z) is the direction of the track, up (+Y) the normal of its bed.
struct RailPose {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
};

struct RailPoint {
  Vec3 position{0, 0, 0};
  Vec3 tangent{0, 0, 1};  // unit, in the piece's direction
  Vec3 up{0, 1, 0};
};

class RailPiece {
 public:
  static RailPiece straight(const RailPose& start, float length);
  // An arc in the plane of the start pose, turning by `angleDegrees` (> 0).
  static RailPiece arc(const RailPose& start, float radius, float angleDegrees, RailTurn turn);

  bool isArc() const { return arc_; }
  float length() const { return length_; }
  float radius() const { return radius_; }
  float angleDegrees() const { return arc_ ? glm::degrees(length_ / radius_) : 0.f; }
  RailTurn turn() const { return turnSign_ > 0 ? RailTurn::Right : RailTurn::Left; }
  const RailPose& start() const { return start_; }
  RailPose end() const;
  // The point at `distance` from the start, clamped to the piece.
  RailPoint at(float distance) const;
  // Distance from the start of the centre-line point nearest to `p`.
  float project(const Vec3& p) const;

 private:
  RailPose start_;
  float length_ = 0;
  float radius_ = 0;
  float turnSign_ = 1;  // +1 right, -1 left
  bool arc_ = false;
};

}  // namespace rh
