#include "platform/engine/ResidentPages.h"

#include <sys/mman.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace rh {
namespace {

struct Mapping {
  uintptr_t start = 0, end = 0;
  bool readOnly = false, named = false;
  size_t resident = 0, ownPages = 0;  // kB, as the kernel counts them
};

// "Rss:   1234 kB" -> 1234
size_t kilobytes(const std::string& line) {
  std::istringstream in(line.substr(line.find(':') + 1));
  size_t kb = 0;
  in >> kb;
  return kb;
}

}  // namespace

size_t ResidentPages::release(std::string_view library) {
  std::ifstream smaps("/proc/self/smaps");
  if (!smaps) return 0;
  std::vector<Mapping> mappings;
  for (std::string line; std::getline(smaps, line);) {
    const size_t dash = line.find('-');
    const size_t space = line.find(' ');
    // A mapping's first line: "start-end perms offset dev inode [path]".
    if (dash != std::string::npos && space != std::string::npos && dash < space &&
        line.find_first_not_of("0123456789abcdef") == dash) {
      Mapping m;
      m.start = std::stoull(line.substr(0, dash), nullptr, 16);
      m.end = std::stoull(line.substr(dash + 1, space - dash - 1), nullptr, 16);
      const std::string perms = line.substr(space + 1, 4);
      m.readOnly = perms[0] == 'r' && perms[1] == '-' && perms[3] == 'p';
      const size_t slash = line.find('/');
      m.named = slash != std::string::npos && line.find(library, slash) != std::string::npos;
      mappings.push_back(m);
    } else if (!mappings.empty()) {
      // A page of a file mapping that was written (relocated) is a copy that
      // exists only here, in memory or swapped out: such a mapping is left alone.
      if (line.rfind("Rss:", 0) == 0)
        mappings.back().resident = kilobytes(line);
      else if (line.rfind("Anonymous:", 0) == 0 || line.rfind("Swap:", 0) == 0)
        mappings.back().ownPages += kilobytes(line);
    }
  }
  size_t released = 0;
  for (const Mapping& m : mappings)
    if (m.named && m.readOnly && m.ownPages == 0 && m.resident > 0 &&
        madvise(reinterpret_cast<void*>(m.start), m.end - m.start, MADV_DONTNEED) == 0)
      released += m.resident * 1024;
  return released;
}

}  // namespace rh
