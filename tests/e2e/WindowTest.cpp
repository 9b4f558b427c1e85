// The window on a real X display: it opens at most at the usable desktop size,
// keeping its shape, and rests between frames.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "e2e/RunGame.h"
#include "support/PngReader.h"

namespace {

// An X server of the given screen size on a display number it picks itself,
// stopped when this goes.
class SmallScreen {
 public:
  // The environment a game run on this screen gets. The leak checker's stop-the-world pass can crash against the X
  // client's and the driver's threads as the process ends on a loaded machine, failing a run that did everything
  // right; our own code's leaks are checked by every offscreen and headless run.
  std::string env() const { return "SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 DISPLAY=" + display_; }

  // Servers started at the same moment by other tests can race for a display
  // number, and the loser gives up: it is tried again.
  explicit SmallScreen(const std::string& size) {
    for (int attempt = 0; attempt < 3 && display_.empty(); ++attempt) start(size);
  }
  ~SmallScreen() { stop(); }
  SmallScreen(const SmallScreen&) = delete;
  SmallScreen& operator=(const SmallScreen&) = delete;

  const std::string& display() const { return display_; }  // empty when no server started

 private:
  void start(const std::string& size) {
    stop();
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      const std::string screen = size + "x24";
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it takes connections.
    char buf[16] = {};
    const ssize_t n = pid_ > 0 ? read(fds[0], buf, sizeof buf - 1) : 0;
    close(fds[0]);
    if (n <= 0) return;
    const std::string number(buf, static_cast<size_t>(n - (buf[n - 1] == '\n')));
    // A server that lost the race for the number has gone by now.
    usleep(300 * 1000);
    if (waitpid(pid_, nullptr, WNOHANG) == 0) display_ = ":" + number;
  }
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  pid_t pid_ = -1;
  std::string display_;
};

TEST(Window, OnASmallScreenItOpensAtTheUsableSizeKeepingItsShape) {
  const SmallScreen screen("1024x600");
  ASSERT_FALSE(screen.display().empty()) << "Xvfb did not start (tools/test.sh installs it)";
  const auto shot = e2e::tempDir() / "small-screen.png";
  const auto run = e2e::runGame("--scene UiDemo --frames 5 --screenshot " + shot.string(), "",
                                screen.env());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("1280x800 does not fit the desktop (1024x600); opened at 960x600"), std::string::npos)
      << run.output;
  const auto picture = testing_support::readPng(shot.string());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 960);
  EXPECT_EQ(picture->height(), 600);
  std::filesystem::remove(shot);
}

// A played run draws no faster than the display (Xvfb reports 60 Hz) or --fps;
// a loaded machine can only make it slower.
TEST(Window, APlayedRunDrawsAtMostAtTheDisplaysRateOrTheOneAsked) {
  const SmallScreen screen("1024x600");
  ASSERT_FALSE(screen.display().empty()) << "Xvfb did not start (tools/test.sh installs it)";
  const struct {
    const char* args;
    const char* says;
    size_t mostFrames;  // in 2 s, with a little room
  } cases[] = {
      {"", "frames: at most 60 a second (the display's refresh)", 132},
      {"--fps 20", "", 44},
  };
  const auto trace = (e2e::tempDir() / "capped.jsonl").string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto run = e2e::runGame(std::string("--scene UiDemo --seconds 2 ") + c.args, trace,
                                  screen.env());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    EXPECT_GT(run.trace.size(), 0u);
    EXPECT_LE(run.trace.size(), c.mostFrames);
  }
  std::filesystem::remove(trace);
}

}  // namespace
