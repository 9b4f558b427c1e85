// What a user can get wrong on the command line or in a script: each stops
// the run with a message that says what and where, and a non-zero exit code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "e2e/RunGame.h"
#include "platform/prefs/SqlitePreferences.h"

namespace {

// Restores an environment variable when the test leaves.
class EnvUnset {
 public:
  // The value is copied before unsetenv because the pointer from getenv need not survive the
  // change. Only the pointer to the name is kept, so the name must outlive the object, as a string
  // literal does.
  explicit EnvUnset(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) saved_ = v;
    unsetenv(name);
  }
  ~EnvUnset() {
    // A variable that was not set to begin with is left alone; the optional tells that case from
    // one set to an empty value.
    if (saved_) setenv(name_, saved_->c_str(), 1);
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

bool printable(const std::string& s) {
  // The bytes are read as unsigned so that those from 0x80 up, as in UTF-8 text, pass; as signed
  // values they would be negative and count as control characters.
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
  // Exit code 2 stands for arguments or a script refused at the start; the tests below expect 1
  // when the display or a scene fails.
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
    // A refused script may hold escape bytes, and the message must describe them, as in \x01,
    // instead of sending them raw to the terminal.
    EXPECT_TRUE(printable(run.output)) << run.output;
  }
  std::filesystem::remove_all(dir);
}

TEST(BadInput, WithoutADisplayAWindowedRunSaysSoAndAScreenshotRunDrawsOffScreen) {
  // The variables have to be gone before the game is started, and these objects live until the end
  // of the test, so both runs go without a display.
  EnvUnset display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
  const auto windowed = e2e::runGame("--scene UiDemo --frames 3");
  EXPECT_EQ(windowed.exitCode, 1) << windowed.output;
  EXPECT_NE(windowed.output.find("there is no display to open the window on"), std::string::npos) << windowed.output;

  // No --frames: the picture is taken once the scene has settled, and the run ends.
  const auto shot = e2e::tempDir() / "settled.png";
  // A picture left by an earlier run would make the existence check below pass without anything
  // being drawn.
  std::filesystem::remove(shot);
  const auto pictured = e2e::runGame("--scene UiDemo --size 320x200 --screenshot " + shot.string());
  EXPECT_EQ(pictured.exitCode, 0) << pictured.output;
  EXPECT_TRUE(std::filesystem::exists(shot));
  std::filesystem::remove(shot);
}

TEST(BadInput, AScriptValueKeepsItsHashes) {
  const auto dir = e2e::tempDir() / "hash";
  // Starts without the progress file of an earlier run, whose stored values could hide a failed
  // write.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // A # inside a word or inside quotes belongs to the value, while one after a space starts a
  // comment. The first line therefore stores 1#1#0#0#0 and drops the rest.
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
  // Closes the database before its folder is deleted.
  store.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// A copy of the game's data files with one of them changed, as a level author's
// folder would be.
std::string brokenAssets(const std::string& name, const std::string& file,
                         const std::function<std::string(std::string)>& change) {
  // Spaces become dashes, so the case "start far away" uses the folder assets-start-far-away and
  // its name adds no space to the path given in RAILHEAD_ASSETS.
  std::string folder = "assets-" + name;
  for (char& ch : folder)
    if (ch == ' ') ch = '-';
  const auto dir = e2e::tempDir() / folder;
  // The copy below does not overwrite, so files left over from an interrupted run would make it
  // throw.
  std::filesystem::remove_all(dir);
  std::filesystem::copy(std::string(RAILHEAD_SOURCE_DIR) + "/assets", dir, std::filesystem::copy_options::recursive);
  std::ifstream in(dir / file);
  // The whole file is in memory before the same path is written again.
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  e2e::writeFile(dir / file, change(text));
  return dir.string();
}

TEST(BadInput, ABrokenBundledFileStopsTheSceneThatNeedsItWithItsMessage) {
  const auto replace = [](std::string from, std::string to) {
    // The strings are captured by value because the returned function is called long after this
    // one has returned.
    return [from, to](std::string text) {
      // Only the first match is changed. If an asset is reworded and the text is no longer found,
      // the file stays intact, the game loads it, and the case fails on its exit code instead of
      // passing by mistake.
      const size_t at = text.find(from);
      return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
  };
  // The plain start needs the title and the menus (with the trains they
  // show); a level's own files stop that level when it is asked for.
  const struct {
    const char* name;
    const char* file;
    std::function<std::string(std::string)> change;
    const char* args;
    const char* scene;
    // Some of these messages hold a line number in the bundled file, so adding lines near the top
    // of Level1.json means updating them here.
    const char* says;
  } cases[] = {
      {"level syntax", "levels/Level1.json", replace("\"track\": [", "\"track\": [,"), "--scene Level1", "Level1",
       "Level1.json:8: not valid JSON"},
      {"start far away", "levels/Level1.json", replace("[0, 0, 0]", "[1e9, 0, 0]"), "--scene Level1", "Level1",
       "Level1.json:6: start.position: must have each of x, y and z within -50000 to 50000"},
      {"hud", "ui/hud.json", replace("\"kind\": \"button\"", "\"kind\": \"knob\""), "--scene Level1", "Level1", "hud.json:"},
      {"trains", "trains/trains.json", [](std::string) { return std::string("[{]"); }, "", "GameUI",
       "trains.json:1: not valid JSON"},
      {"menu", "ui/menu.json", replace("\"kind\": \"button\"", "\"kind\": \"knob\""), "", "GameUI", "menu.json:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string assets = brokenAssets(c.name, c.file, c.change);
    // The time limit ends a run that wrongly loads the broken file, so the test fails instead of
    // hanging.
    const auto run = e2e::runGame(std::string("--headless --seconds 10 ") + c.args, "", "RAILHEAD_ASSETS=" + assets);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Scene '" + std::string(c.scene) + "' couldn't be loaded: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    // Cases without arguments are the plain start, where the title scene itself fails and there is
    // nothing to fall back to, so the game must also say that it cannot continue.
    if (!*c.args) {
      EXPECT_NE(run.output.find("The game cannot go on"), std::string::npos) << run.output;
    }
    std::filesystem::remove_all(assets);
  }
}

}  // namespace
