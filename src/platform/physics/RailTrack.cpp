/*
 * Stores pieces in the space of the track's object and answers queries about them in world space.
 * Enabling enters the track in the physics system's list and disabling takes it out. A piece is
 * known by its position in the vector, so adding pieces keeps earlier indices good while clearing
 * voids them. Whether a piece is open is read from its gate at each query, so switching a collider
 * needs no call here.
 */
#include "platform/physics/RailTrack.h"

#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"

namespace rh {

// The system pointer is not copied, so the copy is unregistered until it is enabled. The gates
// still refer to the source's colliders until onCloned maps them.
RailTrack::RailTrack(const RailTrack& o) : Component(o), pieces_(o.pieces_) {}

int RailTrack::addPiece(const RailPiece& piece, Collider* gate) {
  // The flag records that a gate was given, since the reference alone could not tell a destroyed
  // gate from none.
  Entry e{piece, Ref<Collider>(gate), gate != nullptr};
  pieces_.push_back(e);
  return pieceCount() - 1;
}

int RailTrack::addStraight(const RailPose& start, float length, Collider* gate) {
  return addPiece(RailPiece::straight(start, length), gate);
}

int RailTrack::addArc(const RailPose& start, float radius, float angleDegrees, RailTurn turn, Collider* gate) {
  return addPiece(RailPiece::arc(start, radius, angleDegrees, turn), gate);
}

void RailTrack::clear() { pieces_.clear(); }

void RailTrack::setGate(int index, Collider* gate) {
  // An index out of range, negative ones included, makes at() throw std::out_of_range.
  Entry& e = pieces_.at(static_cast<size_t>(index));
  e.gate = Ref<Collider>(gate);
  e.gated = gate != nullptr;
}

Collider* RailTrack::gate(int index) const { return pieces_.at(static_cast<size_t>(index)).gate.get(); }

bool RailTrack::isOpen(int index) const {
  const Entry& e = pieces_.at(static_cast<size_t>(index));
  if (!e.gated) return true;
  const Collider* c = e.gate.get();
  return c && c->isActiveAndEnabled();
}

BoxCollider& RailTrack::addGateBox(int index, Transform& parent, const std::string& name, float width, float height) {
  const RailPiece& p = piece(index);
  const RailPoint a = p.at(0), b = p.at(p.length());
  const Vec3 chord = b.position - a.position;
  const float chordLength = glm::length(chord);
  // When the ends all but coincide the chord has no usable direction, so the start tangent stands
  // in and the division by zero is avoided.
  const Vec3 dir = chordLength > 1e-5f ? chord / chordLength : a.tangent;
  // An arc bulges from its chord by the sagitta: widen the box to cover it.
  float across = width;
  if (p.isArc()) {
    const float half = 0.5f * p.length() / p.radius();
    // For radius 25 and 90 degrees the sagitta is about 7.32, so a width of 2 becomes 9.32.
    // Centred 3.66 from the chord, the box reaches 1 beyond both the chord and the arc's middle.
    across += p.radius() * (1.f - std::cos(half));
  }
  // An arc's box sits halfway between its chord and its middle.
  const Vec3 chordMiddle = 0.5f * (a.position + b.position);
  const Vec3 middle = p.isArc() ? 0.5f * (chordMiddle + p.at(0.5f * p.length()).position) : chordMiddle;
  const RailPose local{middle, lookRotation(dir, a.up)};
  const RailPose world = worldPose(local);
  GameObject& o = this->world().createObject(name, &parent);
  // The pose is set in world space because the parent need not be the track's own object.
  o.transform().setPositionAndRotation(world.position, world.rotation);
  auto& box = o.addComponent<BoxCollider>();
  box.setSize({across, height, chordLength});
  // Lowered by half its height, the box has its top face level with the centre line.
  box.setCentre({0, -0.5f * height, 0});
  setGate(index, &box);
  return box;
}

RailPose RailTrack::worldPose(const RailPose& local) const {
  const Transform& t = transform();
  return {t.transformPoint(local.position), glm::normalize(t.rotation() * local.rotation)};
}

RailPoint RailTrack::pointAt(int index, float distance) const {
  RailPoint p = piece(index).at(distance);
  const Transform& t = transform();
  // A root track with an identity transform has its pieces in world space already, so the
  // transform work is skipped.
  if (!t.parent() && t.localPosition() == Vec3(0) && t.localRotation() == Quat(1, 0, 0, 0) &&
      t.localScale() == Vec3(1))
    return p;
  const Quat r = t.rotation();
  p.position = t.transformPoint(p.position);
  // Directions take the rotation only; position and scale must not affect them.
  p.tangent = glm::normalize(r * p.tangent);
  p.up = glm::normalize(r * p.up);
  return p;
}

// Candidates are compared in the track's space, which needs a single inverse transform, and a tie
// keeps the lower index. With no open piece the result is -1 and the outputs are left untouched.
int RailTrack::nearestOpenPiece(const Vec3& worldPoint, float* distanceOut, float* separationOut) const {
  const Vec3 local = transform().inverseTransformPoint(worldPoint);
  int best = -1;
  float bestSep = std::numeric_limits<float>::max(), bestDist = 0;
  for (int i = 0; i < pieceCount(); ++i) {
    if (!isOpen(i)) continue;
    const RailPiece& p = pieces_[static_cast<size_t>(i)].piece;
    const float d = p.project(local);
    const float sep = glm::length(p.at(d).position - local);
    if (sep < bestSep) {
      bestSep = sep;
      bestDist = d;
      best = i;
    }
  }
  if (best >= 0) {
    if (distanceOut) *distanceOut = bestDist;
    // Measured again in world space, since a scaled track makes the local separation differ.
    if (separationOut) *separationOut = glm::length(pointAt(best, bestDist).position - worldPoint);
  }
  return best;
}

void RailTrack::onCloned(const CloneMap& map) {
  for (Entry& e : pieces_) e.gate = map.map(e.gate);
}

void RailTrack::onEnable() {
  system_ = PhysicsSystem::of(world());
  if (system_) system_->addTrack(*this);
}

void RailTrack::onDisable() {
  // Unregisters from the system remembered at enabling; if there was none, nothing is done.
  if (system_) system_->removeTrack(*this);
  system_ = nullptr;
}

}  // namespace rh
