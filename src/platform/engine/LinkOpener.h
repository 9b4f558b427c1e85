#pragma once
// Opens a web address in the system browser. Only http and https addresses
// are taken, and the address goes to the browser launcher as one argument of
// its own: no shell ever reads it.
//
// Until a run installs the desktop launcher (the windowed game does) an
// address is only written to the log, so tests and headless runs never start
// a browser. Tests may install a handler of their own to see what was opened.
#include <functional>
#include <string>

namespace rh {

class LinkOpener {
 public:
  using Handler = std::function<bool(const std::string& url)>;

  // False, with a warning in the log, for an address that is not http(s) or
  // that the handler could not open.
  static bool open(const std::string& url);
  static bool isWebAddress(const std::string& url);

  // Empty: back to writing the address to the log.
  static void setHandler(Handler handler);
  // Starts the desktop's browser launcher (xdg-open) with the address.
  static bool launchDesktopBrowser(const std::string& url);
};

}  // namespace rh
