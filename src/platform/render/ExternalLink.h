#pragma once
// Hands an address to the system, which shows it in the browser (or the app
// that owns it). No shell is involved: SDL starts the desktop's opener with
// the address as its one argument. The caller checks the address.
#include <string>

namespace rh {

// False, with an error line, when the system could not be asked.
bool openExternalLink(const std::string& address);

}  // namespace rh
