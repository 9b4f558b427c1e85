#include "play/RaceLane.h"

#include <cmath>
#include <utility>

RaceLane::RaceLane(std::vector<Stop> stops) : stops_(std::move(stops)) {
  // A route of one station is over before it starts.
  if (stops_.size() < 2) finished_ = true;
}

void RaceLane::observe(float time, float at, float speed, float readout, int limit) {
  if (finished_) return;
  // One penalty for each time over, however long it stays over; back under
  // by a unit of the read-out before the next one counts.
  if (readout > static_cast<float>(limit) + kOverspeedGrace) {
    if (!over_) ++overspeeds_;
    over_ = true;
  } else if (readout <= static_cast<float>(limit) - 1) {
    over_ = false;
  }
  const Stop& s = stops_[next_];
  if (speed < kStanding && std::abs(at - s.at) <= s.half)
    passed(time, true);
  else if (at > s.at + s.half)
    passed(time, false);
}

void RaceLane::passed(float time, bool stopped) {
  if (stopped)
    ++made_;
  else
    ++missed_;
  if (++next_ < stops_.size()) return;
  finished_ = true;
  time_ = time;
}

void RaceLane::retire(float time) {
  if (finished_) return;
  finished_ = retired_ = true;
  time_ = time;
}

bool RaceLane::beats(const RaceLane& a, const RaceLane& b) {
  if (!a.finished_ || a.retired_) return false;
  if (b.retired_) return true;
  if (!b.finished_) return false;
  return a.total() < b.total();
}
