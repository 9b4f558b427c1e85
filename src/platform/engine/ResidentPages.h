#pragma once
// The pages of a shared library that this process has in memory, handed back
// to the kernel. Only mappings nothing can write (code, read-only tables)
// with no page of their own are let go: the next use reads the pages from
// the file again, as on first use. What a mapping wrote (relocated tables)
// stays.
#include <cstddef>
#include <string_view>

namespace rh {

class ResidentPages {
 public:
  // Bytes no longer resident in the read-only mappings of files whose path
  // contains `library`; 0 where /proc is not there to read.
  static size_t release(std::string_view library);
};

}  // namespace rh
