#pragma once
// The single live instance of a manager component.
//
//   static GamePlayManager* Instance() { return rh::InstanceOf<GamePlayManager>::get(); }
//
// get() returns the cached instance while it lives, else the one component of
// that type among the loaded objects (cached), else null.
#include "platform/engine/Handle.h"
#include "platform/engine/World.h"

namespace rh {

template <class T>
class InstanceOf {
 public:
  static T* get() {
    if (T* t = cached_.get()) return t;
    World* w = World::current();
    T* found = w ? w->findObjectOfType<T>() : nullptr;
    cached_ = found;
    return found;
  }
  static T* cached() { return cached_.get(); }
  static void set(T* t) { cached_ = t; }
  static void reset() { cached_ = Ref<T>(); }

 private:
  static inline Ref<T> cached_;
};

// For managers that live across scenes: the first one claims the instance and
// is kept alive; a later copy marks itself for destruction. Returns true when
// `self` is (now) the live instance.
template <class T>
bool claimKeepAlive(T& self) {
  T* live = InstanceOf<T>::cached();
  if (!live) {
    for (T* other : self.world().template findObjectsOfType<T>(true))
      if (other != &self && self.world().isKeptAlive(other->gameObject())) live = other;
  }
  if (live && live != &self) {
    self.world().destroy(self.gameObject());
    return false;
  }
  InstanceOf<T>::set(&self);
  self.world().keepAlive(self.gameObject());
  return true;
}

}  // namespace rh
