#pragma once
// A set of track pieces that trains on RailGuides run along.
//
// Pieces are given in the space of this component's object (so a track moves
// with its object) and connect where one ends at the start or end of another
// with the same direction, within this track or any other enabled track.
// A piece with a gate collider is only there while that collider is switched
// on: a switch is two branches starting from the same pose, each gated by the
// colliders of its pieces; switching one branch's colliders off and the
// other's on sends a train arriving at the split along the open branch.
//
// Built from data: keep a pose, add pieces from it and go on from their end:
//   RailPose p = start;
//   p = track.pieceEnd(track.addStraight(p, 40));
//   p = track.pieceEnd(track.addArc(p, 25, 90, RailTurn::Left));
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/physics/RailPiece.h"

namespace rh {

class BoxCollider;
class Collider;
class PhysicsSystem;

class RailTrack : public Component {
  RH_COMPONENT(RailTrack)
 public:
  RailTrack() = default;
  RailTrack(const RailTrack& o);

  // Each returns the new piece's index.
  int addStraight(const RailPose& start, float length, Collider* gate = nullptr);
  int addArc(const RailPose& start, float radius, float angleDegrees, RailTurn turn, Collider* gate = nullptr);
  int addPiece(const RailPiece& piece, Collider* gate = nullptr);
  void clear();

  int pieceCount() const { return static_cast<int>(pieces_.size()); }
  const RailPiece& piece(int index) const { return pieces_.at(static_cast<size_t>(index)).piece; }
  RailPose pieceEnd(int index) const { return piece(index).end(); }

  // The gate collider of a piece (null for none). A piece whose gate has been
  // destroyed is closed.
  void setGate(int index, Collider* gate);
  Collider* gate(int index) const;
  bool isOpen(int index) const;

  // A box collider under `parent` covering the piece's bed (`width` across,
  // `height` deep below the centre line, along the chord of an arc), made the
  // piece's gate. Its object is named `name`.
  BoxCollider& addGateBox(int index, Transform& parent, const std::string& name, float width = 2.f,
                          float height = 0.2f);

  // In world space.
  RailPoint pointAt(int index, float distance) const;
  RailPose worldPose(const RailPose& local) const;
  // The nearest centre-line point of an open piece: the piece (or -1 when the
  // track has none open) and the distance along it.
  int nearestOpenPiece(const Vec3& worldPoint, float* distanceOut, float* separationOut) const;

  void onCloned(const CloneMap& map) override;
  void onEnable() override;
  void onDisable() override;

 private:
  struct Entry {
    RailPiece piece;
    Ref<Collider> gate;
    bool gated = false;
  };
  std::vector<Entry> pieces_;
  PhysicsSystem* system_ = nullptr;
};

}  // namespace rh
