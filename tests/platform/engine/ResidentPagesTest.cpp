/*
 * Checks that releasing a file's pages shrinks the memory this process holds without changing a
 * byte that it reads. The fixture writes a temporary file and keeps the same bytes in expected_;
 * the test maps the file twice, touches every page, and compares the kernel's own count in
 * /proc/self/smaps before and after the release. Reading everything again then shows that the
 * dropped pages return from the file.
 */
#include "platform/engine/ResidentPages.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace rh {
namespace {

// A file of known bytes, mapped twice: once read-only (as a library's code
// is) and once private and written (as its relocated tables are).
class ResidentPagesTest : public ::testing::Test {
 protected:
  static constexpr size_t kPages = 64;

  void SetUp() override {
    char name[] = "/tmp/railhead-resident-pagesXXXXXX";
    fd_ = mkstemp(name);
    ASSERT_GE(fd_, 0);
    path_ = name;
    page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> bytes(kPages * page_);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    ASSERT_EQ(write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    expected_ = bytes;
  }

  void TearDown() override {
    if (fd_ >= 0) close(fd_);
    unlink(path_.c_str());
  }

  void* map(int protection) {
    void* p = mmap(nullptr, kPages * page_, protection, MAP_PRIVATE, fd_, 0);
    EXPECT_NE(p, MAP_FAILED);
    return p;
  }

  // What this process has of the file in memory, over every mapping of it.
  static size_t rssKilobytes(const std::string& path) {
    FILE* f = fopen("/proc/self/smaps", "r");
    if (!f) return 0;
    size_t kb = 0;
    bool ours = false;
    char line[512];
    while (fgets(line, sizeof line, f)) {
      const std::string s(line);
      // A mapping's first line starts with a hex address range, such as 7f00-7f10, with the dash
      // before any space. The field lines under it, Rss among them, belong to the file that line
      // names.
      const bool header = s.find_first_not_of("0123456789abcdef") == s.find('-') && s.find('-') < s.find(' ');
      if (header) ours = s.find(path) != std::string::npos;
      else if (ours && s.rfind("Rss:", 0) == 0) kb += std::strtoul(s.c_str() + 4, nullptr, 10);
    }
    fclose(f);
    return kb;
  }

  int fd_ = -1;
  std::string path_;
  size_t page_ = 4096;
  std::vector<unsigned char> expected_;
};

TEST_F(ResidentPagesTest, ReadOnlyPagesGoAndComeBackFromTheFileWhileWrittenOnesStay) {
  auto* code = static_cast<const unsigned char*>(map(PROT_READ));
  auto* tables = static_cast<unsigned char*>(map(PROT_READ | PROT_WRITE));
  ASSERT_NE(code, MAP_FAILED);
  ASSERT_NE(tables, MAP_FAILED);
  // A page counts as resident only once touched; volatile keeps the compiler from dropping a read
  // whose result is unused.
  for (size_t i = 0; i < kPages * page_; i += page_) (void)*static_cast<const volatile unsigned char*>(code + i);
  // Writing to a private mapping gives the process its own copy of the page, which the file can't
  // bring back.
  for (size_t i = 0; i < kPages * page_; i += page_) tables[i] = static_cast<unsigned char>(tables[i] + 1);
  const size_t before = rssKilobytes(path_);
  // Both mappings must be fully in memory first: with 4096-byte pages, 2 * 64 * 4 = 512 kB.
  ASSERT_GE(before, 2 * kPages * page_ / 1024);

  const size_t released = ResidentPages::release(path_);

  // Only the read-only mapping lets go; the written one keeps its own copies.
  EXPECT_EQ(released, kPages * page_);
  EXPECT_EQ(rssKilobytes(path_), before - kPages * page_ / 1024);
  for (size_t i = 0; i < kPages * page_; ++i) {
    ASSERT_EQ(code[i], expected_[i]) << "read-only byte " << i;
    // Only the first byte of each page was raised by one; the rest must still match the file.
    const unsigned char written = i % page_ == 0 ? static_cast<unsigned char>(expected_[i] + 1) : expected_[i];
    ASSERT_EQ(tables[i], written) << "written byte " << i;
  }
  munmap(const_cast<unsigned char*>(code), kPages * page_);
  munmap(tables, kPages * page_);
}

TEST_F(ResidentPagesTest, AFileNothingMapsReleasesNothing) {
  EXPECT_EQ(ResidentPages::release("/no/such/library.so"), 0u);
}

}  // namespace
}  // namespace rh
