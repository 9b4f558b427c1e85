/*
 * Owns the objects of a running game, gives them ids that can be checked after they are gone, and
 * drives each frame. createObject and attachComponent fill reusable slots, and refreshComponent
 * turns the created, enabled and active flags into hook calls. Batches and suspension hold those
 * hooks back until a whole tree or scene stands. Destruction has two stages: marking hides an
 * object from lookups at once, and flushDestroyed later runs the last hooks and frees the memory.
 * tick fixes the order of all phases, and a scene change asked for inside it waits for
 * applySceneChange near its end.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <chrono>

#include "platform/engine/Log.h"

namespace rh {

World* World::current_ = nullptr;

namespace {
// One counter serves object and component slots. Zero is skipped on wrap-around because a freed
// slot carries generation 0, which must not match an id that was handed out.
uint32_t nextGeneration() {
  static uint32_t g = 0;
  if (++g == 0) g = 1;
  return g;
}
}  // namespace

namespace detail {
GameObject* resolveObject(ObjectId id) {
  World* w = World::current();
  return w ? w->resolve(id) : nullptr;
}
Component* resolveComponent(ComponentId id) {
  World* w = World::current();
  return w ? w->resolve(id) : nullptr;
}
ObjectId idOf(const GameObject* o) { return o ? o->id() : ObjectId{}; }
ComponentId idOf(const Component* c) { return c ? c->id() : ComponentId{}; }
}  // namespace detail

// An object inside the copied tree maps to its copy. One outside it comes back unchanged, so a
// copy keeps pointing at the same outside objects as its template.
GameObject* CloneMap::map(const GameObject* o) const {
  if (!o) return nullptr;
  auto it = objs_.find(o->id());
  return it == objs_.end() ? const_cast<GameObject*>(o) : it->second;
}

// Worlds nest: the newest becomes current and remembers the one before it, which the destructor
// puts back.
World::World() : prefs_(std::make_unique<MemoryPreferences>()) {
  previous_ = current_;
  current_ = this;
}

World::~World() {
  // Free everything with the normal hooks, newest objects' children first.
  for (GameObject* o : objects_)
    if (!o->transform().parent()) markDestroying(*o);
  // Runs while systems_ is still filled, since the flush reports each destroyed component and
  // object to the systems.
  flushDestroyed();
  for (auto* list : {&sequences_, &newSequences_})
    for (auto& s : *list)
      if (s.handle) s.handle.destroy();
  systems_.clear();
  if (current_ == this) current_ = previous_;
}

World* World::current() { return current_; }
void World::makeCurrent() { current_ = this; }

// ---- objects ----------------------------------------------------------------

GameObject& World::createObject(std::string name, Transform* parent) {
  uint32_t index;
  if (!freeObjectSlots_.empty()) {
    index = freeObjectSlots_.back();
    freeObjectSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(objectSlots_.size());
    objectSlots_.emplace_back();
  }
  ObjectSlot& slot = objectSlots_[index];
  slot.object = std::make_unique<GameObject>(*this, std::move(name));
  // A reused slot gets a new generation, so an id of the former occupant no longer resolves.
  slot.generation = nextGeneration();
  GameObject& o = *slot.object;
  o.id_ = {index, slot.generation};
  // Objects made while an asynchronous scene builds are suspended: their components get no hooks
  // until the scene is activated. Children made under a suspended parent inherit this below.
  o.suspended_ = buildingAsync_;
  objects_.push_back(&o);
  if (parent) {
    o.transform_.setParent(parent, false);
    o.suspended_ = o.suspended_ || parent->gameObject().suspended_;
  }
  return o;
}

// Registers the component in a slot and in the lists of the frame hooks it asks for. The lists
// hold plain pointers, which flushDestroyed must remove before the component is freed.
void World::attachComponent(GameObject& object, Component& c) {
  uint32_t index;
  if (!freeComponentSlots_.empty()) {
    index = freeComponentSlots_.back();
    freeComponentSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(componentSlots_.size());
    componentSlots_.emplace_back();
  }
  ComponentSlot& slot = componentSlots_[index];
  slot.component = &c;
  slot.generation = nextGeneration();
  c.id_ = {index, slot.generation};
  live_.push_back(&c);
  const unsigned hooks = c.frameHooks();
  if (hooks & Component::kFixedUpdate) fixedUpdates_.push_back(&c);
  if (hooks & Component::kUpdate) updates_.push_back(&c);
  if (hooks & Component::kLateUpdate) lateUpdates_.push_back(&c);
  // A component added to a dying object is born destroyed: it is not offered to the type indexes,
  // gets no onCreate, and goes with its object.
  if (object.destroying_) {
    c.destroying_ = true;
    return;
  }
  for (auto& [type, types] : typeIndexes_) types->offer(c);
  if (batchDepth_ > 0 || object.suspended_)
    batchPending_.push_back(&c);
  else
    refreshComponent(c);
}

GameObject& World::instantiate(const GameObject& templ, Transform* parent) {
  return copyTree(templ, parent, nullptr, nullptr);
}

GameObject& World::instantiate(const GameObject& templ, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
  return copyTree(templ, parent, &position, &rotation);
}

// Copies the tree inside a batch, so that no hook of a copy runs before all the copies exist, have
// their pose and have had onCloned. Within an outer batch the hooks wait for that one to end.
GameObject& World::copyTree(const GameObject& templ, Transform* parent, const Vec3* position,
                            const Quat* rotation) {
  CloneMap map;
  std::vector<Component*> copies;
  beginBatch();
  std::function<GameObject&(const GameObject&, Transform*)> copy = [&](const GameObject& src,
                                                                         Transform* into) -> GameObject& {
    GameObject& dst = createObject(src.name(), into);
    dst.tag_ = src.tag_;
    dst.layer_ = src.layer_;
    dst.activeSelf_ = src.activeSelf_;
    dst.transform_.setLocalPosition(src.transform_.localPosition());
    dst.transform_.setLocalRotation(src.transform_.localRotation());
    dst.transform_.setLocalScale(src.transform_.localScale());
    map.objs_[src.id()] = &dst;
    for (const auto& c : src.components()) {
      if (c->isDestroyed()) continue;
      Component& nc = dst.attach(c->clone());
      map.comps_[c->id()] = &nc;
      copies.push_back(&nc);
    }
    for (Transform* child : src.transform_.children())
      if (!child->gameObject().destroying_) copy(child->gameObject(), &dst.transform_);
    return dst;
  };
  GameObject& root = copy(templ, parent);
  // Position and rotation are in world space and are applied after the local pose was copied, so
  // they override the template's pose for the root only.
  if (position) root.transform_.setPosition(*position);
  if (rotation) root.transform_.setRotation(*rotation);
  // The copies' activity follows their own flags (a template is often kept inactive).
  std::function<void(GameObject&)> settle = [&](GameObject& o) {
    const Transform* p = o.transform_.parent();
    // Reads the parent's flag, so the walk must go from the root down. The flag is written
    // directly, without hooks; endBatch sends them afterwards.
    o.activeInHierarchy_ = o.activeSelf_ && (p ? p->gameObject().activeInHierarchy_ : true);
    for (Transform* ch : o.transform_.children()) settle(ch->gameObject());
  };
  settle(root);
  // Runs once the map is complete, so a reference to any copied object or component can be
  // translated, whatever the order of copying.
  for (Component* c : copies) c->onCloned(map);
  endBatch();
  return root;
}

// The flag sits on the root because unloadScene looks at roots only. Keeping a child alive
// therefore keeps its whole tree.
void World::keepAlive(GameObject& object) {
  Transform* r = object.transform().root();
  r->gameObject().keepAlive_ = true;
}

bool World::isKeptAlive(const GameObject& object) const {
  const Transform* t = &object.transform();
  while (t->parent()) t = t->parent();
  return t->gameObject().keepAlive_;
}

// Flags the object and its subtree and queues parents ahead of their children. The memory stays
// valid until flushDestroyed, but resolve returns null from here on. A second call does nothing,
// so an object is queued once.
void World::markDestroying(GameObject& o) {
  if (o.destroying_) return;
  o.destroying_ = true;
  markTypeIndexesStale();
  for (auto& c : o.components_) {
    c->destroying_ = true;
    cancelAllInvokes(*c);
  }
  destroyQueue_.push_back(&o);
  for (Transform* ch : o.transform_.children()) markDestroying(ch->gameObject());
}

void World::destroy(GameObject& object) { markDestroying(object); }

// The component alone is queued; its object lives on. If the object is destroyed before the flush
// too, the component is finished and freed with it.
void World::destroy(Component& component) {
  if (component.destroying_) return;
  component.destroying_ = true;
  markTypeIndexesStale();
  cancelAllInvokes(component);
  componentDestroyQueue_.push_back(&component);
}

GameObject* World::find(std::string_view name, bool includeInactive) const {
  for (GameObject* o : objects_)
    if (findable(*o, includeInactive) && o->name() == name) return o;
  return nullptr;
}

// Saves the scan while the kept object still matches. If several objects share the name, it stays
// with the one it has, even where find would return an earlier one.
GameObject* World::findKept(ObjectRef& kept, std::string_view name) const {
  GameObject* o = kept.get();
  if (o && findable(*o, false) && o->name() == name) return o;
  o = find(name);
  kept = o;
  return o;
}

GameObject* World::findWithTag(std::string_view tag) const {
  for (GameObject* o : objects_)
    if (findable(*o, false) && o->tag() == tag) return o;
  return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (GameObject* o : objects_)
    if (findable(*o, false) && o->tag() == tag) out.push_back(o);
  return out;
}

std::vector<GameObject*> World::rootObjects() const {
  std::vector<GameObject*> out;
  for (GameObject* o : objects_)
    if (!o->destroying_ && !o->transform().parent()) out.push_back(o);
  return out;
}

// An id resolves only while its slot holds the same generation. For example, id {3, 5} gives null
// once slot 3 was reused with generation 9, and also as soon as the object is marked for
// destruction.
GameObject* World::resolve(ObjectId id) const {
  if (id.index >= objectSlots_.size()) return nullptr;
  const ObjectSlot& s = objectSlots_[id.index];
  if (s.generation != id.generation || !s.object || s.object->destroying_) return nullptr;
  return s.object.get();
}

Component* World::resolve(ComponentId id) const {
  if (id.index >= componentSlots_.size()) return nullptr;
  const ComponentSlot& s = componentSlots_[id.index];
  if (s.generation != id.generation || !s.component || s.component->destroying_) return nullptr;
  return s.component;
}

// ---- activation ---------------------------------------------------------------

void World::beginBatch() { ++batchDepth_; }

// Only the outermost end does the work, and an end without a begin is ignored. The list is moved
// out first because hooks may attach components or open batches of their own.
void World::endBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  auto pending = std::move(batchPending_);
  batchPending_.clear();
  for (Component* c : pending) {
    // Still suspended, so it is put back for the endBatch that follows the activation of its
    // scene.
    if (c->owner_->suspended_) {
      batchPending_.push_back(c);
      continue;
    }
    if (!c->destroying_) refreshComponent(*c);
  }
}

// Brings the hooks in line with the flags and can be called at any time: with nothing changed it
// does nothing. onCreate comes once, when the object is first active, even if the component is
// disabled; onEnable and onDisable then alternate.
void World::refreshComponent(Component& c) {
  GameObject& o = *c.owner_;
  if (c.destroying_) return;
  if (!c.created_ && o.activeInHierarchy_) {
    // Set before the hook, so that a nested refresh from inside onCreate does not run it again.
    c.created_ = true;
    c.onCreate();
    if (c.destroying_) return;
  }
  // Worked out after onCreate, which may have disabled the component or deactivated its object.
  const bool want = c.created_ && c.enabled_ && o.activeInHierarchy_ && !c.destroying_;
  if (want && !c.enableNotified_) {
    c.enableNotified_ = true;
    // onStart waits for the next runStarts, so it comes after onEnable. A component switched off
    // and on before then is listed twice; runStarts skips the second entry.
    if (!c.started_) pendingStart_.push_back(&c);
    c.onEnable();
  } else if (!want && c.enableNotified_) {
    c.enableNotified_ = false;
    c.onDisable();
  }
}

void World::refreshActive(GameObject& o) {
  const bool parentActive = o.transform_.parent() ? o.transform_.parent()->gameObject().activeInHierarchy_ : true;
  const bool now = o.activeSelf_ && parentActive;
  // With no change here, the children's state cannot have changed through this object either, so
  // the walk stops.
  if (now == o.activeInHierarchy_) return;
  o.activeInHierarchy_ = now;
  if (batchDepth_ == 0 && !o.suspended_) {
    // Snapshot: a hook may add components to this object.
    std::vector<Component*> comps;
    for (auto& c : o.components_) comps.push_back(c.get());
    for (Component* c : comps) refreshComponent(*c);
  }
  // Copied because a hook may re-parent or add children during the walk.
  std::vector<Transform*> kids = o.transform_.children();
  for (Transform* ch : kids) refreshActive(ch->gameObject());
}

void World::onActiveSelfChanged(GameObject& o) { refreshActive(o); }

// wasActive is the state before the move. For example, an active object put under an inactive
// parent differs from it, so its subtree is refreshed and gets onDisable.
void World::onParentChanged(GameObject& o, bool wasActive) {
  const bool parentActive = o.transform_.parent() ? o.transform_.parent()->gameObject().activeInHierarchy_ : true;
  if ((o.activeSelf_ && parentActive) != wasActive) {
    // refreshActive compares against this flag and would return early if it already held the new
    // value.
    o.activeInHierarchy_ = wasActive;
    refreshActive(o);
  }
}

void World::onComponentEnabledChanged(Component& c) {
  if (batchDepth_ == 0 && !c.owner_->suspended_) refreshComponent(c);
}

// ---- destroy flush ----------------------------------------------------------------

void World::freeObject(GameObject& o) {
  for (auto& s : systems_) s->onObjectDestroyed(*this, o);
  // Copied because o no longer exists once its slot is reset below.
  const uint32_t index = o.id_.index;
  for (auto& c : o.components_) {
    ComponentSlot& cs = componentSlots_[c->id_.index];
    cs.component = nullptr;
    cs.generation = 0;
    freeComponentSlots_.push_back(c->id_.index);
  }
  if (Transform* p = o.transform_.parent()) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &o.transform_), sib.end());
    o.transform_.parent_ = nullptr;
  }
  // A child can outlive its parent for a moment: if it was destroyed first, it sits earlier in the
  // queue and is freed later, as the queue is freed in reverse. It must not keep a pointer to the
  // freed parent.
  for (Transform* ch : o.transform_.children_) ch->parent_ = nullptr;
  o.transform_.children_.clear();
  objectSlots_[index].generation = 0;
  objectSlots_[index].object.reset();
  freeObjectSlots_.push_back(index);
}

void World::flushDestroyed() {
  if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
  flushing_ = true;
  // The queues are moved out, so whatever the hooks below destroy is queued anew for the next
  // flush.
  auto objects = std::move(destroyQueue_);
  destroyQueue_.clear();
  auto comps = std::move(componentDestroyQueue_);
  componentDestroyQueue_.clear();

  // The last hooks of a component: onDisable only if it was told onEnable, onDestroy only if it
  // had onCreate. Calls and sequences are dropped after the hooks, which could still have started
  // some.
  auto finish = [&](Component& c) {
    if (c.enableNotified_) {
      c.enableNotified_ = false;
      c.onDisable();
    }
    if (c.created_) c.onDestroy();
    for (auto& s : systems_) s->onComponentDestroyed(*this, c);
    cancelAllInvokes(c);
    stopSequences(c);
  };

  for (Component* c : comps) {
    if (c->owner_->destroying_) continue;  // goes with its object below
    finish(*c);
  }
  // All hooks run before anything is freed, so a hook can still read its dying parent or siblings.
  // For A with child B, the hooks run for A, then B, while the memory goes B, then A.
  for (GameObject* o : objects)
    for (auto& c : o->components_) finish(*c);

  // The lists hold plain pointers and must lose them before the components are freed further down.
  auto isGone = [](Component* c) { return c->destroying_; };
  for (auto& [type, index] : typeIndexes_)
    if (index->stale) index->dropDestroyed();
  for (auto* list : {&live_, &fixedUpdates_, &updates_, &lateUpdates_})
    list->erase(std::remove_if(list->begin(), list->end(), isGone), list->end());
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), isGone), pendingStart_.end());
  batchPending_.erase(std::remove_if(batchPending_.begin(), batchPending_.end(), isGone), batchPending_.end());

  for (Component* c : comps) {
    if (c->owner_->destroying_) continue;
    GameObject& o = *c->owner_;
    // The slot is released before the erase below frees the component, because its index is read
    // from the component.
    ComponentSlot& cs = componentSlots_[c->id_.index];
    cs.component = nullptr;
    cs.generation = 0;
    freeComponentSlots_.push_back(c->id_.index);
    auto& v = o.components_;
    v.erase(std::remove_if(v.begin(), v.end(), [c](const auto& p) { return p.get() == c; }), v.end());
  }
  if (!objects.empty()) {
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](GameObject* o) { return o->destroying_; }),
                   objects_.end());
    // Children before parents, so a parent's free never touches a freed child.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) freeObject(**it);
  }
  flushing_ = false;
}

// ---- time and the frame ---------------------------------------------------------

void World::setTimeScale(float scale) { time_.timeScale = std::max(0.f, scale); }

template <class Fn>
void World::forEachRunnable(const std::vector<Component*>& list, Fn&& fn) {
  // Callbacks may add components and make the list reallocate, so it is walked by index. Those
  // added during the pass are left for the next one.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c->started_ && c->enableNotified_ && !c->destroying_) fn(*c);
  }
}

// Runs onStart once for components that are enabled by now. Work that arrives during the pass goes
// to the new list and starts next frame; until then forEachRunnable leaves it out, so no update
// precedes onStart.
void World::runStarts() {
  if (pendingStart_.empty()) return;
  auto pending = std::move(pendingStart_);
  pendingStart_.clear();
  for (Component* c : pending) {
    if (c->destroying_ || c->started_) continue;
    if (!c->enableNotified_) {
      pendingStart_.push_back(c);  // starts when it is first enabled
      continue;
    }
    c->started_ = true;
    c->onStart();
  }
}

void World::tick(float dt) {
  inTick_ = true;
  // Time does not run backwards: a negative step becomes 0.
  dt = std::max(0.f, dt);
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  // A running average that gives the new frame a fifth of the weight: 0.02 before and 0.03 now
  // make 0.016 + 0.006 = 0.022. The first frame has no past and takes its own value, so this must
  // come before frameCount grows.
  time_.smoothDeltaTime =
      time_.frameCount == 0 ? time_.deltaTime : time_.smoothDeltaTime * 0.8f + time_.deltaTime * 0.2f;
  time_.time += time_.deltaTime;
  time_.unscaledTime += dt;
  ++time_.frameCount;
  sceneChanged_ = false;

  // 1. scene start
  runStarts();
  // 2. input and interface events
  for (auto& s : systems_) s->onFrameBegin(*this);
  // 3. physics
  fixedAccumulator_ += time_.deltaTime;
  int steps = 0;
  const float frameDelta = time_.deltaTime;
  // Runs as many fixed steps as the saved time covers and keeps the rest: with a step of 0.02, a
  // frame of 0.05 gives two steps and leaves 0.01. The tolerance keeps rounding from delaying a
  // step by a frame.
  while (fixedAccumulator_ >= time_.fixedDeltaTime - 1e-9 && steps < FrameTime::kMaxStepsPerFrame) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    ++steps;
    time_.inFixedStep = true;
    // Code that reads deltaTime inside a fixed step sees the step's length; the frame's value is
    // put back afterwards.
    time_.deltaTime = time_.fixedDeltaTime;
    forEachRunnable(fixedUpdates_, [](Component& c) { c.onFixedUpdate(); });
    for (auto& s : systems_) s->onPhysicsStep(*this, time_.fixedDeltaTime);
    for (auto& s : systems_) s->onAfterPhysicsStep(*this);
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
  }
  // At the step limit the remaining time is dropped, so a slow frame slows the physics down
  // instead of piling up steps for later frames.
  if (steps == FrameTime::kMaxStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, 0.0);
  // 4. frame
  forEachRunnable(updates_, [](Component& c) { c.onUpdate(); });
  // 5. delayed calls
  runDelayedCalls();
  // 6. sequences
  runSequences(false);
  // 7. tweens
  for (auto& s : systems_) s->onAfterUpdate(*this);
  // 8. after frame
  forEachRunnable(lateUpdates_, [](Component& c) { c.onLateUpdate(); });
  // 9. end of frame
  runSequences(true);
  // 10. destroy flush
  flushDestroyed();
  // 11. scene change
  applySceneChange();
  // Cleared only after the scene change, so a loadScene called by a scene's builder or hooks is
  // queued for the next frame and does not nest.
  inTick_ = false;
  // 12. draw: a scene drawn before its components start would show
  // what they are about to change (lamps lit, the crowd not yet out).
  if (!sceneChanged_)
    for (auto& s : systems_) s->onDraw(*this);
}

// ---- delayed calls ------------------------------------------------------------------

void World::invoke(Component& target, std::string_view method, float delaySeconds) {
  if (!target.methods().find(method)) {
    Log::warning(std::string(target.typeName()) + " on '" + target.name() + "' has no method '" +
                 std::string(method) + "' to call later");
    return;
  }
  // Due on scaled time, so a time scale of 0 holds it back. The frame is stored so that a delay of
  // 0 asked for in frame 5 runs in frame 6, not in the same one.
  calls_.push_back({target.id(), std::string(method), time_.time + std::max(0.f, delaySeconds), time_.frameCount,
                    callOrder_++});
}

// Cancelling only sets a flag. Erasing here would shift the entries that runDelayedCalls addresses
// by index while it runs.
void World::cancelInvoke(const Component& target, std::string_view method) {
  for (auto& c : calls_)
    if (c.target == target.id() && c.method == method) c.cancelled = true;
}

void World::cancelAllInvokes(const Component& target) {
  for (auto& c : calls_)
    if (c.target == target.id()) c.cancelled = true;
}

bool World::isInvoking(const Component& target, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
    return !c.cancelled && c.target == target.id() && c.method == method;
  });
}

size_t World::pendingInvokeCount() const {
  return static_cast<size_t>(
      std::count_if(calls_.begin(), calls_.end(), [](const DelayedCall& c) { return !c.cancelled; }));
}

void World::runDelayedCalls() {
  std::vector<size_t> due;
  for (size_t i = 0; i < calls_.size(); ++i) {
    const DelayedCall& c = calls_[i];
    if (!c.cancelled && c.frame < time_.frameCount && c.due <= time_.time + 1e-9) due.push_back(i);
  }
  // Earlier due time first, then order of request: a call due at 1.5 runs before one due at 2.0
  // that was requested sooner.
  std::stable_sort(due.begin(), due.end(), [this](size_t a, size_t b) {
    const DelayedCall& x = calls_[a];
    const DelayedCall& y = calls_[b];
    return x.due != y.due ? x.due < y.due : x.order < y.order;
  });
  for (size_t i : due) {
    // An earlier call this frame may have cancelled this one.
    if (calls_[i].cancelled) continue;
    // Marked before the call, so isInvoking is already false inside the method, and the method can
    // schedule itself again.
    calls_[i].cancelled = true;  // consumed
    // Target and method are copied because the called method may add to calls_ and move its
    // entries.
    const ComponentId target = calls_[i].target;
    const std::string method = calls_[i].method;
    // A target destroyed in the meantime is skipped. Whether it is enabled or active is not
    // checked here.
    if (Component* c = resolve(target)) c->callMethod(method);
  }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const DelayedCall& c) { return c.cancelled; }),
               calls_.end());
}

// ---- sequences ----------------------------------------------------------------------

bool World::resume(RunningSequence& s) {
  s.handle.resume();
  if (s.handle.done()) {
    s.handle.destroy();
    s.handle = {};
    return false;
  }
  const Wait& w = s.handle.promise().wait;
  s.kind = w.kind;
  s.frame = time_.frameCount;
  // Each wait is measured on its own clock, so unscaled waits go on while scaled time stands
  // still.
  s.resumeAt = (w.kind == Wait::Kind::UnscaledSeconds ? time_.unscaledTime : time_.time) + w.seconds;
  return true;
}

// Takes over the coroutine and runs its first part at once, inside this call. If it then waits, it
// goes to newSequences_, so that starting one during runSequences leaves the list being walked
// alone.
void World::startSequence(Component& owner, Sequence sequence) {
  RunningSequence s;
  s.owner = owner.id();
  s.handle = sequence.release();
  if (!s.handle) return;
  if (resume(s)) newSequences_.push_back(s);
}

// Leaves emptied entries behind, which runSequences removes at the end of its pass.
void World::stopSequences(const Component& owner) {
  for (auto* list : {&sequences_, &newSequences_})
    for (auto& s : *list)
      if (s.owner == owner.id() && s.handle) {
        s.handle.destroy();
        s.handle = {};
      }
}

// Called twice a frame: first for frame and time waits, then for end-of-frame waits. New sequences
// join at the start of each pass, so one started in onUpdate that waits for the end of the frame
// still goes on in that frame.
void World::runSequences(bool endOfFrame) {
  for (auto& s : newSequences_) sequences_.push_back(s);
  newSequences_.clear();
  const size_t n = sequences_.size();
  for (size_t i = 0; i < n; ++i) {
    RunningSequence s = sequences_[i];
    if (!s.handle) continue;
    if (!resolve(s.owner)) {
      s.handle.destroy();
      sequences_[i].handle = {};
      continue;
    }
    bool due = false;
    if (endOfFrame) {
      due = s.kind == Wait::Kind::EndOfFrame;
    } else {
      switch (s.kind) {
        case Wait::Kind::Frame: due = s.frame < time_.frameCount; break;
        // A wait of 0.5 begun at time 1.0 ends in the first later frame whose time reaches 1.5.
        // The frame test makes even a wait of 0 last until the next frame.
        case Wait::Kind::Seconds: due = s.frame < time_.frameCount && time_.time + 1e-9 >= s.resumeAt; break;
        case Wait::Kind::UnscaledSeconds:
          due = s.frame < time_.frameCount && time_.unscaledTime + 1e-9 >= s.resumeAt;
          break;
        case Wait::Kind::EndOfFrame: break;
      }
    }
    if (!due) continue;
    // Resuming may start or stop sequences; work on the copy, then store it back.
    sequences_[i].handle = {};
    if (resume(s)) sequences_[i] = s;
  }
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                  [](const RunningSequence& s) { return !s.handle; }),
                   sequences_.end());
}

// ---- scenes -----------------------------------------------------------------------------

void World::registerScene(const std::string& name, SceneBuilder builder) {
  scenes_[name] = std::move(builder);
  // A check from an earlier registration belonged to the builder just replaced.
  sceneChecks_.erase(name);
}

void World::registerScene(const std::string& name, SceneBuilder builder, SceneCheck check) {
  scenes_[name] = std::move(builder);
  if (check) sceneChecks_[name] = std::move(check);
  else sceneChecks_.erase(name);
}

bool World::passesCheck(const std::string& name) const {
  auto it = sceneChecks_.find(name);
  if (it == sceneChecks_.end()) return true;
  if (auto error = it->second(name)) {
    Log::error("Scene '" + name + "' couldn't be loaded: " + *error);
    return false;
  }
  return true;
}

std::vector<std::string> World::sceneNames() const {
  std::vector<std::string> out;
  for (const auto& [k, v] : scenes_) out.push_back(k);
  std::sort(out.begin(), out.end());
  return out;
}

// True means the request was accepted. Inside a tick the load happens in the scene-change phase,
// and a later request in the same frame replaces the name; outside a tick the scene is built
// before this returns.
bool World::loadScene(const std::string& name) {
  if (!hasScene(name)) {
    Log::error("Scene '" + name + "' couldn't be loaded because it is not a known scene");
    return false;
  }
  if (!passesCheck(name)) return false;
  if (inTick_) {
    pendingLoad_ = true;
    pendingLoad_name_ = name;
  } else {
    unloadScene(false);
    buildScene(name, false);
  }
  return true;
}

std::shared_ptr<const AsyncLoad> World::loadSceneAsync(const std::string& name) {
  if (!hasScene(name)) {
    Log::error("Scene '" + name + "' couldn't be loaded because it is not a known scene");
    return nullptr;
  }
  // Only one asynchronous load runs at a time: a second request gets the running one, even under
  // another name.
  if (asyncLoad_) return asyncLoad_;
  if (!passesCheck(name)) return nullptr;
  asyncLoad_ = std::make_shared<AsyncLoad>();
  asyncLoad_->name_ = name;
  // The builder runs at the next scene-change phase, then one step a frame.
  asyncStepsTotal_ = 0;
  asyncStepsDone_ = 0;
  asyncSteps_.clear();
  asyncBackground_ = {};
  asyncReadySince_.reset();
  return asyncLoad_;
}

// Looks at roots only, since markDestroying takes the children along. keepSuspended spares the
// objects of the scene still being prepared.
void World::unloadScene(bool keepSuspended) {
  for (GameObject* o : objects_) {
    if (o->transform().parent() || o->keepAlive_ || o->destroying_) continue;
    if (keepSuspended && o->suspended_) continue;
    markDestroying(*o);
  }
  flushDestroyed();
}

void World::buildScene(const std::string& name, bool async) {
  SceneBuild build{*this, name, {}};
  if (async) {
    buildingAsync_ = true;
    scenes_.at(name)(build);
    buildingAsync_ = false;
    asyncSteps_ = std::move(build.steps);
    // The builder itself counts as one step. With three further steps the total is 4 and progress
    // now stands at 0.9 * 1 / 4 = 0.225; the last tenth is left for the activation.
    asyncStepsTotal_ = asyncSteps_.size() + 1;
    asyncStepsDone_ = 1;
    asyncLoad_->progress_ = 0.9f * static_cast<float>(asyncStepsDone_) / static_cast<float>(asyncStepsTotal_);
    return;
  }
  // The batch holds onCreate back until the builder and its steps have made every object, so a
  // component can find the others in its first hook.
  beginBatch();
  scenes_.at(name)(build);
  for (auto& step : build.steps) step.work();
  // Set before endBatch, so the hooks it runs already see the new scene's name.
  activeScene_ = name;
  endBatch();
  sceneChanged_ = inTick_;
  for (auto& s : systems_) s->onSceneLoaded(*this, name);
}

void World::activateAsyncScene() {
  // The old scene goes first, with its last hooks, before anything of the new one wakes up.
  unloadScene(true);
  std::vector<GameObject*> fresh;
  for (GameObject* o : objects_)
    if (o->suspended_) {
      o->suspended_ = false;
      fresh.push_back(o);
    }
  activeScene_ = asyncLoad_->name_;
  // An empty batch is enough: endBatch goes through the components put aside while their objects
  // were suspended, which is why the flags were cleared first.
  beginBatch();
  endBatch();  // creates what waited for the scene to become active
  // Whoever requested the load may still hold this object, so its final state is written before
  // the world lets go of it.
  asyncLoad_->progress_ = 1.f;
  asyncLoad_->done_ = true;
  asyncLoad_.reset();
  sceneChanged_ = true;
  for (auto& s : systems_) s->onSceneLoaded(*this, activeScene_);
}

// Does at most one piece of work a frame. An asynchronous scene with two plain steps takes four
// frames: builder, step, step, activation, if no system asks for more time.
void World::applySceneChange() {
  if (pendingLoad_) {
    pendingLoad_ = false;
    if (asyncLoad_) {
      // A plain load wins over an unfinished asynchronous one.
      // Its background work touches nothing of the world, but it finishes before the world goes on.
      if (asyncBackground_.valid()) asyncBackground_.wait();
      asyncBackground_ = {};
      // Also destroys the half-built objects of the abandoned load, since suspended ones are not
      // spared here.
      unloadScene(false);
      // Objects kept alive survive the unload. Once released, their waiting components get their
      // hooks at the endBatch in buildScene.
      for (GameObject* o : objects_) o->suspended_ = false;
      asyncLoad_->done_ = true;
      asyncLoad_.reset();
    } else {
      unloadScene(false);
    }
    buildScene(pendingLoad_name_, false);
    return;
  }
  if (!asyncLoad_) return;
  // A total of 0 means the builder has not run yet; afterwards it is at least 1.
  if (asyncStepsTotal_ == 0) {
    buildScene(asyncLoad_->name_, true);
    return;
  }
  if (asyncStepsDone_ < asyncStepsTotal_) {
    // The builder counted as the first step done, so with one done the next is at index 0.
    SceneBuild::Step& step = asyncSteps_[asyncStepsDone_ - 1];
    if (step.elsewhere && !backgroundWaits_) {
      // Started this frame, looked at every frame after until it is done.
      if (!asyncBackground_.valid()) {
        // The work runs on another thread while frames go on, so it must not touch the world.
        asyncBackground_ = std::async(std::launch::async, std::move(step.work));
        return;
      }
      // A wait of zero only asks for the state and does not hold up the frame.
      if (asyncBackground_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
      // Moved out first, so that asyncBackground_ is no longer valid and the next step can start
      // its own work.
      std::future<void> done = std::move(asyncBackground_);
      done.get();  // what it threw, thrown here
    } else {
      buildingAsync_ = true;
      step.work();
      buildingAsync_ = false;
    }
    ++asyncStepsDone_;
    asyncLoad_->progress_ = 0.9f * static_cast<float>(asyncStepsDone_) / static_cast<float>(asyncStepsTotal_);
    return;
  }
  // A run of fixed frames does not wait: it loads in the same frames on any machine.
  if (!backgroundWaits_) {
    const auto now = std::chrono::steady_clock::now();
    if (!asyncReadySince_) asyncReadySince_ = now;
    // Every step is done, but a system can still delay the switch. The clock started in the first
    // such frame, and after kMaxSystemsWait the scene is activated regardless.
    const bool waiting =
        std::any_of(systems_.begin(), systems_.end(), [this](const auto& s) { return !s->readyForLoadedScene(*this); });
    if (waiting && now - *asyncReadySince_ < kMaxSystemsWait) return;
  }
  activateAsyncScene();
}

}  // namespace rh
