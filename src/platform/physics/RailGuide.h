#pragma once
// Keeps the bodies of a train on the rails (see RailTrack).
//
// The guide treats its bodies as one train coupled without slack: they share
// one speed along the track, and each stays where it stood on the train when
// it joined: on the centre line of the pieces under it with the height and
// the place across the train it had (the train as a whole is centred on the
// line), facing along the track. A car given a length is
// laid along the chord between the points half its length ahead and behind,
// as if carried by bogies at its ends.
//
// The train's motion, once a step, with every body's force along the track:
//   F = Σ (force·tangent) + Σ wheels (torque·axle) / radius + Σ m g·tangent
//   v ← (v + dt·(F − R)/M) / (1 + dt·C/M),  M = Σ m,  C = Σ m·drag
// so the train's drag is the mass-weighted mean of its bodies' drags (give
// wheels a fair share of the mass if their drag is the brake). R is the
// rolling resistance, Σ m |g| (rolling + curve / radius of the piece under
// the body), against the motion: it brings a coasting train to rest, and a
// train at rest stays there while the other forces are smaller than R. A wheel's axle
// is its own X axis; a positive torque about it rolls the wheel along its own
// forward axis, and the wheel turns at speed / radius about it, never faster
// than its maxAngularVelocity (which so caps the train's speed).
//
// Where the track splits, the leading end takes the first open piece; at the
// end of the open track the train stops dead. A released body leaves the
// train for good as a free dynamic body with the train's velocity (crashes).
//
// The guide joins the track at the first physics step after it is enabled,
// at the open piece nearest its first body (within joinRadius), running the
// way that body faces; until then, and while it finds no track, its bodies
// are held where they are. Disabling the guide lets its bodies go.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/physics/RailRoute.h"

namespace rh {

class PhysicsSystem;
class RailTrack;
class Rigidbody;

class RailGuide : public Component {
  RH_COMPONENT(RailGuide)
 public:
  RailGuide() = default;
  // Copies the list of bodies (a template's copy maps it onto its own).
  RailGuide(const RailGuide& o);

  // A car body; `length` > 0 lays it along the chord of that length.
  void addCar(Rigidbody& body, float length = 0);
  // A wheel body of the given rolling radius.
  void addWheel(Rigidbody& body, float radius);
  void release(Rigidbody& body);
  void releaseAll();
  bool holds(const Rigidbody& body) const;
  size_t bodyCount() const { return bodies_.size(); }

  bool isOnTrack() const { return onTrack_; }
  // Along the train's forward direction, units per second.
  float speed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed; }
  // True when the last step ran into the end of the open track.
  bool atTrackEnd() const { return atEnd_; }

  // Rolling resistance as a share of the weight, and the curve's extra share
  // times its radius (metres): 0.65 adds 0.0022 on a 300 m curve. None by default.
  void setResistance(float rolling, float curve) {
    rolling_ = rolling;
    curve_ = curve;
  }
  float rollingResistance() const { return rolling_; }
  float curveResistance() const { return curve_; }

  float joinRadius() const { return joinRadius_; }
  void setJoinRadius(float radius) { joinRadius_ = radius; }

  // Where a held body is: the track, the piece and the distance along it.
  struct Location {
    RailTrack* track = nullptr;
    int piece = -1;
    float distance = 0;
  };
  Location locate(const Rigidbody& body) const;

  void onCloned(const CloneMap& map) override;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsSystem;
  friend class Rigidbody;

  struct BodyEntry {
    Ref<Rigidbody> body;
    bool wheel = false;
    float radius = 0;  // wheels
    float length = 0;  // cars
  };
  struct Member {
    Rigidbody* body = nullptr;
    bool wheel = false;
    float radius = 0;
    float length = 0;
    double offset = 0;   // along the train from its reference point
    Vec3 local{0, 0, 0};  // sideways and vertical offset from the centre line
    Quat rel{1, 0, 0, 0};  // rotation relative to the track frame
    float spin = 0;        // wheels: angle turned about the axle
    float rollSign = 1;
    int depth = 0;
    Vec3 tangent{0, 0, 1};
    Vec3 axle{1, 0, 0};
  };

  // Called by the physics system, in this order, for every sub-step.
  void claimBodies();
  void advance(float dt, const Vec3& gravity, const std::vector<RailTrack*>& tracks);
  float travel(float dt) const;
  uint32_t filterKey() const { return key_; }
  // From the bodies.
  void bodyVelocitySet(Rigidbody& body);
  void bodyLeft(Rigidbody& body);

  void join(const std::vector<RailTrack*>& tracks);
  void letGo(Rigidbody& body);
  void place(float dt);
  // The rolling and curve resistance of the whole train, newtons.
  double resistance(const Vec3& gravity) const;
  void updateExtent();
  const Member* memberOf(const Rigidbody& body) const;

  std::vector<BodyEntry> bodies_;
  float joinRadius_ = 5;
  float rolling_ = 0, curve_ = 0;

  PhysicsSystem* system_ = nullptr;
  uint32_t key_ = 0;
  std::vector<Member> members_;
  RailRoute route_;
  double s_ = 0;
  double lo_ = 0, hi_ = 0;  // extent of the train around s_
  float speed_ = 0;
  bool onTrack_ = false;
  bool needsJoin_ = true;
  bool atEnd_ = false;
  bool warnedNoTrack_ = false;
};

}  // namespace rh
