/*
 * Keeps the pieces under a train as a deque of adjoining segments on one growing coordinate. New
 * pieces are found by geometry alone, by comparing the position and heading of a route end with
 * the ends of the open pieces of the given tracks. Adding at either end leaves existing
 * coordinates as they are. Segments hold plain track pointers, so validity has to be checked
 * before the route is used after tracks may have gone.
 */
#include "platform/physics/RailRoute.h"

#include <algorithm>
#include <limits>

#include "platform/engine/World.h"
#include "platform/physics/RailTrack.h"

namespace rh {

namespace {

// A null track means that nothing continues from the point.
struct Leaving {
  RailTrack* track = nullptr;
  int piece = -1;
  bool forward = true;  // along the piece from its start
};

// The first open piece, among all tracks, that leaves `pos` heading along `dir`.
Leaving findLeaving(const std::vector<RailTrack*>& tracks, const Vec3& pos, const Vec3& dir) {
  for (RailTrack* t : tracks) {
    for (int i = 0; i < t->pieceCount(); ++i) {
      const float len = t->piece(i).length();
      if (len < 1e-4f || !t->isOpen(i)) continue;
      const RailPoint s = t->pointAt(i, 0);
      // Tracks are tried in list order and pieces by index, so if pieces 3 and 4 both start here
      // and are open, 3 is taken.
      if (glm::length(s.position - pos) <= RailRoute::kJoinDistance && glm::dot(s.tangent, dir) >= RailRoute::kJoinCosine)
        return {t, i, true};
      const RailPoint e = t->pointAt(i, len);
      // Leaving from a piece's end means running against its tangent, hence the minus. It also
      // keeps the route from turning back: the piece just travelled has its end here, but its
      // reversed tangent gives -1.
      if (glm::length(e.position - pos) <= RailRoute::kJoinDistance && -glm::dot(e.tangent, dir) >= RailRoute::kJoinCosine)
        return {t, i, false};
    }
  }
  return {};
}

}  // namespace

void RailRoute::reset(RailTrack& track, int piece, bool reversed, double start) {
  segments_.clear();
  segments_.push_back({&track, track.id(), piece, reversed, start, track.piece(piece).length()});
}

// For a reversed segment starting at 100 with length 40, coordinate 110 is 10 into the segment and
// so 30 along the piece.
double RailRoute::pieceDistance(const Segment& seg, double u) {
  const double d = std::clamp(u - seg.start, 0.0, seg.length);
  return seg.reversed ? seg.length - d : d;
}

const RailRoute::Segment* RailRoute::segmentAt(double u) const {
  if (segments_.empty()) return nullptr;
  // Coordinates before the route fall to the first segment and those past it to the last, where
  // pieceDistance clamps them. A joint belongs to the later segment: with 0 to 40 and 40 to 60, 40
  // gives the second.
  if (u <= segments_.front().start) return &segments_.front();
  // Few segments: a train spans a handful of pieces.
  for (const Segment& s : segments_)
    if (u < s.end()) return &s;
  return &segments_.back();
}

RailPoint RailRoute::at(double u) const {
  const Segment* seg = segmentAt(u);
  if (!seg) return {};
  RailPoint p = seg->track->pointAt(seg->piece, static_cast<float>(pieceDistance(*seg, u)));
  if (seg->reversed) p.tangent = -p.tangent;
  return p;
}

bool RailRoute::extendFront(const std::vector<RailTrack*>& tracks) {
  if (segments_.empty()) return false;
  const RailPoint p = at(end());
  const Leaving l = findLeaving(tracks, p.position, p.tangent);
  if (!l.track) return false;
  segments_.push_back({l.track, l.track->id(), l.piece, !l.forward, end(), l.track->piece(l.piece).length()});
  return true;
}

bool RailRoute::extendBack(const std::vector<RailTrack*>& tracks) {
  if (segments_.empty()) return false;
  const RailPoint p = at(begin());
  const Leaving l = findLeaving(tracks, p.position, -p.tangent);
  if (!l.track) return false;
  // Leaving backwards along the piece's direction means the route runs
  // against it.
  const double len = l.track->piece(l.piece).length();
  // Growing backwards lowers the start instead of shifting the rest: with the route beginning at
  // 10, a piece of length 25 starts at -15.
  segments_.push_front({l.track, l.track->id(), l.piece, l.forward, begin() - len, len});
  return true;
}

void RailRoute::trim(double from, double to) {
  while (segments_.size() > 1 && segments_.front().end() < from) segments_.pop_front();
  while (segments_.size() > 1 && segments_.back().start > to) segments_.pop_back();
}

bool RailRoute::isValid(const World& world) const {
  for (const Segment& s : segments_) {
    // The id is resolved and compared first, so the stored pointer is followed only if it still
    // names a live component.
    const Component* c = world.resolve(s.trackId);
    if (c != s.track || !s.track->isActiveAndEnabled() || s.piece >= s.track->pieceCount()) return false;
  }
  return !segments_.empty();
}

// If no segment overlaps the range, the result is begin() and the separation is the largest float,
// so callers should check the separation. On a tie the earlier segment wins.
double RailRoute::project(const Vec3& p, double from, double to, float* separation) const {
  double best = begin();
  float bestSep = std::numeric_limits<float>::max();
  for (const Segment& s : segments_) {
    if (s.end() < from || s.start > to) continue;
    const Vec3 local = s.track->transform().inverseTransformPoint(p);
    const double d = s.track->piece(s.piece).project(local);
    // Undoes pieceDistance, so that the result is a route coordinate again.
    const double u = s.reversed ? s.start + (s.length - d) : s.start + d;
    const float sep = glm::length(at(u).position - p);
    if (sep < bestSep) {
      bestSep = sep;
      best = u;
    }
  }
  if (separation) *separation = bestSep;
  return best;
}

}  // namespace rh
