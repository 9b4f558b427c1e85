// What a user can get wrong on the command line or in a script: each stops
// the run with a message that says what and where, and a non-zero exit code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "e2e/RunGame.h"
#include "platform/prefs/SqlitePreferences.h"

namespace {

// Restores an environment variable when the test leaves.
class EnvUnset {
 public:
  explicit EnvUnset(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) saved_ = v;
    unsetenv(name);
  }
  ~EnvUnset() {
    if (saved_) setenv(name_, saved_->c_str(), 1);
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

bool printable(const std::string& s) {
  for (unsigned char c : s)
    if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7f) return false;
  return true;
}

TEST(BadInput, EachStopsTheRunWithItsMessage) {
  const auto dir = e2e::tempDir() / "bad-input";
  std::filesystem::create_directories(dir);
  const std::string binary = e2e::writeFile(dir / "binary.txt", std::string("0 log \x01\x02\xff\xfe\x1b[31m\n", 13));
  const std::string nanTime = e2e::writeFile(dir / "nan.txt", "nan quit\n");
  const std::string open = e2e::writeFile(dir / "quote.txt", "0 log fine\n1 log \"no end\n2 quit\n");
  const struct {
    std::string args;
    int exitCode;
    const char* says;
  } cases[] = {
      {"--headless --dt nan", 2, "--dt needs seconds in (0, 1], got 'nan'"},
      {"--headless --seconds inf", 2, "--seconds needs a number >= 0, got 'inf'"},
      {"--headless --size 800x600junk", 2, "--size needs WIDTHxHEIGHT"},
      {"--headless --prefs ''", 2, "--prefs needs the path of the progress file"},
      {"--headless --frames 3 --script " + dir.string(), 2, "is a directory, not a script"},
      {"--headless --frames 3 --script " + binary, 2, "control byte \\x01"},
      {"--headless --frames 3 --script " + nanTime, 2, "nan.txt:1: the line must start with a time"},
      {"--headless --frames 3 --script " + open, 2, "quote.txt:2: the quoted value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto run = e2e::runGame(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    EXPECT_TRUE(printable(run.output)) << run.output;
  }
}

TEST(BadInput, WithoutADisplayAWindowedRunSaysSoAndAScreenshotRunDrawsOffScreen) {
  EnvUnset display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
  const auto windowed = e2e::runGame("--scene UiDemo --frames 3");
  EXPECT_EQ(windowed.exitCode, 1) << windowed.output;
  EXPECT_NE(windowed.output.find("there is no display to open the window on"), std::string::npos) << windowed.output;

  // No --frames: the picture is taken once the scene has settled, and the run ends.
  const auto shot = e2e::tempDir() / "settled.png";
  std::filesystem::remove(shot);
  const auto pictured = e2e::runGame("--scene UiDemo --size 320x200 --screenshot " + shot.string());
  EXPECT_EQ(pictured.exitCode, 0) << pictured.output;
  EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST(BadInput, AScriptValueKeepsItsHashes) {
  const auto dir = e2e::tempDir() / "hash";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string script = e2e::writeFile(dir / "s.txt",
                                            "0 prefs TRAINS string 1#1#0#0#0   # all five trains\n"
                                            "0 prefs RateMe string \"a # in quotes\"\n"
                                            "0.1 quit\n");
  const std::string prefs = (dir / "prefs.db").string();
  const auto run = e2e::runGame("--headless --seconds 5 --script " + script + " --prefs " + prefs);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto store = rh::SqlitePreferences::open(prefs);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getString("TRAINS"), "1#1#0#0#0");
  EXPECT_EQ(store->getString("RateMe"), "a # in quotes");
}

}  // namespace
