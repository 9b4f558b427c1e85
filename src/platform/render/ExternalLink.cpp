/*
 * Passes the address to SDL_OpenURL, whose zero means success, and logs SDL's error text
 * otherwise.
 */
#include "platform/render/ExternalLink.h"

#include <SDL2/SDL.h>

#include "platform/engine/Log.h"

namespace rh {

bool openExternalLink(const std::string& address) {
  if (SDL_OpenURL(address.c_str()) == 0) return true;
  Log::error("The system could not open '" + address + "': " + SDL_GetError());
  return false;
}

}  // namespace rh
