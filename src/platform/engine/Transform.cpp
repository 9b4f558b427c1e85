/*
 * Keeps a tree of local positions, rotations and scales and derives world values on demand.
 * Setters change local values and stamp this transform alone; localToWorld compares the newest
 * stamp on its parent chain with the one its cached matrix was built from. World-space setters
 * convert into the parent's space and then go through the local setters.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace rh {
namespace {
// One increasing counter serves all transforms, so a new stamp is larger than any given before and
// shows up in the maximum that version() takes.
uint64_t nextVersion() {
  static uint64_t v = 1;
  return ++v;
}
}  // namespace

// Only the changed transform is stamped: what is below it reads the change
// from the stamps above it when asked. Moving a pattern of the endless track
// with a thousand pieces of land on it had stamped each of them, 50 µs.
void Transform::markDirty() { stamp_ = nextVersion(); }

uint64_t Transform::version() const {
  uint64_t v = stamp_;
  for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->stamp_);
  return v;
}

void Transform::setLocalPosition(const Vec3& p) {
  localPos_ = p;
  markDirty();
}

void Transform::setLocalRotation(const Quat& q) {
  localRot_ = glm::normalize(q);
  markDirty();
}

void Transform::setLocalScale(const Vec3& s) {
  localScale_ = s;
  markDirty();
}

// The returned reference is to the cache, so a later call after a change overwrites what it shows.
const Mat4& Transform::localToWorld() const {
  if (const uint64_t v = version(); v != worldVersion_) {
    Mat4 local = glm::translate(Mat4(1.f), localPos_) * glm::mat4_cast(localRot_) * glm::scale(Mat4(1.f), localScale_);
    world_ = parent_ ? parent_->localToWorld() * local : local;
    worldVersion_ = v;
  }
  return world_;
}

Vec3 Transform::position() const {
  if (!parent_) return localPos_;
  return Vec3(localToWorld()[3]);
}

void Transform::setPosition(const Vec3& p) {
  setLocalPosition(parent_ ? Vec3(parent_->worldToLocal() * Vec4(p, 1.f)) : p);
}

Quat Transform::rotation() const { return parent_ ? glm::normalize(parent_->rotation() * localRot_) : localRot_; }

// World rotation is parent times local, so the parent's inverse goes on the left.
void Transform::setRotation(const Quat& q) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
  setPosition(p);
  setRotation(q);
}

// A plain per-axis product: rotations between the levels are not taken into account.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
  const Vec3 dir = target - position();
  // A target at this position gives no direction, so the rotation stays as it is.
  if (glm::length(dir) < 1e-6f) return;
  setRotation(lookRotation(dir, worldUp));
}

void Transform::translate(const Vec3& delta, Space space) {
  // Self turns the delta by the rotation but does not scale it, so its length stays in world
  // units.
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) {
  const Quat q = quatFromEuler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    setLocalRotation(localRot_ * q);
  else
    setRotation(q * rotation());
}

Vec3 Transform::transformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1.f)); }

Vec3 Transform::inverseTransformPoint(const Vec3& world) const { return Vec3(worldToLocal() * Vec4(world, 1.f)); }

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  // isChildOf also counts the transform itself.
  if (parent && parent->isChildOf(*this)) return;  // would make a cycle
  // World values and the active state must be read before the link changes, as they depend on the
  // old parent.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  const bool wasActive = owner_->activeInHierarchy();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    localPos_ = parent_ ? Vec3(parent_->worldToLocal() * Vec4(wp, 1.f)) : wp;
    localRot_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * wr) : wr;
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.f);
    // World scale 6 under a parent scale of 2 gives local 3. A zero parent scale cannot be divided
    // out, so the world value is used as it is.
    localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
  }
  // Needed even when the local values stay: the new stamp exceeds those of both parent chains, so
  // the cached matrix cannot pass for current.
  markDirty();
  owner_->world().onParentChanged(*owner_, wasActive);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject().name() == head) {
      if (slash == std::string_view::npos) return c;
      // Siblings may share a name: when the first "a" has no "b" below it, "a/b" goes on to the
      // next "a".
      if (Transform* deeper = c->find(path.substr(slash + 1))) return deeper;
    }
  }
  return nullptr;
}

bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

int Transform::siblingIndex() const {
  // A root has no sibling list here, so it reports 0.
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

}  // namespace rh
