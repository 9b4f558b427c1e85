#pragma once
// One side of a race, judged from what can be seen of its train: where it is
// along the line, how fast it goes and the limit posted there. A stop counts
// when the train stands within a station's platform; passing a station
// without standing there is a missed stop. Each time the train goes over the
// posted limit (by more than kOverspeedGrace read-out units: the needle
// rides a unit over on a long run at the limit) costs kOverspeedPenalty seconds, each missed stop
// kMissedStopPenalty. The side is finished at the last station, stopped at
// or run past.
#include <cstddef>
#include <vector>

class RaceLane {
 public:
  static constexpr float kOverspeedPenalty = 10;
  static constexpr float kMissedStopPenalty = 60;
  static constexpr float kOverspeedGrace = 2;
  // A train standing slower than this, m/s, has stopped.
  static constexpr float kStanding = 0.1f;

  struct Stop {
    float at = 0;    // the stop point, metres along the line
    float half = 0;  // metres either side of it that count as at the platform
  };

  // The first stop is the one the race starts from; the rest are to be made.
  explicit RaceLane(std::vector<Stop> stops);

  // One look at the train at race time `time` (seconds since the start).
  // `readout` and `limit` are in the speedometer's units.
  void observe(float time, float at, float speed, float readout, int limit);
  // A side that can no longer finish (its level failed) ends here.
  void retire(float time);

  bool finished() const { return finished_; }
  bool retired() const { return retired_; }
  float time() const { return time_; }  // the clock at the finish
  float penalty() const { return overspeeds_ * kOverspeedPenalty + missed_ * kMissedStopPenalty; }
  float total() const { return time_ + penalty(); }
  int overspeeds() const { return overspeeds_; }
  int missedStops() const { return missed_; }
  int stopsMade() const { return made_; }
  int nextStop() const { return static_cast<int>(next_); }

  // Whether `a` has beaten `b`: both finished and `a` on the lower total, or
  // `a` finished and `b` retired. A retired side never wins.
  static bool beats(const RaceLane& a, const RaceLane& b);

 private:
  void passed(float time, bool stopped);

  std::vector<Stop> stops_;
  std::size_t next_ = 1;
  bool over_ = false, finished_ = false, retired_ = false;
  int overspeeds_ = 0, missed_ = 0, made_ = 0;
  float time_ = 0;
};
