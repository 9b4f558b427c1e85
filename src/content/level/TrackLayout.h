#pragma once
// The track of a level laid out from its start point: a chain of straights
// and curves, with optional grades, and switches whose two branches start at
// the same point. Each piece is cut into the short rail pieces the physics
// runs on (curves in steps of at most kMaxArcStep degrees, grade changes eased
// over the first metres), all in world space.
//
// The main line is the chain through every switch's line branch (the through
// branch, unless the switch sends the line along its diverging branch and
// leaves the through branch as a siding); its distances run from the start
// point.
#include <optional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/physics/RailPiece.h"

struct TrackCursor {
  rh::Vec3 position{0, 0, 0};
  float heading = 0;  // degrees from +Z towards +X
  float grade = 0;    // percent: metres of rise per 100 m
  float at = 0;       // main-line distance (branches: distance from their switch)
};

struct LaidPiece {
  rh::RailPiece piece = rh::RailPiece::straight({}, 1);
  int switchIndex = -1;    // the switch whose branch this is on, -1 for plain track
  bool diverging = false;  // on that switch's diverging branch
  bool mainLine = true;
  float at = 0;            // main line: distance of the piece's start
};

struct SwitchLayout {
  float at = 0;
  rh::RailTurn side = rh::RailTurn::Left;
  bool rejoins = false;
  // The line goes on along the diverging branch: the through branch is a siding.
  bool lineDiverging = false;
  bool onMainLine = true;  // the split itself lies on the main line
  std::vector<int> through, diverging;  // indices of their pieces
  TrackCursor divergingEnd;
  // The branch off the line (indices of its pieces).
  const std::vector<int>& offLine() const { return lineDiverging ? through : diverging; }
};

struct TrackSample {
  rh::Vec3 position{0, 0, 0};
  rh::Vec3 tangent{0, 0, 1};
  float at = 0;
  bool mainLine = true;
};

class TrackLayout {
 public:
  static constexpr float kMaxArcStep = 5.f;      // degrees
  static constexpr float kGradeEase = 40.f;      // metres over which a grade change is eased
  static constexpr float kMaxGrade = 6.f;        // percent

  void addStraight(TrackCursor& cursor, float length, float grade);
  void addCurve(TrackCursor& cursor, float radius, float angleDegrees, rh::RailTurn turn, float grade);

  // Switches: begin, lay the through branch from the cursor, switch to the
  // diverging branch (the cursor goes back to the split), lay it, end (the
  // cursor goes on from the end of the line's branch). The branch off the
  // line counts its distances from the split.
  int beginSwitch(TrackCursor& cursor, rh::RailTurn side, bool lineDiverging = false);
  void beginDiverging(TrackCursor& cursor);
  void endSwitch(TrackCursor& cursor);

  const std::vector<LaidPiece>& pieces() const { return pieces_; }
  const std::vector<SwitchLayout>& switches() const { return switches_; }
  float length() const { return length_; }
  bool empty() const { return pieces_.empty(); }

  // On the main line, clamped to it.
  rh::RailPoint pointAt(float at) const;
  // How far along the line its point nearest `p` lies, to the decimetre:
  // searched from 30 m behind to 60 m ahead of `near` when that is known (a
  // train moves little between two looks), else along the whole line.
  float nearestDistance(rh::Vec3 p, std::optional<float> near = std::nullopt) const;
  float headingAt(float at) const;
  // Points every `step` metres on every piece (both ends included).
  std::vector<TrackSample> samples(float step) const;

  static rh::RailPose poseOf(const rh::Vec3& position, float heading, float grade);
  static float headingOf(const rh::Vec3& tangent);

 private:
  struct Open {
    int index;
    TrackCursor split;
    TrackCursor throughEnd;
    bool onDiverging = false;
  };
  void lay(TrackCursor& cursor, const rh::RailPiece& piece, float grade);
  float easedGrade(float from, float to, float distance) const;

  std::vector<LaidPiece> pieces_;
  std::vector<SwitchLayout> switches_;
  std::vector<Open> open_;
  std::vector<int> main_;  // main-line pieces in order
  float length_ = 0;
};
