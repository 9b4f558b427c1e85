/*
 * Moves a train of bodies along a rail route as one rigid chain with a single position s_ and a
 * single speed speed_. Listed bodies are claimed as members, join() finds the nearest track and
 * gives each member a fixed offset along the route, and advance() turns the forces on all members
 * into one speed and then moves s_. place() finally writes transforms and velocities back to the
 * bodies. The route grows ahead and behind as the train needs it and is trimmed to the span lo_ to
 * hi_ around s_. A change of members or an invalid route asks for a new join.
 */
#include "platform/physics/RailGuide.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RailTrack.h"
#include "platform/physics/Rigidbody.h"

namespace rh {

namespace {

int depthOf(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

struct Frame {
  Vec3 position;
  Quat rotation;
  Vec3 tangent;
};

// A body with length is set like a car on two bogies: its ends lie on the rail and its middle on
// the chord between them, so in a curve it sits slightly inside the line. Zero length takes the
// rail point itself.
Frame frameAt(const RailRoute& route, double u, float length) {
  Vec3 t, p, up;
  if (length > 0) {
    const RailPoint a = route.at(u - 0.5 * length), b = route.at(u + 0.5 * length);
    const Vec3 chord = b.position - a.position;
    const float len = glm::length(chord);
    t = len > 1e-5f ? chord / len : a.tangent;
    p = 0.5f * (a.position + b.position);
    up = glm::normalize(a.up + b.up);
  } else {
    const RailPoint a = route.at(u);
    t = a.tangent;
    p = a.position;
    up = a.up;
  }
  return {p, lookRotation(t, up), t};
}

}  // namespace

// Copies only the settings and the body list. Members, route and speed are not taken over, and the
// list is pointed at the cloned bodies in onCloned().
RailGuide::RailGuide(const RailGuide& o) : Component(o), bodies_(o.bodies_), joinRadius_(o.joinRadius_), rolling_(o.rolling_), curve_(o.curve_) {}

void RailGuide::addCar(Rigidbody& body, float length) {
  if (holds(body)) return;
  bodies_.push_back({Ref<Rigidbody>(&body), false, 0, std::max(length, 0.f)});
}

void RailGuide::addWheel(Rigidbody& body, float radius) {
  if (holds(body)) return;
  // The lower bound on the radius matters because advance() and place() divide by it.
  bodies_.push_back({Ref<Rigidbody>(&body), true, std::max(radius, 0.001f), 0});
}

bool RailGuide::holds(const Rigidbody& body) const {
  return std::any_of(bodies_.begin(), bodies_.end(), [&](const BodyEntry& e) { return e.body.id() == body.id(); });
}

void RailGuide::release(Rigidbody& body) {
  bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(),
                               [&](const BodyEntry& e) { return e.body.id() == body.id(); }),
                bodies_.end());
  if (body.guide_ == this) letGo(body);
}

void RailGuide::releaseAll() {
  // letGo() erases from members_, so the bodies are gathered first rather than released while
  // iterating.
  std::vector<Rigidbody*> held;
  for (const Member& m : members_) held.push_back(m.body);
  bodies_.clear();
  for (Rigidbody* b : held) letGo(*b);
}

void RailGuide::letGo(Rigidbody& body) {
  members_.erase(std::remove_if(members_.begin(), members_.end(), [&](const Member& m) { return m.body == &body; }),
                 members_.end());
  // Cleared before the system calls below, so that they see a body without a guide.
  body.guide_ = nullptr;
  updateExtent();
  if (body.system_) {
    // Free from here on, moving as it moved on the train.
    body.system_->updateBody(body);
    body.system_->updateBodyVelocity(body);
  }
}

// Unlike letGo(), this makes no calls to the system. The list entry goes only if the body is
// destroyed; otherwise it stays, and claimBodies() can take the body up again.
void RailGuide::bodyLeft(Rigidbody& body) {
  if (body.isDestroyed())
    bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(),
                                 [&](const BodyEntry& e) { return e.body.id() == body.id(); }),
                  bodies_.end());
  members_.erase(std::remove_if(members_.begin(), members_.end(), [&](const Member& m) { return m.body == &body; }),
                 members_.end());
  body.guide_ = nullptr;
  updateExtent();
}

// Setting the velocity of one member sets the speed of the whole train, but only the part along
// the track counts: (3, 0, 4) on a tangent of (0, 0, 1) gives 4.
void RailGuide::bodyVelocitySet(Rigidbody& body) {
  if (const Member* m = memberOf(body)) speed_ = glm::dot(body.velocity_, m->tangent);
}

const RailGuide::Member* RailGuide::memberOf(const Rigidbody& body) const {
  for (const Member& m : members_)
    if (m.body == &body) return &m;
  return nullptr;
}

RailGuide::Location RailGuide::locate(const Rigidbody& body) const {
  const Member* m = memberOf(body);
  if (!m || !onTrack_) return {};
  const double u = s_ + m->offset;
  const RailRoute::Segment* seg = route_.segmentAt(u);
  if (!seg) return {};
  return {seg->track, seg->piece, static_cast<float>(RailRoute::pieceDistance(*seg, u))};
}

void RailGuide::onCloned(const CloneMap& map) {
  for (BodyEntry& e : bodies_) e.body = map.map(e.body);
}

void RailGuide::onEnable() {
  system_ = PhysicsSystem::of(world());
  if (!system_) return;
  system_->addGuide(*this);
  onTrack_ = false;
  needsJoin_ = true;
  claimBodies();
}

// bodies_ is kept, so enabling the guide again claims the same bodies.
void RailGuide::onDisable() {
  std::vector<Rigidbody*> held;
  for (const Member& m : members_) held.push_back(m.body);
  for (Rigidbody* b : held) letGo(*b);
  members_.clear();
  route_.clear();
  onTrack_ = false;
  if (system_) system_->removeGuide(*this);
  system_ = nullptr;
}

void RailGuide::claimBodies() {
  if (!system_) return;
  bool added = false;
  for (const BodyEntry& e : bodies_) {
    Rigidbody* rb = e.body.get();
    // Bodies that already have a guide are skipped, so repeated calls add no duplicates and never
    // take a body from another train.
    if (!rb || !rb->isActiveAndEnabled() || !rb->system_ || rb->guide_) continue;
    rb->guide_ = this;
    rb->trainKey_ = key_;
    Member m;
    m.body = rb;
    m.wheel = e.wheel;
    m.radius = e.radius;
    m.length = e.length;
    m.depth = depthOf(rb->transform());
    members_.push_back(m);
    system_->updateBody(*rb);
    added = true;
  }
  if (!added) return;
  // Parents are placed before their children.
  std::stable_sort(members_.begin(), members_.end(), [](const Member& a, const Member& b) { return a.depth < b.depth; });
  needsJoin_ = true;
}

float RailGuide::travel(float dt) const { return onTrack_ ? std::fabs(speed_) * dt : 0.f; }

// lo_ and hi_ are relative to s_. A car of length 20 at offset -15 covers -25 to -5; a wheel has
// no length and counts as a point.
void RailGuide::updateExtent() {
  if (members_.empty()) {
    lo_ = hi_ = 0;
    return;
  }
  lo_ = std::numeric_limits<double>::max();
  hi_ = -lo_;
  for (const Member& m : members_) {
    lo_ = std::min(lo_, m.offset - 0.5 * m.length);
    hi_ = std::max(hi_, m.offset + 0.5 * m.length);
  }
}

// Leaves onTrack_ false if no open piece is within joinRadius_; needsJoin_ then stays set and each
// advance() tries again. The warning is logged once until a join succeeds.
void RailGuide::join(const std::vector<RailTrack*>& tracks) {
  needsJoin_ = false;
  onTrack_ = false;
  if (members_.empty()) return;
  // The first listed body that is on the train decides where and which way.
  const Member* anchor = &members_.front();
  for (const BodyEntry& e : bodies_)
    if (const Member* m = e.body.get() ? memberOf(*e.body.get()) : nullptr) {
      anchor = m;
      break;
    }
  const Vec3 anchorPos = anchor->body->transform().position();
  RailTrack* bestTrack = nullptr;
  int bestPiece = -1;
  float bestDist = 0, bestSep = std::numeric_limits<float>::max();
  for (RailTrack* t : tracks) {
    float dist = 0, sep = 0;
    const int piece = t->nearestOpenPiece(anchorPos, &dist, &sep);
    if (piece >= 0 && sep < bestSep) {
      bestTrack = t;
      bestPiece = piece;
      bestDist = dist;
      bestSep = sep;
    }
  }
  if (!bestTrack || bestSep > joinRadius_) {
    if (!warnedNoTrack_) {
      char radius[32];
      std::snprintf(radius, sizeof radius, "%g", joinRadius_);
      Log::warning("RailGuide on '" + name() + "': no open track within " + radius + " units of '" +
                   anchor->body->name() + "'; the train is held where it stands");
    }
    warnedNoTrack_ = true;
    needsJoin_ = true;  // a track may come later
    return;
  }
  warnedNoTrack_ = false;
  const RailPoint pt = bestTrack->pointAt(bestPiece, bestDist);
  const bool reversed = glm::dot(anchor->body->transform().forward(), pt.tangent) < 0;
  const double len = bestTrack->piece(bestPiece).length();
  route_.reset(*bestTrack, bestPiece, reversed, 0);
  // Distance is counted in the direction the train faces. On a piece 50 long, 12 from its start
  // becomes 38 when reversed.
  s_ = reversed ? len - bestDist : bestDist;
  const Vec3 t = route_.at(s_).tangent;

  // First guess of each body's place along the train, then the exact one on
  // the pieces the train covers.
  for (Member& m : members_) m.offset = glm::dot(m.body->transform().position() - pt.position, t);
  auto cover = [&] {
    updateExtent();
    while (s_ + hi_ + 1 > route_.end())
      if (!route_.extendFront(tracks)) break;
    while (s_ + lo_ - 1 < route_.begin())
      if (!route_.extendBack(tracks)) break;
  };
  cover();
  for (Member& m : members_) {
    const double u = route_.project(m.body->transform().position(), route_.begin(), route_.end(), nullptr);
    m.offset = u - s_;
  }
  // Offsets measured along a curve can reach farther than the straight estimate, so the route may
  // need more pieces.
  cover();
  if (s_ + hi_ > route_.end() + 1e-3 || s_ + lo_ < route_.begin() - 1e-3)
    Log::warning("RailGuide on '" + name() + "': the train is longer than the open track it stands on");

  float sideways = 0;
  for (Member& m : members_) {
    Rigidbody& rb = *m.body;
    const Frame f = frameAt(route_, s_ + m.offset, m.length);
    const Quat inv = glm::inverse(f.rotation);
    m.local = inv * (rb.transform().position() - f.position);
    // The place along the track is held by offset alone; only the sideways and upward parts are
    // kept here.
    m.local.z = 0;
    sideways += m.local.x;
    m.rel = glm::normalize(inv * rb.transform().rotation());
    m.spin = 0;
    m.rollSign = (m.rel * kForward).z >= 0 ? 1.f : -1.f;
    m.tangent = f.tangent;
    m.axle = f.rotation * m.rel * kRight;
  }
  // The train as a whole is centred on the line; its bodies keep their
  // places across it (wheels their gauge).
  sideways /= static_cast<float>(members_.size());
  // Sideways places of 0.9 and -0.5 have a mean of 0.2 and become 0.7 and -0.7.
  for (Member& m : members_) m.local.x -= sideways;
  // A train joining from rest takes its first body's speed along the track.
  if (speed_ == 0) speed_ = glm::dot(anchor->body->velocity_, t);
  onTrack_ = true;
  route_.trim(s_ + lo_, s_ + hi_);
  // A zero step puts the bodies on the rails without rolling the wheels.
  place(0);
}

void RailGuide::advance(float dt, const Vec3& gravity, const std::vector<RailTrack*>& tracks) {
  atEnd_ = false;
  if (members_.empty()) return;
  if (onTrack_ && !route_.isValid(world())) needsJoin_ = true;
  if (needsJoin_) join(tracks);
  if (!onTrack_) {
    for (Member& m : members_) {
      m.body->velocity_ = Vec3(0);
      m.body->angularVelocity_ = Vec3(0);
    }
    return;
  }
  double mass = 0, dragSum = 0, force = 0;
  double cap = std::numeric_limits<double>::max();
  for (const Member& m : members_) {
    const Rigidbody& rb = *m.body;
    mass += rb.mass_;
    dragSum += static_cast<double>(rb.mass_) * rb.drag_;
    force += glm::dot(rb.force_, m.tangent);
    if (rb.useGravity_) force += rb.mass_ * glm::dot(gravity, m.tangent);
    if (m.wheel) {
      // Torque on a wheel acts as a push at its rim: 100 on a radius of 0.5 gives 200.
      force += glm::dot(rb.torque_, m.axle) / m.radius * m.rollSign;
      // The wheel that reaches its spin limit first caps the train: 50 rad/s at radius 0.5 allows
      // 25 units per second.
      cap = std::min(cap, static_cast<double>(rb.maxAngularVelocity_) * m.radius);
    }
  }
  const double resist = resistance(gravity);
  double v = 0;
  if (speed_ != 0) {
    const double along = speed_ > 0 ? 1 : -1;
    // Resistance works against the motion, and drag is divided in, so however strong it is it
    // cannot reverse the speed. At speed 10, mass 1000, resistance 500, no other force or drag and
    // dt 0.02, the result is 9.99.
    v = (speed_ + dt * (force - along * resist) / mass) / (1.0 + dt * dragSum / mass);
    // Brought to rest by the resistance alone, the train stays at rest.
    if (v * along < 0 && std::abs(force) <= resist) v = 0;
  } else if (std::abs(force) > resist) {
    // From rest the train moves only if the force exceeds the resistance, and only the excess
    // accelerates it.
    v = dt * (force - (force > 0 ? resist : -resist)) / mass / (1.0 + dt * dragSum / mass);
  }
  v = std::clamp(v, -cap, cap);
  double s = s_ + v * dt;
  while (s + hi_ > route_.end()) {
    if (route_.extendFront(tracks)) continue;
    // With no more track the front stops exactly at the end: a route end of 100 and hi_ of 12 put
    // s at 88. The loop below does the same at the rear.
    s = route_.end() - hi_;
    v = 0;
    atEnd_ = true;
    break;
  }
  while (s + lo_ < route_.begin()) {
    if (route_.extendBack(tracks)) continue;
    s = route_.begin() - lo_;
    v = 0;
    atEnd_ = true;
    break;
  }
  s_ = s;
  speed_ = static_cast<float>(v);
  route_.trim(s_ + lo_, s_ + hi_);
  place(dt);
}

// Each member adds its weight times rolling_, plus curve_ divided by the radius when it stands on
// an arc. A curve_ of 0.5 on radius 200 adds 0.0025.
double RailGuide::resistance(const Vec3& gravity) const {
  if (rolling_ <= 0 && curve_ <= 0) return 0;
  const double g = glm::length(gravity);
  double r = 0;
  for (const Member& m : members_) {
    double share = rolling_;
    if (curve_ > 0)
      if (const RailRoute::Segment* seg = route_.segmentAt(s_ + m.offset); seg && seg->track) {
        const RailPiece& piece = seg->track->piece(seg->piece);
        if (piece.isArc() && piece.radius() > 0) share += curve_ / piece.radius();
      }
    r += m.body->mass_ * g * share;
  }
  return r;
}

// Relies on members_ being sorted by depth: a parent moved after its child would carry the child
// off its place.
void RailGuide::place(float dt) {
  constexpr float kTwoPi = 6.28318530718f;
  for (Member& m : members_) {
    Rigidbody& rb = *m.body;
    const Frame f = frameAt(route_, s_ + m.offset, m.length);
    Quat rot = f.rotation * m.rel;
    m.tangent = f.tangent;
    m.axle = rot * kRight;
    rb.velocity_ = speed_ * f.tangent;
    if (m.wheel) {
      const float rate = speed_ / m.radius * m.rollSign;
      // Wrapped to one turn so the angle stays small and keeps its precision on long runs. Speed
      // 10 on radius 0.5 is 20 rad/s, or 0.4 rad in a 0.02 step.
      m.spin = std::fmod(m.spin + rate * dt, kTwoPi);
      rot = rot * glm::angleAxis(m.spin, kRight);
      rb.angularVelocity_ = m.axle * rate;
    } else {
      rb.angularVelocity_ = Vec3(0);
    }
    rb.transform().setPositionAndRotation(f.position + f.rotation * m.local, glm::normalize(rot));
  }
}

}  // namespace rh
