#include "platform/physics/PhysicsSystem.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RailGuide.h"
#include "platform/physics/RailTrack.h"
#include "platform/physics/Rigidbody.h"

namespace rh {

namespace detail {

struct BodyRec;
struct ColliderRec;

// What a Bullet object stands for: one collider, or a dynamic body's compound.
struct Proxy {
  ColliderRec* collider = nullptr;
  BodyRec* body = nullptr;
};

struct ColliderRec {
  Collider* collider = nullptr;
  const Transform* transform = nullptr;
  const Transform* parent = nullptr;  // when the body it moves with was found
  uint32_t serial = 0;
  std::unique_ptr<btCollisionShape> shape;
  Vec3 scale{1, 1, 1};
  BodyRec* body = nullptr;
  std::unique_ptr<btRigidBody> object;  // its own Bullet object, unless in a compound
  int child = -1;                       // index in the body's compound
  uint64_t version = 0;
  Proxy proxy;
  bool alive = true;
};

enum class BodyMode { Dynamic, Kinematic, Guided };

struct BodyRec {
  Rigidbody* rb = nullptr;
  uint32_t serial = 0;
  BodyMode mode = BodyMode::Dynamic;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> object;  // dynamic bodies
  std::vector<ColliderRec*> colliders;  // every collider that moves with it
  std::vector<ColliderRec*> children;   // those in the compound, by child index
  uint64_t version = 0;
  int depth = 0;
  Vec3 lastPosition{0, 0, 0};
  Vec3 stepVelocity{0, 0, 0};  // before the step: the speed things meet at
  Proxy proxy;
  bool alive = true;
};

}  // namespace detail

using detail::BodyMode;
using detail::BodyRec;
using detail::ColliderRec;
using detail::Proxy;

namespace {

// Static colliders only meet bodies; bodies meet everything.
constexpr int kStaticGroup = 1;
constexpr int kBodyGroup = 2;
// A trigger pair counts as overlapping below zero separation and stops at
// this much (so a shape resting on a volume's face does not flicker); a solid
// pair begins touching at this separation.
constexpr float kTriggerExitSlop = 0.005f;
constexpr float kTouchSlop = 0.001f;

btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Vec3 rhv(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat rhq(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

btTransform poseOf(const Transform& t) { return btTransform(bt(glm::normalize(t.rotation())), bt(t.position())); }

btTransform colliderPose(const Collider& c) {
  const Transform& t = c.transform();
  return btTransform(bt(glm::normalize(t.rotation())), bt(t.transformPoint(c.centre())));
}

// A set of boxes as one shape that owns them.
struct BoxSetShape : btCompoundShape {
  std::vector<std::unique_ptr<btBoxShape>> boxes;
  explicit BoxSetShape(int n) : btCompoundShape(true, n) {}
};

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s, const Vec3& scale) {
  const Vec3 sc = glm::abs(scale);
  constexpr float kMin = 0.0005f;
  switch (s.kind) {
    case ColliderShape::Kind::Boxes: {
      auto set = std::make_unique<BoxSetShape>(static_cast<int>(s.parts.size()));
      for (const ColliderShape::Part& p : s.parts) {
        // Each box keeps its turn; the object's scale stretches it along its own axes.
        const Quat q = glm::normalize(p.rotation);
        Vec3 he;
        for (int i = 0; i < 3; ++i) {
          Vec3 axis(0);
          axis[i] = 1;
          he[i] = std::max(p.halfExtents[i] * glm::length(sc * (q * axis)), kMin);
        }
        set->boxes.push_back(std::make_unique<btBoxShape>(bt(he)));
        set->addChildShape(btTransform(bt(q), bt(p.centre * scale)), set->boxes.back().get());
      }
      return set;
    }
    case ColliderShape::Kind::Box: {
      const Vec3 he = glm::max(s.halfExtents * sc, Vec3(kMin));
      return std::make_unique<btBoxShape>(bt(he));
    }
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(std::max(s.radius * std::max({sc.x, sc.y, sc.z}), kMin));
    case ColliderShape::Kind::Capsule: {
      const int a = std::clamp(s.axis, 0, 2);
      const float across = std::max(sc[(a + 1) % 3], sc[(a + 2) % 3]);
      const float r = std::max(s.radius * across, kMin);
      const float h = std::max(s.height * sc[a] - 2 * r, 0.f);
      if (a == 0) return std::make_unique<btCapsuleShapeX>(r, h);
      if (a == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
      return std::make_unique<btCapsuleShape>(r, h);
    }
  }
  return std::make_unique<btSphereShape>(0.5f);
}

ColliderRec* recOf(const btCollisionObject* o, int child) {
  const auto* p = static_cast<const Proxy*>(o->getUserPointer());
  if (!p) return nullptr;
  if (p->collider) return p->collider->alive ? p->collider : nullptr;
  if (p->body && child >= 0 && child < static_cast<int>(p->body->children.size())) return p->body->children[child];
  return nullptr;
}

// Colliders of one body or one train never meet.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    const int ka = static_cast<const btCollisionObject*>(a->m_clientObject)->getUserIndex();
    const int kb = static_cast<const btCollisionObject*>(b->m_clientObject)->getUserIndex();
    return ka == 0 || ka != kb;
  }
};

struct PairState {
  Collider* a = nullptr;
  Collider* b = nullptr;
  bool trigger = false;
  uint64_t seen = 0;
};

enum class EventKind { Enter, Exit, Begin };

struct Event {
  EventKind kind = EventKind::Enter;
  Collider* a = nullptr;
  Collider* b = nullptr;
  uint64_t pair = 0;
  std::vector<ContactPoint> contacts;  // as seen from a
  Vec3 velocityA{0, 0, 0};
  Vec3 velocityB{0, 0, 0};
};

Vec3 velocityOf(const ColliderRec& c) { return c.body ? c.body->stepVelocity : Vec3(0); }

// ---- trigger overlaps --------------------------------------------------------
// A trigger only needs to know whether two shapes overlap, never where they
// touch, so its pairs skip Bullet's contact generation (GJK and EPA and a
// persistent manifold each) for a cheap separation: exact for spheres and a
// sphere on a box, the separating-axis test for two boxes (exact as to whether
// they overlap), and GJK without the depth search for the rest. Negative
// means overlapping.

float sphereBoxSeparation(const btVector3& centre, float radius, const btBoxShape& box, const btTransform& boxPose) {
  const btVector3 he = box.getHalfExtentsWithMargin();
  const btVector3 p = boxPose.invXform(centre);
  const btVector3 q(std::clamp(p.x(), -he.x(), he.x()), std::clamp(p.y(), -he.y(), he.y()), std::clamp(p.z(), -he.z(), he.z()));
  const btVector3 outside = p - q;
  if (outside.length2() > 0) return outside.length() - radius;
  const float depth = std::min({he.x() - std::abs(p.x()), he.y() - std::abs(p.y()), he.z() - std::abs(p.z())});
  return -depth - radius;
}

float boxBoxSeparation(const btBoxShape& a, const btTransform& pa, const btBoxShape& b, const btTransform& pb) {
  const btVector3 ha = a.getHalfExtentsWithMargin(), hb = b.getHalfExtentsWithMargin();
  const btMatrix3x3& ra = pa.getBasis();
  const btMatrix3x3& rb = pb.getBasis();
  const btVector3 d = pb.getOrigin() - pa.getOrigin();
  btVector3 axesA[3], axesB[3];
  for (int i = 0; i < 3; ++i) {
    axesA[i] = ra.getColumn(i);
    axesB[i] = rb.getColumn(i);
  }
  float worst = -1e30f;
  auto along = [&](btVector3 axis) {
    const float len2 = axis.length2();
    if (len2 < 1e-8f) return;  // parallel edges: the face axes cover it
    axis /= std::sqrt(len2);
    float reach = 0;
    for (int i = 0; i < 3; ++i) reach += ha[i] * std::abs(axesA[i].dot(axis)) + hb[i] * std::abs(axesB[i].dot(axis));
    worst = std::max(worst, std::abs(d.dot(axis)) - reach);
  };
  for (int i = 0; i < 3; ++i) along(axesA[i]);
  for (int i = 0; i < 3; ++i) along(axesB[i]);
  if (worst > 0) return worst;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) along(axesA[i].cross(axesB[j]));
  return worst;
}

float separation(const btCollisionShape& a, const btTransform& pa, const btCollisionShape& b, const btTransform& pb) {
  const int ta = a.getShapeType(), tb = b.getShapeType();
  if (ta == SPHERE_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE) {
    const float ra = static_cast<const btSphereShape&>(a).getRadius(), rb = static_cast<const btSphereShape&>(b).getRadius();
    return (pa.getOrigin() - pb.getOrigin()).length() - ra - rb;
  }
  if (ta == SPHERE_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE)
    return sphereBoxSeparation(pa.getOrigin(), static_cast<const btSphereShape&>(a).getRadius(), static_cast<const btBoxShape&>(b), pb);
  if (ta == BOX_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE)
    return sphereBoxSeparation(pb.getOrigin(), static_cast<const btSphereShape&>(b).getRadius(), static_cast<const btBoxShape&>(a), pa);
  if (ta == BOX_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE)
    return boxBoxSeparation(static_cast<const btBoxShape&>(a), pa, static_cast<const btBoxShape&>(b), pb);
  if (!a.isConvex() || !b.isConvex()) return 1;
  const auto& ca = static_cast<const btConvexShape&>(a);
  const auto& cb = static_cast<const btConvexShape&>(b);
  btGjkEpaSolver2::sResults r;
  // Without margins GJK sees the shapes' cores; the margins go back on after.
  if (!btGjkEpaSolver2::Distance(&ca, pa, &cb, pb, pb.getOrigin() - pa.getOrigin(), r)) return -1;
  return r.distance - ca.getMargin() - cb.getMargin();
}

// The same between the nearest boxes of a set and the other shape.
float nearestSeparation(const btCollisionShape& a, const btTransform& pa, const btCollisionShape& b,
                        const btTransform& pb) {
  if (!a.isCompound() && !b.isCompound()) return separation(a, pa, b, pb);
  const bool split = a.isCompound();
  const auto& set = static_cast<const btCompoundShape&>(split ? a : b);
  const btTransform& pose = split ? pa : pb;
  float nearest = 1e30f;
  for (int i = 0; i < set.getNumChildShapes(); ++i) {
    const btTransform child = pose * set.getChildTransform(i);
    nearest = std::min(nearest, split ? nearestSeparation(*set.getChildShape(i), child, b, pb)
                                      : nearestSeparation(a, pa, *set.getChildShape(i), child));
  }
  return nearest;
}

bool isTriggerObject(const btCollisionObject* o) {
  const auto* p = static_cast<const Proxy*>(o->getUserPointer());
  return p && p->collider && p->collider->collider->isTrigger();
}

// One overlap of a trigger pair seen in this step's collision pass.
struct TriggerHit {
  ColliderRec* a = nullptr;
  ColliderRec* b = nullptr;
  float separation = 0;
};

// Bullet's dispatcher with trigger pairs taken out of contact generation:
// they are measured here, and the pass's overlaps kept for the scan.
struct TriggerAwareDispatcher : btCollisionDispatcher {
  std::vector<TriggerHit> triggerHits;

  explicit TriggerAwareDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&nearCallback);
  }

  void dispatchAllCollisionPairs(btOverlappingPairCache* cache, const btDispatcherInfo& info, btDispatcher* d) override {
    triggerHits.clear();
    btCollisionDispatcher::dispatchAllCollisionPairs(cache, info, d);
  }

  // Every child of a compound (a dynamic body's solid colliders, or a set of
  // boxes) against the trigger.
  void measure(const btCollisionObject* a, const btCollisionObject* b) {
    auto add = [&](const btCollisionShape& shape, const btTransform& pose, int child) {
      const float sep = nearestSeparation(shape, pose, *b->getCollisionShape(), b->getWorldTransform());
      if (sep > kTriggerExitSlop) return;
      ColliderRec* ra = recOf(a, child);
      ColliderRec* rb = recOf(b, -1);
      if (ra && rb && ra != rb) triggerHits.push_back({ra, rb, sep});
    };
    const btCollisionShape* sa = a->getCollisionShape();
    if (sa->isCompound()) {
      const auto* compound = static_cast<const btCompoundShape*>(sa);
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        add(*compound->getChildShape(i), a->getWorldTransform() * compound->getChildTransform(i), i);
    } else {
      add(*sa, a->getWorldTransform(), -1);
    }
  }

  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const bool ta = isTriggerObject(a), tb = isTriggerObject(b);
    if (!ta && !tb) {
      btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
      return;
    }
    if (!dispatcher.needsCollision(a, b)) return;
    // Put the other side first so its children are walked.
    auto& self = static_cast<TriggerAwareDispatcher&>(dispatcher);
    if (ta) self.measure(b, a);
    else self.measure(a, b);
  }
};

}  // namespace

namespace {

// Bullet's default pools hold 4096 contact manifolds and as many pair
// algorithms up front, some 4 MB; a level touches a few dozen at once. Past
// the pool Bullet allocates as it goes, so a smaller pool costs nothing.
btDefaultCollisionConstructionInfo smallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

}  // namespace

struct PhysicsSystem::Impl {
  PairFilter filter;  // outlives the broadphase that calls it
  btDefaultCollisionConfiguration config{smallPools()};
  TriggerAwareDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::vector<std::unique_ptr<ColliderRec>> colliders;
  std::vector<std::unique_ptr<BodyRec>> bodies;  // parents before children
  bool compact = false;
  uint32_t nextSerial = 1;

  std::map<uint64_t, PairState> pairs;
  std::vector<Event> pending;
  uint64_t scanId = 0;
  bool dispatching = false;
  int lastSubsteps = 0;
  uint64_t steps = 0;

  Impl() {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setForceUpdateAllAabbs(false);
    world.getDispatchInfo().m_deterministicOverlappingPairs = true;
  }

  ~Impl() {
    for (auto& b : bodies)
      if (b->object) world.removeRigidBody(b->object.get());
    for (auto& c : colliders)
      if (c->object) world.removeRigidBody(c->object.get());
  }

  // ---- Bullet objects -------------------------------------------------------

  static int keyOf(const BodyRec* b) {
    if (!b) return 0;
    if (b->rb->trainKey_) return static_cast<int>(0x40000000u | b->rb->trainKey_);
    return static_cast<int>(b->serial);
  }

  static BodyMode modeOf(const Rigidbody& rb) {
    if (rb.guide_) return BodyMode::Guided;
    return rb.kinematic_ ? BodyMode::Kinematic : BodyMode::Dynamic;
  }

  void addStandalone(ColliderRec& r) {
    Collider& c = *r.collider;
    if (!c.isActiveAndEnabled()) return;  // on its way out
    const bool moving = r.body != nullptr;
    btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, r.shape.get());
    auto o = std::make_unique<btRigidBody>(ci);
    const btTransform pose = colliderPose(c);
    o->setWorldTransform(pose);
    o->setInterpolationWorldTransform(pose);
    int flags = o->getCollisionFlags();
    if (moving) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    o->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    r.proxy = {&r, nullptr};
    o->setUserPointer(&r.proxy);
    o->setUserIndex(keyOf(r.body));
    world.addRigidBody(o.get(), moving ? kBodyGroup : kStaticGroup, moving ? kBodyGroup | kStaticGroup : kBodyGroup);
    r.object = std::move(o);
    r.version = c.transform().version();
  }

  void removeStandalone(ColliderRec& r) {
    if (!r.object) return;
    world.removeRigidBody(r.object.get());
    r.object.reset();
  }

  void buildDynamic(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    const btTransform bodyPose = poseOf(rb.transform());
    const btTransform inv = bodyPose.inverse();
    b.compound = std::make_unique<btCompoundShape>();
    b.children.clear();
    for (ColliderRec* c : b.colliders) {
      if (c->collider->isTrigger() || !c->collider->isActiveAndEnabled()) continue;
      c->child = static_cast<int>(b.children.size());
      b.children.push_back(c);
      b.compound->addChildShape(inv * colliderPose(*c->collider), c->shape.get());
    }
    const float mass = rb.mass_;
    btVector3 inertia(0, 0, 0);
    if (b.children.empty())
      inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a ball of radius 0.5
    else
      b.compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, b.compound.get(), inertia);
    auto o = std::make_unique<btRigidBody>(ci);
    o->setWorldTransform(bodyPose);
    o->setInterpolationWorldTransform(bodyPose);
    o->setDamping(0, 0);
    o->setSleepingThresholds(0, 0);
    o->forceActivationState(DISABLE_DEACTIVATION);
    if (!rb.useGravity_) o->setFlags(o->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const bool frozenY = rb.constraints_ == RigidbodyConstraints::FreezePositionY;
    o->setLinearFactor(frozenY ? btVector3(1, 0, 1) : btVector3(1, 1, 1));
    Vec3 v = rb.velocity_;
    if (frozenY) v.y = 0;
    o->setLinearVelocity(bt(v));
    o->setAngularVelocity(bt(rb.angularVelocity_));
    if (!b.children.empty()) {
      // Swept-sphere CCD for fast, small bodies against solid shapes.
      btVector3 lo, hi;
      b.compound->getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 ext = hi - lo;
      const float smallest = std::max(0.01f, std::min({ext.x(), ext.y(), ext.z()}) * 0.5f);
      o->setCcdMotionThreshold(smallest);
      o->setCcdSweptSphereRadius(smallest * 0.8f);
    }
    b.proxy = {nullptr, &b};
    o->setUserPointer(&b.proxy);
    o->setUserIndex(keyOf(&b));
    world.addRigidBody(o.get(), kBodyGroup, kBodyGroup | kStaticGroup);
    if (rb.useGravity_) o->setGravity(world.getGravity());
    else o->setGravity(btVector3(0, 0, 0));
    b.object = std::move(o);
  }

  void clearBody(BodyRec& b) {
    if (b.object) {
      world.removeRigidBody(b.object.get());
      b.object.reset();
    }
    b.compound.reset();
    b.children.clear();
    for (ColliderRec* c : b.colliders) {
      removeStandalone(*c);
      c->child = -1;
    }
  }

  void rebuildBody(BodyRec& b) {
    clearBody(b);
    b.mode = modeOf(*b.rb);
    if (!b.rb->isActiveAndEnabled()) return;
    if (b.mode == BodyMode::Dynamic) buildDynamic(b);
    for (ColliderRec* c : b.colliders)
      if (b.mode != BodyMode::Dynamic || c->collider->isTrigger()) addStandalone(*c);
    b.version = b.rb->transform().version();
    b.lastPosition = b.rb->transform().position();
  }

  // The nearest body in the world on the collider's object or above it.
  static BodyRec* bodyFor(const Collider& c, const Rigidbody* except) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
      for (const auto& comp : t->gameObject().components())
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
          if (rb != except && rb->rec_) return rb->rec_;
    return nullptr;
  }

  void attach(ColliderRec& r, BodyRec* b) {
    r.body = b;
    r.parent = r.transform->parent();
    r.collider->attached_ = b ? b->rb : nullptr;
    if (!b) {
      addStandalone(r);
      return;
    }
    b->colliders.push_back(&r);
    if (b->mode == BodyMode::Dynamic && !r.collider->isTrigger())
      rebuildBody(*b);
    else
      addStandalone(r);
  }

  // Takes the collider off its body (rebuilding the body) or out of the world.
  void detach(ColliderRec& r) {
    BodyRec* b = r.body;
    const bool inCompound = r.child >= 0;
    removeStandalone(r);
    r.child = -1;
    r.body = nullptr;
    r.collider->attached_ = nullptr;
    if (!b) return;
    b->colliders.erase(std::remove(b->colliders.begin(), b->colliders.end(), &r), b->colliders.end());
    if (inCompound) rebuildBody(*b);
  }

  // ---- pairs and events -------------------------------------------------------

  static uint64_t pairKey(uint32_t a, uint32_t b) {
    return a < b ? (static_cast<uint64_t>(a) << 32) | b : (static_cast<uint64_t>(b) << 32) | a;
  }

  // A trigger pair that ends owes its two sides an exit.
  template <class PairT>
  void queueExitIfTrigger(const PairT& pair) {
    if (!pair.trigger) return;
    Event e;
    e.kind = EventKind::Exit;
    e.a = pair.a;
    e.b = pair.b;
    pending.push_back(std::move(e));
  }

  // The collider leaves every pair: trigger pairs owe an exit.
  void dropPairs(const Collider& c) {
    for (auto it = pairs.begin(); it != pairs.end();) {
      if (it->second.a == &c || it->second.b == &c) {
        queueExitIfTrigger(it->second);
        it = pairs.erase(it);
      } else {
        ++it;
      }
    }
  }

  void scan() {
    ++scanId;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const int points = m->getNumContacts();
      if (points == 0) continue;
      ColliderRec* ra = recOf(m->getBody0(), m->getContactPoint(0).m_index0);
      ColliderRec* rb = recOf(m->getBody1(), m->getContactPoint(0).m_index1);
      float minDist = m->getContactPoint(0).getDistance();
      for (int p = 1; p < points; ++p) minDist = std::min(minDist, m->getContactPoint(p).getDistance());
      consider(ra, rb, minDist, m);
    }
    for (const TriggerHit& h : dispatcher.triggerHits) consider(h.a, h.b, h.separation, nullptr);
    for (auto it = pairs.begin(); it != pairs.end();) {
      if (it->second.seen == scanId) {
        ++it;
        continue;
      }
      queueExitIfTrigger(it->second);
      it = pairs.erase(it);
    }
  }

  // One pair seen this pass at this separation; solid pairs bring their manifold.
  void consider(ColliderRec* ra, ColliderRec* rb, float minDist, const btPersistentManifold* m) {
    if (!ra || !rb || ra == rb) return;
    Collider* ca = ra->collider;
    Collider* cb = rb->collider;
    if (ca->isDestroyed() || cb->isDestroyed()) return;
    const bool trigger = ca->isTrigger() || cb->isTrigger();
    const uint64_t key = pairKey(ra->serial, rb->serial);
    auto it = pairs.find(key);
    const bool known = it != pairs.end();
    const bool on = trigger ? (known ? minDist <= kTriggerExitSlop : minDist < 0) : (known || minDist <= kTouchSlop);
    if (!on) return;
    if (known) {
      it->second.seen = scanId;
      return;
    }
    // Events name the pair in serial order, so they come out the same way
    // however Bullet ordered the manifold.
    const bool aFirst = ra->serial < rb->serial;
    PairState s{aFirst ? ca : cb, aFirst ? cb : ca, trigger, scanId};
    pairs.emplace(key, s);
    Event e;
    e.kind = trigger ? EventKind::Enter : EventKind::Begin;
    e.a = s.a;
    e.b = s.b;
    e.pair = key;
    e.velocityA = velocityOf(aFirst ? *ra : *rb);
    e.velocityB = velocityOf(aFirst ? *rb : *ra);
    if (!trigger && m) {
      for (int p = 0; p < m->getNumContacts(); ++p) {
        const btManifoldPoint& mp = m->getContactPoint(p);
        ContactPoint cp;
        cp.point = rhv((mp.getPositionWorldOnA() + mp.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal points from body 1 towards body 0.
        const Vec3 n0 = rhv(mp.m_normalWorldOnB);
        cp.normal = aFirst ? n0 : -n0;
        cp.separation = mp.getDistance();
        e.contacts.push_back(cp);
      }
    }
    pending.push_back(std::move(e));
  }

  static void deliverSide(const Event& e, Collider& self, Collider& other, bool flip) {
    World& w = self.world();
    std::vector<ComponentId> to;
    auto collect = [&](const GameObject& o) {
      for (const auto& c : o.components()) to.push_back(c->id());
    };
    collect(self.gameObject());
    if (const Rigidbody* rb = self.attachedRigidbody())
      if (&rb->gameObject() != &self.gameObject()) collect(rb->gameObject());
    Collision col;
    if (e.kind == EventKind::Begin) {
      col.thisCollider = &self;
      col.collider = &other;
      col.gameObject = &other.gameObject();
      col.rigidbody = other.attachedRigidbody();
      col.relativeVelocity = flip ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
      col.contacts = e.contacts;
      if (flip)
        for (ContactPoint& cp : col.contacts) cp.normal = -cp.normal;
    }
    for (ComponentId id : to) {
      Component* c = w.resolve(id);
      if (!c || !c->isActiveAndEnabled()) continue;
      switch (e.kind) {
        case EventKind::Enter:
          c->onTriggerEnter(other);
          break;
        case EventKind::Exit:
          c->onTriggerExit(other);
          break;
        case EventKind::Begin:
          c->onCollisionBegin(col);
          break;
      }
    }
  }

  // Once begun, an event reaches every component it was meant for, so that
  // whoever heard of an entry hears of the exit. An entry whose collider was
  // destroyed before it came up is dropped with its pair: no exit is owed.
  void deliver(const Event& e) {
    if (e.kind != EventKind::Exit && (e.a->isDestroyed() || e.b->isDestroyed())) {
      auto it = pairs.find(e.pair);
      if (it != pairs.end() && it->second.a == e.a && it->second.b == e.b) pairs.erase(it);
      return;
    }
    deliverSide(e, *e.a, *e.b, false);
    deliverSide(e, *e.b, *e.a, true);
  }

  // ---- stepping -------------------------------------------------------------------

  void compactRecords() {
    if (!compact) return;
    compact = false;
    std::erase_if(colliders, [](const auto& r) { return !r->alive; });
    std::erase_if(bodies, [](const auto& b) { return !b->alive; });
  }

  // Moves of static colliders below this object are spread over the steps.
  ObjectRef spreadRoot;
  int spreadPerStep = 0;

  static bool isBelow(const Transform& t, const Transform& root) {
    for (const Transform* p = &t; p; p = p->parent())
      if (p == &root) return true;
    return false;
  }

  // Which colliders a sync brings up to their transforms: every one at the
  // start of a step (those of a spread move as many as are due), only those
  // riding on bodies between sub-steps, or every one but those of a spread
  // move before a ray is cast.
  enum class Sync { Step, Bodies, Query };

  // Brings Bullet's copies up to the transforms scripts and guides have set.
  void syncColliders(Sync which) {
    const GameObject* spread = spreadRoot.get();
    const Transform* root = spread ? &spread->transform() : nullptr;
    int due = which == Sync::Step ? spreadPerStep : 0;
    int waiting = 0;
    for (auto& up : colliders) {
      ColliderRec& r = *up;
      if (!r.alive || !r.object || (which == Sync::Bodies && !r.body)) continue;
      const Transform& t = *r.transform;
      if (t.version() == r.version) continue;
      if (root && !r.body && isBelow(t, *root)) {
        if (due == 0) {
          ++waiting;
          continue;  // still at its old place: its turn comes in a later step
        }
        --due;
      }
      r.version = t.version();
      // Moved under (or out from under) another body?
      if (t.parent() != r.parent) {
        r.parent = t.parent();
        if (BodyRec* b = bodyFor(*r.collider, nullptr); b != r.body) {
          detach(r);
          attach(r, b);
          continue;
        }
      }
      const Vec3 scale = t.lossyScale();
      if (scale != r.scale) {
        r.scale = scale;
        r.shape = makeShape(r.collider->shape(), scale);
        r.object->setCollisionShape(r.shape.get());
      }
      const btTransform pose = colliderPose(*r.collider);
      r.object->setWorldTransform(pose);
      if (!r.body) r.object->setInterpolationWorldTransform(pose);  // static colliders jump
      world.updateSingleAabb(r.object.get());
    }
    if (which == Sync::Step && waiting == 0) spreadRoot = ObjectRef();
  }

  void syncBodies(float stepDt) {
    for (auto& up : bodies) {
      BodyRec& b = *up;
      if (!b.alive) continue;
      const Transform& t = b.rb->transform();
      if (b.mode == BodyMode::Kinematic) {
        // Its velocity: how far scripts moved it since the last step.
        if (stepDt > 0) {
          const Vec3 p = t.position();
          b.rb->velocity_ = (p - b.lastPosition) / stepDt;
          b.lastPosition = p;
        }
        continue;
      }
      if (b.mode != BodyMode::Dynamic || !b.object || t.version() == b.version) continue;
      // A script moved a dynamic body: it jumps there, keeping its motion.
      const btTransform pose = poseOf(t);
      b.object->setWorldTransform(pose);
      b.object->setInterpolationWorldTransform(pose);
      b.version = t.version();
    }
  }

  void applyForces() {
    for (auto& up : bodies) {
      BodyRec& b = *up;
      if (!b.alive || !b.object) continue;
      b.object->applyCentralForce(bt(b.rb->force_));
      b.object->applyTorque(bt(b.rb->torque_));
    }
  }

  void writeBack(float h) {
    for (auto& up : bodies) {
      BodyRec& b = *up;
      if (!b.alive || !b.object) continue;
      Rigidbody& rb = *b.rb;
      btRigidBody& o = *b.object;
      btVector3 v = o.getLinearVelocity() / (1.f + rb.drag_ * h);
      btVector3 w = o.getAngularVelocity() / (1.f + rb.angularDrag_ * h);
      const float wl = w.length();
      if (wl > rb.maxAngularVelocity_) w *= rb.maxAngularVelocity_ / wl;
      if (rb.constraints_ == RigidbodyConstraints::FreezePositionY) v.setY(0);
      o.setLinearVelocity(v);
      o.setAngularVelocity(w);
      rb.velocity_ = rhv(v);
      rb.angularVelocity_ = rhv(w);
      const btTransform& tr = o.getWorldTransform();
      rb.transform().setPositionAndRotation(rhv(tr.getOrigin()), glm::normalize(rhq(tr.getRotation())));
      b.version = rb.transform().version();
    }
  }
};

// ---- the system -------------------------------------------------------------------

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) { impl_->world.setGravity(bt(gravity_)); }

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::setGravity(const Vec3& gravity) {
  gravity_ = gravity;
  impl_->world.setGravity(bt(gravity));
  for (auto& b : impl_->bodies)
    if (b->alive && b->object && !b->rb->useGravity_) b->object->setGravity(btVector3(0, 0, 0));
}

PhysicsSystem::Stats PhysicsSystem::stats() const {
  Stats s;
  for (const auto& c : impl_->colliders) s.colliders += c->alive ? 1 : 0;
  for (const auto& b : impl_->bodies) s.bodies += b->alive ? 1 : 0;
  s.contactPairs = impl_->pairs.size();
  s.substeps = impl_->lastSubsteps;
  s.steps = impl_->steps;
  return s;
}

void PhysicsSystem::addCollider(Collider& c) {
  if (c.rec_) return;
  Impl& im = *impl_;
  auto rec = std::make_unique<ColliderRec>();
  ColliderRec& r = *rec;
  r.collider = &c;
  r.transform = &c.transform();
  r.serial = im.nextSerial++;
  r.scale = c.transform().lossyScale();
  r.shape = makeShape(c.shape(), r.scale);
  c.system_ = this;
  c.rec_ = &r;
  im.colliders.push_back(std::move(rec));
  im.attach(r, Impl::bodyFor(c, nullptr));
}

void PhysicsSystem::removeCollider(Collider& c) {
  ColliderRec* r = c.rec_;
  if (!r) return;
  Impl& im = *impl_;
  im.dropPairs(c);
  im.detach(*r);
  r->alive = false;
  r->collider = nullptr;
  c.rec_ = nullptr;
  c.system_ = nullptr;
  im.compact = true;
}

void PhysicsSystem::updateCollider(Collider& c) {
  ColliderRec* r = c.rec_;
  if (!r) return;
  Impl& im = *impl_;
  // A collider that changes between trigger and solid starts its pairs anew.
  im.dropPairs(c);
  BodyRec* b = r->body;
  im.detach(*r);
  r->scale = c.transform().lossyScale();
  r->shape = makeShape(c.shape(), r->scale);
  im.attach(*r, b);
}

void PhysicsSystem::addBody(Rigidbody& rb) {
  if (rb.rec_) return;
  Impl& im = *impl_;
  auto rec = std::make_unique<BodyRec>();
  BodyRec& b = *rec;
  b.rb = &rb;
  b.serial = im.nextSerial++;
  for (const Transform* p = rb.transform().parent(); p; p = p->parent()) ++b.depth;
  rb.system_ = this;
  rb.rec_ = &b;
  // Parents write their transforms before their children.
  auto at = std::upper_bound(im.bodies.begin(), im.bodies.end(), b.depth,
                             [](int d, const std::unique_ptr<BodyRec>& o) { return d < o->depth; });
  im.bodies.insert(at, std::move(rec));
  // Colliders below it that were static or on an outer body now move with it.
  for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>(true)) {
    ColliderRec* r = c->rec_;
    if (!r || r->body == &b || Impl::bodyFor(*c, nullptr) != &b) continue;
    im.detach(*r);
    r->body = &b;
    c->attached_ = &rb;
    b.colliders.push_back(r);
  }
  im.rebuildBody(b);
}

void PhysicsSystem::removeBody(Rigidbody& rb) {
  BodyRec* b = rb.rec_;
  if (!b) return;
  Impl& im = *impl_;
  im.clearBody(*b);
  rb.rec_ = nullptr;
  rb.system_ = nullptr;
  b->alive = false;
  im.compact = true;
  const std::vector<ColliderRec*> left = b->colliders;
  b->colliders.clear();
  for (ColliderRec* r : left) {
    r->body = nullptr;
    r->collider->attached_ = nullptr;
    im.attach(*r, Impl::bodyFor(*r->collider, &rb));
  }
}

void PhysicsSystem::updateBody(Rigidbody& rb) {
  if (BodyRec* b = rb.rec_) impl_->rebuildBody(*b);
}

void PhysicsSystem::updateBodyVelocity(Rigidbody& rb) {
  BodyRec* b = rb.rec_;
  if (!b || !b->object) return;
  Vec3 v = rb.velocity_;
  if (rb.constraints_ == RigidbodyConstraints::FreezePositionY) v.y = 0;
  b->object->setLinearVelocity(bt(v));
  b->object->setAngularVelocity(bt(rb.angularVelocity_));
}

void PhysicsSystem::spreadMoves(const GameObject& root, int perStep) {
  impl_->spreadRoot = &root;
  impl_->spreadPerStep = std::max(1, perStep);
}

void PhysicsSystem::stopSpreadingMoves() { impl_->spreadRoot = ObjectRef(); }

bool PhysicsSystem::spreadingMoves() const { return impl_->spreadRoot.get() != nullptr; }

void PhysicsSystem::addTrack(RailTrack& t) {
  if (std::find(tracks_.begin(), tracks_.end(), &t) == tracks_.end()) tracks_.push_back(&t);
}

void PhysicsSystem::removeTrack(RailTrack& t) { tracks_.erase(std::remove(tracks_.begin(), tracks_.end(), &t), tracks_.end()); }

void PhysicsSystem::addGuide(RailGuide& g) {
  if (std::find(guides_.begin(), guides_.end(), &g) != guides_.end()) return;
  if (g.key_ == 0) g.key_ = nextGuideKey_++;
  guides_.push_back(&g);
}

void PhysicsSystem::removeGuide(RailGuide& g) { guides_.erase(std::remove(guides_.begin(), guides_.end(), &g), guides_.end()); }

void PhysicsSystem::onPhysicsStep(World&, float dt) {
  Impl& im = *impl_;
  im.compactRecords();
  ++im.steps;
  const std::vector<RailGuide*> guides = guides_;
  for (RailGuide* g : guides) g->claimBodies();

  // Sub-steps, so that nothing moves farther than kMaxTravelPerSubstep in one.
  float travel = 0;
  for (RailGuide* g : guides) travel = std::max(travel, g->travel(dt));
  for (const auto& b : im.bodies)
    if (b->alive && b->object) travel = std::max(travel, glm::length(b->rb->velocity_) * dt);
  const int n = std::clamp(static_cast<int>(std::ceil(travel / kMaxTravelPerSubstep)), 1, kMaxSubsteps);
  im.lastSubsteps = n;
  const float h = dt / static_cast<float>(n);

  // What was destroyed this frame is gone from the physics at once (it is
  // freed at the end of the frame).
  for (const auto& b : im.bodies)
    if (b->alive && b->rb->isDestroyed()) {
      if (b->rb->guide_) b->rb->guide_->bodyLeft(*b->rb);
      removeBody(*b->rb);
    }
  for (const auto& c : im.colliders)
    if (c->alive && c->collider->isDestroyed()) removeCollider(*c->collider);

  im.syncBodies(dt);
  im.syncColliders(Impl::Sync::Step);
  for (int i = 0; i < n; ++i) {
    for (RailGuide* g : guides) g->advance(h, gravity_, tracks_);
    im.syncBodies(0);
    im.syncColliders(Impl::Sync::Bodies);
    im.applyForces();
    for (auto& b : im.bodies) b->stepVelocity = b->rb ? b->rb->velocity_ : Vec3(0);
    im.world.stepSimulation(h, 0, h);
    im.writeBack(h);
    im.syncColliders(Impl::Sync::Bodies);  // triggers riding on dynamic bodies
    im.scan();
  }
  for (const auto& b : im.bodies) {
    if (!b->alive) continue;
    b->rb->force_ = Vec3(0);
    b->rb->torque_ = Vec3(0);
  }
}

void PhysicsSystem::onAfterPhysicsStep(World&) {
  Impl& im = *impl_;
  if (im.dispatching) return;
  im.dispatching = true;
  // Handlers may switch colliders off, which owes exits: deliver those too,
  // within reason.
  for (int round = 0; round < 16 && !im.pending.empty(); ++round) {
    std::vector<Event> batch;
    batch.swap(im.pending);
    for (const Event& e : batch) im.deliver(e);
  }
  im.dispatching = false;
}

void PhysicsSystem::onComponentDestroyed(World&, Component& component) {
  auto* c = dynamic_cast<Collider*>(&component);
  if (!c) return;
  Impl& im = *impl_;
  // Its last moment: exits still owed to others are delivered now, the rest
  // is dropped.
  std::vector<Event> owed;
  auto& p = im.pending;
  for (auto it = p.begin(); it != p.end();) {
    if (it->a != c && it->b != c) {
      ++it;
      continue;
    }
    if (it->kind == EventKind::Exit) owed.push_back(std::move(*it));
    it = p.erase(it);
  }
  for (const Event& e : owed) im.deliver(e);
}

bool PhysicsSystem::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  Impl& im = *impl_;
  im.syncColliders(Impl::Sync::Query);
  const Vec3 dir = glm::normalize(ray.direction);
  const btVector3 from = bt(ray.origin), to = bt(ray.origin + dir * maxDistance);

  struct Nearest : btCollisionWorld::RayResultCallback {
    uint32_t mask = kAllLayers;
    ColliderRec* best = nullptr;
    btVector3 normal{0, 1, 0};
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      ColliderRec* c = recOf(r.m_collisionObject, child);
      if (!c || c->collider->isTrigger()) return m_closestHitFraction;
      const int layer = c->collider->layer();
      if (!(mask & (1u << layer))) return m_closestHitFraction;
      if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      best = c;
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  } cb;
  cb.mask = layerMask;
  cb.m_collisionFilterGroup = kStaticGroup | kBodyGroup;
  cb.m_collisionFilterMask = kStaticGroup | kBodyGroup;
  cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // the tighter of Bullet's two
  im.world.rayTest(from, to, cb);
  if (!cb.best) return false;
  Collider* c = cb.best->collider;
  hit.collider = c;
  hit.gameObject = &c->gameObject();
  hit.rigidbody = c->attachedRigidbody();
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.point = ray.origin + dir * hit.distance;
  hit.normal = glm::normalize(rhv(cb.normal));
  return true;
}

}  // namespace rh
