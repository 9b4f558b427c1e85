/*
 * Checks an address first, then logs it, and passes it to the system only when the world has a
 * render system.
 */
#include "core/LinkOpener.h"

#include "core/GameSettings.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/ExternalLink.h"
#include "platform/render/RenderSystem.h"

bool LinkOpener::open(const rh::World& world, const std::string& address) {
  if (!GameSettings::isSafeLink(address)) {
    // The address is cut to its first 80 characters, so a very long one cannot flood the log.
    rh::Log::warning("Not opening '" + address.substr(0, 80) + "': only plain http and https addresses are opened");
    return false;
  }
  rh::Log::info("Opening link " + address);
  if (!rh::RenderSystem::of(world)) return true;  // no window: nobody to show it to
  return rh::openExternalLink(address);
}
