#pragma once
// What the game needs of an advertising service, and nothing beyond it: a
// banner at the top of the screen, interstitials and rewarded videos with
// ready checks, the two completion events of the main channel, and a fallback
// channel whose rewarded video calls back with how it ended. A world has at
// most one, as a system (HouseAdService is the game's own); without one
// nothing is ever ready and the game plays on.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace rh {
class World;
}

class AdService {
 public:
  // How a fallback rewarded video ended (the values are the channel's own).
  enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
  enum class Event { RewardedCompleted, InterstitialClosed };

  virtual ~AdService() = default;

  // The service of the world, or null.
  static AdService* of(const rh::World& world);

  virtual bool isInitialized() const = 0;
  virtual void initialize() = 0;
  virtual void initializeFallback(const std::string& gameId) = 0;

  virtual void showBannerTop() = 0;
  virtual void hideBanner() = 0;
  virtual bool isBannerShown() const = 0;

  virtual bool isInterstitialReady() const = 0;
  virtual void showInterstitial() = 0;
  virtual bool isRewardedReady() const = 0;
  // Raises RewardedCompleted only when the player watched it to the end.
  virtual void showRewarded() = 0;

  virtual bool isFallbackInterstitialReady() const = 0;
  virtual void showFallbackInterstitial() = 0;
  virtual bool isFallbackRewardedReady() const = 0;
  // `onResult` hears how the video ended; a listener destroyed by then hears nothing.
  template <class T>
  void showFallbackRewarded(T& listener, void (T::*onResult)(ShowResult)) {
    showFallbackRewarded(Callback{rh::Ref<rh::Component>(&listener), [onResult](rh::Component& c, ShowResult r) {
                                    (static_cast<T&>(c).*onResult)(r);
                                  }});
  }

  // The main channel's events reach a component's method with the network and
  // the placement that served the ad. One subscription per component and event.
  template <class T>
  void subscribe(Event event, T& listener, void (T::*method)(const std::string& network, const std::string& location)) {
    unsubscribe(event, listener);
    listeners_.push_back({event, rh::Ref<rh::Component>(&listener),
                          [method](rh::Component& c, const std::string& n, const std::string& l) {
                            (static_cast<T&>(c).*method)(n, l);
                          }});
  }
  void unsubscribe(Event event, const rh::Component& listener);
  size_t listenerCount(Event event) const;

 protected:
  struct Callback {
    rh::Ref<rh::Component> target;
    std::function<void(rh::Component&, ShowResult)> fn;
    void operator()(ShowResult r) const {
      if (rh::Component* c = target.get()) fn(*c, r);
    }
  };
  virtual void showFallbackRewarded(Callback onResult) = 0;
  void raise(Event event, const std::string& network, const std::string& location) const;

 private:
  struct Listener {
    Event event;
    rh::Ref<rh::Component> target;
    std::function<void(rh::Component&, const std::string&, const std::string&)> fn;
  };
  std::vector<Listener> listeners_;
};
