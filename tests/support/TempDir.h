/*
 * Ties a uniquely named directory under the system's temporary path to the lifetime of one object.
 */
#pragma once
// A fresh directory for one test, removed with everything in it afterwards.
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {

class TempDir {
 public:
  TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "railhead-test-XXXXXX").string();
    // mkdtemp writes the final name over the Xs in place, hence the writable string.
    if (!mkdtemp(templ.data()))
      throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
    path_ = templ;
  }
  ~TempDir() {
    std::error_code ec;
    // With an error code, a failed removal cannot throw out of the destructor.
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would delete the directory under its twin.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
