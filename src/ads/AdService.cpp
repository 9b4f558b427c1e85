/*
 * Keeps the main channel's subscriptions and delivers its events to the components that still
 * exist, in the order they subscribed.
 */
#include "ads/AdService.h"

#include <algorithm>

#include "platform/engine/World.h"

AdService* AdService::of(const rh::World& world) { return world.system<AdService>(); }

// Does nothing when the pair is absent, so subscribe can call it first to replace an entry.
void AdService::unsubscribe(Event event, const rh::Component& listener) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [&](const Listener& l) { return l.event == event && l.target.id() == listener.id(); }),
                   listeners_.end());
}

size_t AdService::listenerCount(Event event) const {
  return static_cast<size_t>(
      std::count_if(listeners_.begin(), listeners_.end(), [&](const Listener& l) { return l.event == event && l.target.get(); }));
}

void AdService::raise(Event event, const std::string& network, const std::string& location) const {
  // A listener may subscribe or unsubscribe while it hears: work on a copy.
  const auto listeners = listeners_;
  // A listener unsubscribed during this loop is still called; one added waits for the next raise.
  for (const Listener& l : listeners)
    if (l.event == event)
      if (rh::Component* c = l.target.get()) l.fn(*c, network, location);
}
