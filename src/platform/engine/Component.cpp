/*
 * Forwards a component's requests to its GameObject and World: the object supplies transform, name
 * and active state, while the world handles delayed calls, sequences and enable changes. owner_ is
 * null until GameObject::attach sets it, so nothing here that reaches owner_ may run in a
 * component's constructor. callMethod looks its name up in the type's method table.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace rh {

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }
const std::string& Component::name() const { return owner_->name(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored before the world is told, so the handler already reads the new state; setting the same
  // value again notifies nobody.
  enabled_ = enabled;
  world().onComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && created_ && !destroying_ && owner_->activeInHierarchy();
}

void Component::invoke(std::string_view method, float delaySeconds) { world().invoke(*this, method, delaySeconds); }
void Component::cancelInvoke(std::string_view method) { world().cancelInvoke(*this, method); }
void Component::cancelAllInvokes() { world().cancelAllInvokes(*this); }
bool Component::isInvoking(std::string_view method) const { return world().isInvoking(*this, method); }

bool Component::callMethod(std::string_view method, const MethodArg& arg) {
  const MethodFn* fn = methods().find(method);
  if (!fn) {
    Log::warning(std::string(typeName()) + " on '" + name() + "' has no method '" + std::string(method) + "'");
    return false;
  }
  (*fn)(*this, arg);
  return true;
}

void Component::startSequence(Sequence sequence) { world().startSequence(*this, std::move(sequence)); }
void Component::stopAllSequences() { world().stopSequences(*this); }

void Sequence::promise_type::unhandled_exception() noexcept {
  try {
    // Rethrown only to recover the type and message; the coroutine then goes on to its final
    // suspend point.
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::error(std::string("a timed sequence failed: ") + e.what());
  } catch (...) {
    Log::error("a timed sequence failed");
  }
}

}  // namespace rh
