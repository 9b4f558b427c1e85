/*
 * Runs tweens on game objects: a request becomes a Running record, waits out its delay, takes its
 * starting values, and then writes an eased value on later updates until its passes are done.
 * Records are marked dead first and removed by sweep(), which holds off while an update is walking
 * the list, so callbacks may start and stop tweens freely. A tween that begins stops those already
 * under way on the same object and property. Prepared requests are kept apart and are copied into
 * running tweens when their group is played.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/tween/ColorTarget.h"
#include "platform/tween/TweenPath.h"

namespace rh {
namespace {

// The property a tween writes, used to find tweens that would fight over it. None is for Value
// tweens, which write nothing on the object and so displace nobody.
enum class Channel { Position, Rotation, Scale, Colour, None };

Channel channelOf(TweenKind k) {
  switch (k) {
    case TweenKind::MoveTo:
    case TweenKind::MoveFrom:
    case TweenKind::MovePath: return Channel::Position;
    case TweenKind::RotateTo: return Channel::Rotation;
    case TweenKind::ScaleTo:
    case TweenKind::ScaleFrom:
    case TweenKind::PunchScale: return Channel::Scale;
    case TweenKind::ColorTo: return Channel::Colour;
    case TweenKind::Value: return Channel::None;
  }
  return Channel::None;
}

// Exact at both ends, unlike a + (b - a) * t.
template <class T>
T blend(const T& a, const T& b, float t) {
  return a * (1.f - t) + b * t;
}

// The components of `v` on the axes named, the rest from `base`.
Vec3 masked(const Vec3& base, const Vec3& v, uint8_t axes) {
  return {axes & kAxisX ? v.x : base.x, axes & kAxisY ? v.y : base.y, axes & kAxisZ ? v.z : base.z};
}

Vec3 getPosition(const Transform& t, bool local) { return local ? t.localPosition() : t.position(); }

void setPosition(Transform& t, bool local, const Vec3& p) {
  if (local)
    t.setLocalPosition(p);
  else
    t.setPosition(p);
}

// A shake that starts at 0, swings out to nearly the full amount and dies
// away to 0 by the end.
float punchCurve(float p) {
  // At p = 1 the offset is exactly 0, so a finished punch leaves the scale it began with.
  if (p <= 0.f || p >= 1.f) return 0.f;
  // Two full swings: p = 0.125 gives 0.875 and p = 0.375 gives -0.625.
  return (1.f - p) * std::sin(p * 4.f * glm::pi<float>());
}

Color lerpColor(const Color& a, const Color& b, float t) {
  // The clamp is needed because back and elastic curves pass t values outside 0 to 1.
  auto ch = [t](float x, float y) { return std::clamp(blend(x, y, t), 0.f, 1.f); };
  return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

// Walks depth first and collects handles, since the components may be destroyed before the tween
// ends.
void collectColorTargets(GameObject& o, bool children, std::vector<Ref<Component>>& out) {
  for (const auto& c : o.components())
    if (!c->isDestroyed() && dynamic_cast<ColorTarget*>(c.get())) out.emplace_back(c.get());
  if (children)
    for (Transform* ch : o.transform().children()) collectColorTargets(ch->gameObject(), true, out);
}

// Does nothing for a null object or an empty name. A handle is resolved again right before its
// call, because an earlier receiver may have destroyed a later one.
void callByName(GameObject* o, const std::string& method, const MethodArg& arg) {
  if (!o || method.empty()) return;
  // The method may destroy components or add new ones: work from handles.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : o->components())
    if (!c->isDestroyed() && c->methods().find(method)) receivers.emplace_back(c.get());
  for (const auto& r : receivers)
    if (Component* c = r.get()) c->callMethod(method, arg);
}

}  // namespace

// State of one tween. fromV and toV serve the vector kinds, fromQ and toQ a rotation on all axes.
// colorFrom runs parallel to colorTargets, so the two must keep the same order and length.
// `elapsed` counts the delay as well.
struct TweenSystem::Running {
  Id id = 0;
  TweenRequest req;
  uint64_t firstFrame = 0;
  double elapsed = 0;
  bool started = false;
  bool dead = false;
  Vec3 fromV{0}, toV{0};
  Quat fromQ{1, 0, 0, 0}, toQ{1, 0, 0, 0};
  TweenPath path;
  std::vector<Ref<Component>> colorTargets;
  std::vector<Color> colorFrom;
  // The value written by the latest apply(), passed on to the callbacks.
  MethodArg current;
};

TweenSystem::TweenSystem(World& world) : world_(world) {}
// Placed after Running is defined, because destroying the owned records needs the complete type.
TweenSystem::~TweenSystem() = default;

// May be called repeatedly: a world that already has the system gets the same one back.
TweenSystem& TweenSystem::install(World& world) {
  if (auto* s = world.system<TweenSystem>()) return *s;
  return world.addSystem(std::make_unique<TweenSystem>(world));
}

TweenSystem* TweenSystem::of(const World& world) { return world.system<TweenSystem>(); }

// Returns 0 when nothing was started. MoveFrom and ScaleFrom take both ends here, while the other
// kinds take their starting values in begin(), after the delay.
TweenSystem::Id TweenSystem::start(const TweenRequest& request) {
  GameObject* target = request.target.get();
  if (!target) {
    Log::warning("a tween was asked for an object that does not exist");
    return 0;
  }
  auto t = std::make_unique<Running>();
  t->id = nextId_++;
  t->req = request;
  // A tween asked for during frame 100 first advances in frame 101, even if a callback asked for
  // it in the middle of an update.
  t->firstFrame = world_.time().frameCount + 1;
  Transform& tr = target->transform();
  switch (request.kind) {
    case TweenKind::MovePath:
      if (request.path.empty()) {
        Log::warning("a path tween on '" + target->name() + "' has no points");
        return 0;
      }
      t->path = TweenPath(request.path);
      break;
    case TweenKind::MoveFrom: {
      // Jumps now, so a delayed tween shows its starting pose during the delay.
      const Vec3 here = getPosition(tr, request.local);
      // The pose has to be read before the jump, as it is where the tween ends. With the X axis
      // alone, an object at (1, 2, 3) and vec (5, 0, 0) starts from (5, 2, 3).
      t->toV = here;
      t->fromV = masked(here, request.vec, request.axes);
      setPosition(tr, request.local, t->fromV);
      break;
    }
    case TweenKind::ScaleFrom: {
      const Vec3 here = tr.localScale();
      t->toV = here;
      t->fromV = masked(here, request.vec, request.axes);
      tr.setLocalScale(t->fromV);
      break;
    }
    case TweenKind::ColorTo:
      // The set of targets is fixed now, but their colours are read in begin(), so a change made
      // during the delay is respected.
      collectColorTargets(*target, request.includeChildren, t->colorTargets);
      if (t->colorTargets.empty()) {
        Log::warning("a colour tween on '" + target->name() + "' found nothing to colour");
        return 0;
      }
      break;
    default: break;
  }
  const Id id = t->id;
  // Growing the vector moves the pointers and not the records, so a reference that onAfterUpdate
  // holds to a Running stays valid.
  tweens_.push_back(std::move(t));
  return id;
}

// Just stores the request: the object is untouched, even for the kinds that jump, until playGroup
// starts it.
bool TweenSystem::prepare(const TweenRequest& request) {
  if (request.group.empty()) {
    Log::warning("a prepared tween needs a group id");
    return false;
  }
  if (!request.target) {
    Log::warning("a prepared tween of group '" + request.group + "' has no object");
    return false;
  }
  prepared_.push_back(request);
  return true;
}

size_t TweenSystem::playGroup(std::string_view group) {
  // Starts from copies, so this loop does not depend on prepared_ staying unchanged. The originals
  // remain, and the group can be played again.
  std::vector<TweenRequest> todo;
  for (const auto& r : prepared_)
    if (r.group == group && r.target) todo.push_back(r);
  size_t n = 0;
  for (const auto& r : todo)
    if (start(r)) ++n;
  return n;
}

bool TweenSystem::stop(Id id) {
  for (auto& t : tweens_)
    if (t->id == id && !t->dead) {
      // Stopping leaves the object as the tween last set it and does not call onComplete.
      t->dead = true;
      // The sweep may erase from the vector being looped over, so the return must follow directly.
      sweep();
      return true;
    }
  return false;
}

size_t TweenSystem::stopAll(const GameObject& object) {
  size_t n = 0;
  for (auto& t : tweens_)
    if (!t->dead && t->req.target.id() == object.id()) {
      t->dead = true;
      ++n;
    }
  // Swept once after the loop for the same reason: erasing inside it would invalidate the
  // iteration.
  sweep();
  return n;
}

// Also true for a tween that is still waiting out its delay.
bool TweenSystem::hasTween(const GameObject& object) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const auto& t) { return !t->dead && t->req.target.id() == object.id(); });
}

bool TweenSystem::isRunning(Id id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& t) { return !t->dead && t->id == id; });
}

size_t TweenSystem::runningCount() const {
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->dead; }));
}

// During an update the walk goes by index and holds a reference to a record; erasing would shift
// the indices and free that record. onAfterUpdate sweeps once it is done.
void TweenSystem::sweep() {
  if (updating_) return;
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->dead; }),
                tweens_.end());
}

// Runs once, when the delay is over, so the tween sets off from wherever the object is by then.
// The target must be alive; the caller has checked it.
void TweenSystem::begin(Running& t) {
  t.started = true;
  GameObject* target = t.req.target.get();
  Transform& tr = target->transform();
  const TweenRequest& r = t.req;
  const Channel ch = channelOf(r.kind);
  if (ch != Channel::None) {
    // A path writes the whole position and ignores `axes`, so it competes on all three.
    const uint8_t axes = r.kind == TweenKind::MovePath ? uint8_t{kAxesAll} : r.axes;
    for (auto& o : tweens_) {
      // Tweens still in their delay are spared; when their turn comes they stop this one instead,
      // if they overlap.
      if (o.get() == &t || o->dead || !o->started || o->req.target.id() != r.target.id()) continue;
      if (channelOf(o->req.kind) != ch) continue;
      const uint8_t oa = o->req.kind == TweenKind::MovePath ? uint8_t{kAxesAll} : o->req.axes;
      // Axes are bits: X (1) and Y (2) share none and both go on, while X with Z (5) overlaps X
      // (1) and is stopped. Colour has no axes, so any overlap in object is enough.
      if (ch == Channel::Colour || (oa & axes)) o->dead = true;
    }
  }
  switch (r.kind) {
    case TweenKind::MoveTo: {
      t.fromV = getPosition(tr, r.local);
      t.toV = masked(t.fromV, r.vec, r.axes);
      const Vec3 dir = t.toV - t.fromV;
      // The line is straight, so facing it once is enough. The length test avoids asking for a
      // rotation from a zero direction.
      if (r.orientToPath && glm::dot(dir, dir) > 1e-10f) {
        if (r.local)
          tr.setLocalRotation(lookRotation(dir));
        else
          tr.setRotation(lookRotation(dir));
      }
      break;
    }
    case TweenKind::RotateTo:
      if (r.axes == kAxesAll) {
        t.fromQ = r.local ? tr.localRotation() : tr.rotation();
        t.toQ = quatFromEuler(r.vec);
      } else {
        t.fromV = r.local ? tr.localEulerAngles() : tr.eulerAngles();
        // The goal is the start plus the difference from deltaAngle: from 350 to 10, a difference
        // of 20 makes it 370, so the blend runs on through 360 and not back across the circle.
        const Vec3 to{t.fromV.x + deltaAngle(t.fromV.x, r.vec.x), t.fromV.y + deltaAngle(t.fromV.y, r.vec.y),
                      t.fromV.z + deltaAngle(t.fromV.z, r.vec.z)};
        t.toV = masked(t.fromV, to, r.axes);
      }
      break;
    case TweenKind::ScaleTo:
      t.fromV = tr.localScale();
      t.toV = masked(t.fromV, r.vec, r.axes);
      break;
    case TweenKind::PunchScale:
      t.fromV = tr.localScale();
      break;
    case TweenKind::ColorTo:
      t.colorFrom.clear();
      for (const auto& c : t.colorTargets) {
        auto* ct = dynamic_cast<ColorTarget*>(c.get());
        // A target that has gone still gets a placeholder, which keeps the indices in step with
        // colorTargets.
        t.colorFrom.push_back(ct ? ct->color() : Color{});
      }
      break;
    default: break;
  }
}

// `p` is the progress within the pass, before easing. Writes the pose and leaves the value in
// t.current, so it must run before the callbacks.
void TweenSystem::apply(Running& t, GameObject& target, float p) {
  const TweenRequest& r = t.req;
  Transform& tr = target.transform();
  const float e = r.kind == TweenKind::PunchScale ? p : evaluateEase(r.ease, p);
  switch (r.kind) {
    case TweenKind::MoveTo:
    case TweenKind::MoveFrom: {
      const Vec3 v = blend(t.fromV, t.toV, e);
      // The other axes are read afresh, so a second tween moving them at the same time is not
      // overwritten.
      setPosition(tr, r.local, masked(getPosition(tr, r.local), v, r.axes));
      t.current = MethodArg::of(v);
      break;
    }
    case TweenKind::MovePath: {
      const Vec3 v = t.path.pointAt(e);
      setPosition(tr, r.local, v);
      if (r.orientToPath) {
        Vec3 dir = t.path.pointAt(e + r.lookAhead) - v;
        // pointAt clamps its argument, so at the end the point ahead is the point itself. With e =
        // 1 and a look-ahead of 0.05 the direction is taken from 0.95 to 1. If that is zero too,
        // the rotation stays as it is.
        if (glm::dot(dir, dir) < 1e-10f) dir = v - t.path.pointAt(e - r.lookAhead);
        if (glm::dot(dir, dir) > 1e-10f) {
          if (r.local)
            tr.setLocalRotation(lookRotation(dir));
          else
            tr.setRotation(lookRotation(dir));
        }
      }
      t.current = MethodArg::of(v);
      break;
    }
    case TweenKind::RotateTo:
      if (r.axes == kAxesAll) {
        const Quat q = glm::slerp(t.fromQ, t.toQ, e);
        if (r.local)
          tr.setLocalRotation(q);
        else
          tr.setRotation(q);
        t.current = MethodArg::of(eulerFromQuat(q));
      } else {
        const Vec3 v = blend(t.fromV, t.toV, e);
        if (r.local)
          tr.setLocalEulerAngles(v);
        else
          tr.setEulerAngles(v);
        t.current = MethodArg::of(v);
      }
      break;
    case TweenKind::ScaleTo:
    case TweenKind::ScaleFrom: {
      const Vec3 v = blend(t.fromV, t.toV, e);
      tr.setLocalScale(masked(tr.localScale(), v, r.axes));
      t.current = MethodArg::of(v);
      break;
    }
    case TweenKind::PunchScale: {
      const Vec3 v = t.fromV + r.vec * punchCurve(p);
      tr.setLocalScale(masked(tr.localScale(), v, r.axes));
      t.current = MethodArg::of(v);
      break;
    }
    case TweenKind::ColorTo: {
      // Reported as it is if no target is left; otherwise the callbacks get the colour of the last
      // live one.
      Color last = r.color;
      for (size_t i = 0; i < t.colorTargets.size(); ++i) {
        auto* ct = dynamic_cast<ColorTarget*>(t.colorTargets[i].get());
        if (!ct) continue;
        last = lerpColor(t.colorFrom[i], r.color, e);
        ct->setColor(last);
      }
      t.current = MethodArg::of(last);
      break;
    }
    case TweenKind::Value:
      t.current = MethodArg::of(blend(r.from, r.to, e));
      break;
  }
}

// For a due tween the order is: advance time, begin if the delay is over, work out the progress,
// apply it, then call back.
void TweenSystem::onAfterUpdate(World& world) {
  const FrameTime& time = world.time();
  updating_ = true;
  // Callbacks may start tweens (appended, and not due before next frame) or
  // stop them (marked dead): walk by index over the tweens that exist now.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Running& t = *tweens_[i];
    if (t.dead || time.frameCount < t.firstFrame) continue;
    GameObject* target = t.req.target.get();
    if (!target) {
      t.dead = true;
      continue;
    }
    t.elapsed += t.req.unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
    if (!t.started) {
      if (t.elapsed < t.req.delay) continue;
      begin(t);
    }
    // Time beyond the delay counts at once: a delay of 0.5 and an elapsed 0.52 begin 0.02 seconds
    // in.
    const double active = t.elapsed - t.req.delay;
    const double d = t.req.duration;
    bool finished = false;
    float p = 1;
    // Leaves p at 1, so the tween lands on its end value whatever the loop settings say, and
    // avoids the division below.
    if (d <= 0) {
      finished = true;
    } else {
      // Counted in single runs of `duration`. Two PingPong cycles make 4 passes; a repeating tween
      // with loops at 0 keeps infinity and never finishes by itself.
      double passes = std::numeric_limits<double>::infinity();
      if (t.req.loop == LoopType::None)
        passes = 1;
      else if (t.req.loops > 0)
        passes = t.req.loop == LoopType::PingPong ? 2.0 * t.req.loops : t.req.loops;
      const double done = active / d;
      if (done >= passes) {
        finished = true;
        // PingPong cycles end on a backward pass, back at the start.
        p = t.req.loop == LoopType::PingPong ? 0.f : 1.f;
      } else {
        const double k = std::floor(done);
        const float f = static_cast<float>(done - k);
        // Odd passes run backwards: a duration of 2 and 3.2 active seconds give 1.6 passes, so k
        // is 1, f is 0.6 and p is 0.4.
        const bool backwards = t.req.loop == LoopType::PingPong && static_cast<int64_t>(k) % 2 == 1;
        p = backwards ? 1.f - f : f;
      }
    }
    apply(t, *target, p);
    // Marked before the callbacks, so isRunning and hasTween no longer count this tween when they
    // are asked from inside one.
    if (finished) t.dead = true;
    GameObject* receiver = t.req.callbackTarget ? t.req.callbackTarget.get() : target;
    if (!t.req.onUpdate.empty()) callByName(receiver, t.req.onUpdate, t.current);
    if (finished && !t.req.onComplete.empty()) {
      // The update callback may have destroyed the receiver.
      receiver = t.req.callbackTarget ? t.req.callbackTarget.get() : t.req.target.get();
      callByName(receiver, t.req.onComplete,
                 t.req.completeArg.kind == MethodArg::Kind::None ? t.current : t.req.completeArg);
    }
  }
  // Must be cleared first, or sweep() would return without removing anything.
  updating_ = false;
  sweep();
}

// Can arrive in the middle of an update when a callback destroys an object. The running tweens are
// then just marked, while prepared requests, which the update does not walk, are erased at once.
void TweenSystem::onObjectDestroyed(World&, GameObject& object) {
  for (auto& t : tweens_)
    if (t->req.target.id() == object.id()) t->dead = true;
  prepared_.erase(std::remove_if(prepared_.begin(), prepared_.end(),
                                 [&](const TweenRequest& r) { return r.target.id() == object.id(); }),
                  prepared_.end());
  sweep();
}

}  // namespace rh
