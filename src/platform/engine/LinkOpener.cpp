#include "platform/engine/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <vector>

#include "platform/engine/Log.h"

extern char** environ;

namespace rh {

namespace {

LinkOpener::Handler& handler() {
  static LinkOpener::Handler h;
  return h;
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i)
    if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

bool LinkOpener::isWebAddress(const std::string& url) {
  const size_t head = startsWithNoCase(url, "https://") ? 8 : startsWithNoCase(url, "http://") ? 7 : 0;
  if (head == 0 || url.size() == head) return false;
  // No spaces or control characters: a browser would read them as a second
  // argument or a different address.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool LinkOpener::open(const std::string& url) {
  if (!isWebAddress(url)) {
    Log::warning("link refused, not a web address: '" + url + "'");
    return false;
  }
  if (!handler()) {
    Log::info("link: " + url);
    return true;
  }
  if (handler()(url)) return true;
  Log::warning("could not open the link " + url);
  return false;
}

void LinkOpener::setHandler(Handler h) { handler() = std::move(h); }

bool LinkOpener::launchDesktopBrowser(const std::string& url) {
  // A slow browser start never stalls a frame: launchers are not waited for,
  // only collected once they have finished, at the next link.
  static std::vector<pid_t> launched;
  std::erase_if(launched, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
  std::string program = "xdg-open";
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  launched.push_back(pid);
  return true;
}

}  // namespace rh
