#pragma once
// The world: every object, component, delayed call and sequence, the clock,
// the engine modules (systems) and the scenes.
//
// One frame, World::tick(dt), runs these phases in this order:
//   1. scene start    onStart of every component that has not started yet
//   2. input          systems' onFrameBegin: input and interface events
//                     (press, release, click), in the order they happened
//   3. physics        for each fixed step due (0.02 s of scaled time, at most
//                     8 a frame): onFixedUpdate of every component, the
//                     physics step, then trigger and collision events
//   4. frame          onUpdate of every component
//   5. delayed calls  the named calls that are due, oldest due time first
//   6. sequences      timed sequences whose wait is over
//   7. tweens         systems' onAfterUpdate
//   8. after frame    onLateUpdate of every component
//   9. end of frame   sequences waiting for the end of the frame
//  10. destroy flush  objects and components destroyed this frame are freed
//  11. scene change   a requested scene load, or the next step of an async one
//  12. draw           systems' onDraw; none in a frame whose scene change
//                     made a new scene active, whose components have not
//                     started yet: the last picture stays up one frame more
// Within a phase, components run in creation order. Work scheduled during a
// phase (a new delayed call, a new sequence, a new object) runs at the earliest
// in the next frame's matching phase; components created this frame start next
// frame.
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FrameTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/System.h"

namespace rh {

// Maps the objects and components of a template onto those of its copy.
class CloneMap {
 public:
  GameObject* map(const GameObject* o) const;
  GameObject* map(GameObject* o) const { return map(static_cast<const GameObject*>(o)); }
  ObjectRef map(const ObjectRef& r) const { return ObjectRef(map(r.get())); }
  template <class T>
  Ref<T> map(const Ref<T>& r) const {
    auto it = comps_.find(r.id());
    return it == comps_.end() ? r : Ref<T>(static_cast<T*>(it->second));
  }
  template <class T>
  T* map(T* c) const {
    if (!c) return nullptr;
    auto it = comps_.find(c->id());
    return it == comps_.end() ? c : static_cast<T*>(it->second);
  }

 private:
  friend class World;
  std::unordered_map<ObjectId, GameObject*> objs_;
  std::unordered_map<ComponentId, Component*> comps_;
};

class World;

// Handed to a scene builder. Work given to step() runs in order: all at once
// for a plain load, one step a frame for an asynchronous load (so a loading
// page can show progress).
class SceneBuild {
 public:
  struct Step {
    std::function<void()> work;
    bool elsewhere = false;
  };
  World& world;
  const std::string& sceneName;
  void step(std::function<void()> fn) { steps.push_back({std::move(fn), false}); }
  // Work that touches nothing of the world (making meshes from a level's
  // data): an asynchronous load runs it on a thread of its own while the
  // frames go on, and the next step waits for it; a plain load runs it in turn.
  void background(std::function<void()> fn) { steps.push_back({std::move(fn), true}); }
  std::vector<Step> steps;
};
using SceneBuilder = std::function<void(SceneBuild&)>;
// Runs when a load is asked for, before anything is unloaded: an error message
// refuses the load (it is logged and the running scene stays).
using SceneCheck = std::function<std::optional<std::string>(const std::string& sceneName)>;

class AsyncLoad {
 public:
  const std::string& sceneName() const { return name_; }
  float progress() const { return progress_; }  // 0..1; 1 once the scene is active
  bool isDone() const { return done_; }

 private:
  friend class World;
  std::string name_;
  float progress_ = 0;
  bool done_ = false;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that handles and instance accessors resolve through: the most
  // recently constructed one still alive, unless another was made current.
  static World* current();
  void makeCurrent();

  // ---- objects --------------------------------------------------------------
  GameObject& createObject(std::string name, Transform* parent = nullptr);
  // Copies a template's object tree with its components and their fields.
  GameObject& instantiate(const GameObject& templ, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);
  GameObject& instantiate(const GameObject& templ, Transform* parent = nullptr);
  // Gone at once for handles, finds and hooks; freed at the end of the frame.
  void destroy(GameObject& object);
  void destroy(Component& component);
  // Keeps the object's root (and its tree) across scene loads.
  void keepAlive(GameObject& object);
  bool isKeptAlive(const GameObject& object) const;

  GameObject* find(std::string_view name, bool includeInactive = false) const;
  // `kept` while find(name) could still give it (findable, that name), else
  // find(name) afresh, kept for the next ask: a search of every object for a
  // label or a control asked for every frame is a frame's work over again.
  GameObject* findKept(ObjectRef& kept, std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
  std::vector<GameObject*> rootObjects() const;
  size_t objectCount() const { return objects_.size(); }
  size_t componentCount() const { return live_.size(); }
  // Every component that is a T, in creation order, inactive ones and those
  // of an asynchronous load still being built too; one that is destroyed
  // drops out at once. The list is kept as components come and go, so a
  // system walking it every frame pays nothing for the objects that are not a
  // T (the first call for a type looks through what is there already). Good
  // until the next component is added or destroyed.
  template <class T>
  const std::vector<T*>& componentsOfType() const;

  // Inside a batch, onCreate/onEnable wait until the batch ends, so that a
  // builder can set every field first. Scene builds run in a batch.
  void beginBatch();
  void endBatch();

  // ---- time -------------------------------------------------------------------
  const FrameTime& time() const { return time_; }
  void setTimeScale(float scale);
  float timeScale() const { return time_.timeScale; }
  void tick(float unscaledDeltaSeconds);
  bool inTick() const { return inTick_; }

  // ---- delayed named calls ----------------------------------------------------
  void invoke(Component& target, std::string_view method, float delaySeconds);
  void cancelInvoke(const Component& target, std::string_view method);
  void cancelAllInvokes(const Component& target);
  bool isInvoking(const Component& target, std::string_view method) const;
  size_t pendingInvokeCount() const;

  // ---- timed sequences --------------------------------------------------------
  void startSequence(Component& owner, Sequence sequence);
  void stopSequences(const Component& owner);
  size_t runningSequenceCount() const { return sequences_.size() + newSequences_.size(); }

  // ---- engine modules ---------------------------------------------------------
  template <class S>
  S& addSystem(std::unique_ptr<S> system) {
    S& ref = *system;
    systems_.push_back(std::move(system));
    return ref;
  }
  template <class S>
  S* system() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<S*>(s.get())) return t;
    return nullptr;
  }

  // ---- scenes -----------------------------------------------------------------
  void registerScene(const std::string& name, SceneBuilder builder);
  // A scene built from content that may be broken (a level file).
  void registerScene(const std::string& name, SceneBuilder builder, SceneCheck check);
  bool hasScene(const std::string& name) const { return scenes_.count(name) > 0; }
  std::vector<std::string> sceneNames() const;
  // Everything not kept alive is destroyed and the scene is built. Called
  // during a frame, the load happens at the frame's scene-change phase.
  // An unknown name, or one whose check refuses it, logs an error and the
  // running scene stays: false.
  bool loadScene(const std::string& name);
  // Builds the scene one step a frame; the old scene runs until it is ready.
  // Null (and an error line) for an unknown name or a refused check.
  std::shared_ptr<const AsyncLoad> loadSceneAsync(const std::string& name);
  const std::string& activeSceneName() const { return activeScene_; }
  bool isLoading() const { return pendingLoad_ || asyncLoad_ != nullptr; }
  // A new scene became active in this frame's scene-change phase.
  bool sceneChangedThisFrame() const { return sceneChanged_; }
  // On, an asynchronous load runs a background step where it stands, in its
  // frame: a run of fixed frames then loads in the same frames whatever the
  // machine's speed. Off (as a played run has it), the frames go on meanwhile.
  void setBackgroundWaits(bool waits) { backgroundWaits_ = waits; }

  // ---- services ---------------------------------------------------------------
  Preferences& prefs() { return *prefs_; }
  void setPreferences(std::unique_ptr<Preferences> prefs) { prefs_ = std::move(prefs); }
  // The window backend keeps the screen from sleeping while this is set.
  void setKeepScreenAwake(bool awake) { keepScreenAwake_ = awake; }
  bool keepScreenAwake() const { return keepScreenAwake_; }
  // Ends the run after this frame; a non-zero code says it ended on a fault
  // the game could not go on from (the runner exits with it).
  void requestQuit(int exitCode = 0) {
    quit_ = true;
    if (exitCode != 0) exitCode_ = exitCode;
  }
  bool quitRequested() const { return quit_; }
  int exitCode() const { return exitCode_; }

  // ---- used by the engine's own classes ----------------------------------------
  GameObject* resolve(ObjectId id) const;
  Component* resolve(ComponentId id) const;
  void onParentChanged(GameObject& object, bool wasActiveInHierarchy);
  void onActiveSelfChanged(GameObject& object);
  void onComponentEnabledChanged(Component& component);
  void attachComponent(GameObject& object, Component& component);

 private:
  struct ObjectSlot {
    std::unique_ptr<GameObject> object;
    uint32_t generation = 0;
  };
  struct ComponentSlot {
    Component* component = nullptr;
    uint32_t generation = 0;
  };
  struct DelayedCall {
    ComponentId target;
    std::string method;
    double due;
    uint64_t frame;
    uint64_t order;
    bool cancelled = false;
  };
  struct RunningSequence {
    ComponentId owner;
    Sequence::Handle handle;
    Wait::Kind kind = Wait::Kind::Frame;
    double resumeAt = 0;
    uint64_t frame = 0;
  };

  GameObject& copyTree(const GameObject& templ, Transform* parent, const Vec3* position, const Quat* rotation);
  void refreshActive(GameObject& object);
  void refreshComponent(Component& c);
  void markDestroying(GameObject& object);
  void flushDestroyed();
  void freeObject(GameObject& object);
  void runStarts();
  void runDelayedCalls();
  void runSequences(bool endOfFrame);
  // Resumes a sequence once; false when it has finished.
  bool resume(RunningSequence& s);
  void applySceneChange();
  void unloadScene(bool keepSuspended);
  void buildScene(const std::string& name, bool async);
  void activateAsyncScene();
  template <class Fn>
  void forEachRunnable(const std::vector<Component*>& list, Fn&& fn);
  // The components of one type, for componentsOfType.
  struct TypeIndex {
    virtual ~TypeIndex() = default;
    virtual void offer(Component& c) = 0;
    virtual void dropDestroyed() = 0;
    bool stale = false;  // a member may have been destroyed since the last drop
  };
  template <class T>
  struct TypeIndexOf final : TypeIndex {
    std::vector<T*> members;
    void offer(Component& c) override {
      if (auto* t = dynamic_cast<T*>(&c)) members.push_back(t);
    }
    void dropDestroyed() override {
      std::erase_if(members, [](const T* t) { return t->isDestroyed(); });
      stale = false;
    }
  };
  void markTypeIndexesStale() {
    for (auto& [type, index] : typeIndexes_) index->stale = true;
  }
  bool findable(const GameObject& o, bool includeInactive) const {
    return !o.destroying_ && !o.suspended_ && (includeInactive || o.activeInHierarchy_);
  }

  static World* current_;
  World* previous_ = nullptr;

  std::vector<ObjectSlot> objectSlots_;
  std::vector<uint32_t> freeObjectSlots_;
  std::vector<ComponentSlot> componentSlots_;
  std::vector<uint32_t> freeComponentSlots_;
  std::vector<GameObject*> objects_;  // creation order
  std::vector<Component*> live_;      // creation order
  // The components with each per-frame hook, in creation order.
  std::vector<Component*> fixedUpdates_, updates_, lateUpdates_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> batchPending_;
  int batchDepth_ = 0;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  bool flushing_ = false;
  mutable std::unordered_map<std::type_index, std::unique_ptr<TypeIndex>> typeIndexes_;

  FrameTime time_;
  double fixedAccumulator_ = 0;
  bool inTick_ = false;

  std::vector<DelayedCall> calls_;
  uint64_t callOrder_ = 0;
  std::vector<RunningSequence> sequences_;
  std::vector<RunningSequence> newSequences_;

  std::vector<std::unique_ptr<System>> systems_;

  bool passesCheck(const std::string& name) const;

  std::unordered_map<std::string, SceneBuilder> scenes_;
  std::unordered_map<std::string, SceneCheck> sceneChecks_;
  std::string activeScene_;
  std::string pendingLoad_name_;
  bool pendingLoad_ = false;
  std::shared_ptr<AsyncLoad> asyncLoad_;
  std::vector<SceneBuild::Step> asyncSteps_;
  std::future<void> asyncBackground_;  // a background step of the asynchronous load, while it runs
  size_t asyncStepsDone_ = 0;
  size_t asyncStepsTotal_ = 0;
  bool buildingAsync_ = false;
  bool backgroundWaits_ = false;
  bool sceneChanged_ = false;  // set by the scene-change phase, cleared as the next frame begins
  // When an asynchronous load's last step was done and its scene began to
  // wait for the systems; how long it waits for them at most.
  std::optional<std::chrono::steady_clock::time_point> asyncReadySince_;
  static constexpr std::chrono::milliseconds kMaxSystemsWait{3000};

  std::unique_ptr<Preferences> prefs_;
  bool quit_ = false;
  int exitCode_ = 0;
  bool keepScreenAwake_ = false;
};

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
  // Through the type's list, not every object: managers are asked for several
  // times a frame, also in scenes that have none.
  for (T* t : componentsOfType<T>())
    if (!t->isDestroyed() && findable(t->gameObject(), includeInactive)) return t;
  return nullptr;
}

template <class T>
const std::vector<T*>& World::componentsOfType() const {
  std::unique_ptr<TypeIndex>& slot = typeIndexes_[std::type_index(typeid(T))];
  if (!slot) {
    auto index = std::make_unique<TypeIndexOf<T>>();
    for (Component* c : live_)
      if (!c->isDestroyed()) index->offer(*c);
    slot = std::move(index);
  }
  auto& index = static_cast<TypeIndexOf<T>&>(*slot);
  if (index.stale) index.dropDestroyed();
  return index.members;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (GameObject* o : objects_) {
    if (!findable(*o, includeInactive)) continue;
    for (const auto& c : o->components())
      if (!c->isDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

}  // namespace rh
