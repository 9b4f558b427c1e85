#pragma once
// The stretch of track a train occupies: a run of pieces end to end, each
// traversed forward or backward, with a distance coordinate that grows along
// the train's forward direction. The route is extended piece by piece as the
// train's leading end reaches a joint, choosing among the open pieces there,
// and trimmed behind it, so that a switch is decided when the train reaches
// it, never earlier.
#include <deque>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/physics/RailPiece.h"

namespace rh {

class RailTrack;
class World;

class RailRoute {
 public:
  struct Segment {
    RailTrack* track = nullptr;
    ComponentId trackId;
    int piece = -1;
    bool reversed = false;  // traversed from the piece's end to its start
    double start = 0;       // route coordinate of the segment's start
    double length = 0;
    double end() const { return start + length; }
  };

  // Pieces closer than this at their ends, with directions within about 6
  // degrees, are joined.
  static constexpr float kJoinDistance = 0.05f;
  static constexpr float kJoinCosine = 0.995f;

  void clear() { segments_.clear(); }
  bool empty() const { return segments_.empty(); }
  void reset(RailTrack& track, int piece, bool reversed, double start);
  double begin() const { return segments_.empty() ? 0 : segments_.front().start; }
  double end() const { return segments_.empty() ? 0 : segments_.back().end(); }
  const std::deque<Segment>& segments() const { return segments_; }

  // World-space point at a route coordinate (clamped to the route); the
  // tangent points along the route.
  RailPoint at(double u) const;
  const Segment* segmentAt(double u) const;
  // Distance along the piece of a route coordinate inside `seg`.
  static double pieceDistance(const Segment& seg, double u);

  // Adds the open piece that continues the route at its front (or back).
  // False at the end of the open track.
  bool extendFront(const std::vector<RailTrack*>& tracks);
  bool extendBack(const std::vector<RailTrack*>& tracks);
  // Drops whole segments outside [from, to]; at least one stays.
  void trim(double from, double to);
  // False when a piece's track has gone or been switched off.
  bool isValid(const World& world) const;

  // The route coordinate nearest to `p` among segments overlapping
  // [from, to], and its distance from p.
  double project(const Vec3& p, double from, double to, float* separation) const;

 private:
  std::deque<Segment> segments_;
};

}  // namespace rh
