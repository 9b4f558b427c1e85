// The level format: what a good file gives, and the message a broken one stops with.
#include <gtest/gtest.h>

#include <string>

#include "content/level/LevelLoader.h"

namespace {

// A small, valid level; the cases below break one thing each.
std::string level(const std::string& track = R"([{"straight": 300}, {"curve": 200, "angle": 90, "turn": "left"}, {"straight": 200}])",
                  const std::string& extra = "", const std::string& info = R"([{"_LevelNo": 3, "_LevelSec": 200, "_LevelStop": 1, "_LevelMinRewards": 400, "_LevelMaxRewards": 1000}])") {
  return "{\n"
         "  \"_levelInfo\": " + info + ",\n"
         "  \"start\": {\"position\": [0, 0, 0], \"heading\": 0, \"train\": 40},\n"
         "  \"track\": " + track + ",\n"
         "  \"viewpoints\": [{\"position\": [10, 5, 0], \"lookAt\": [0, 0, 20]},\n"
         "                 {\"position\": [-10, 5, 0], \"lookAt\": [0, 0, 20]},\n"
         "                 {\"position\": [0, 8, -20], \"lookAt\": [0, 0, 20]}],\n"
         "  \"stations\": [{\"name\": \"Home\", \"at\": 60, \"length\": 100}]" + extra + "\n"
         "}\n";
}

TEST(LevelLoader, AGoodFileIsLaidOutFromItsStartPoint) {
  std::string error;
  auto def = LevelLoader::parse("good.json", level(R"([{"straight": 300},
    {"curve": 200, "angle": 90, "turn": "left", "grade": 2},
    {"switch": "right", "through": [{"straight": 100}],
     "diverging": [{"curve": 300, "angle": 10, "turn": "right"}, {"curve": 300, "angle": 10, "turn": "left"}]},
    {"straight": 50}])"), error);
  ASSERT_TRUE(def) << error;
  EXPECT_EQ(def->levelInfo.front()._LevelNo, 3);
  EXPECT_EQ(def->levelInfo.front()._LevelSec, 200);
  // Arc length is the angle in radians times the radius: about 1.571 * 200 = 314.16 m.
  const float quarter = glm::radians(90.f) * 200.f;
  // Only the through branch counts towards the length: 300 + 314.16 + 100 + 50 = 764.16 m. The two
  // diverging curves add nothing.
  EXPECT_NEAR(def->track.length(), 300 + quarter + 100 + 50, 0.01f);
  // Heading 0 runs along +Z; the left quarter turn ends heading along -X.
  const rh::RailPoint end = def->track.pointAt(300 + quarter);
  // The curve begins at z 300 and its centre lies 200 m to the left, at x -200. A quarter turn
  // therefore ends at x -200, z 300 + 200 = 500.
  EXPECT_NEAR(end.position.x, -200.f, 0.05f);
  EXPECT_NEAR(end.position.z, 500.f, 0.05f);
  EXPECT_NEAR(end.tangent.x, -1.f, 0.01f);
  EXPECT_GT(end.position.y, 0.f);  // it climbed
  ASSERT_EQ(def->track.switches().size(), 1u);
  // Ten degrees right and ten back left leave the branch parallel to the through rails but about 9
  // m beside them, so the ends do not meet.
  EXPECT_FALSE(def->track.switches()[0].rejoins);  // a siding
  EXPECT_EQ(def->viewpoints.size(), 3u);
  // Consecutive pieces meet end to start with the same direction, so the rails join.
  const auto& pieces = def->track.pieces();
  for (size_t i = 1; i < pieces.size(); ++i) {
    // The list holds the pieces of both branches, so neighbours in it need not touch on the ground
    // once a diverging piece is involved. Such pairs are passed over.
    if (pieces[i].diverging || pieces[i - 1].diverging) continue;
    const rh::RailPoint a = pieces[i - 1].piece.at(pieces[i - 1].piece.length());
    const rh::RailPoint b = pieces[i].piece.at(0);
    EXPECT_LT(glm::length(a.position - b.position), 0.01f) << i;
    // A dot of 0.9995 between the two directions allows a kink of about 1.8 degrees.
    EXPECT_GT(glm::dot(a.tangent, b.tangent), 0.9995f) << i;
  }
}

// Nothing in the level text says that the branches meet, so the loader has to find it from where
// they end. The through length is worked out to fit: each of the four curves goes 200 * sin(10°) =
// 34.73 m forward, which with the 98.4 m straight makes 237.3185 m. The sideways shift of the
// first two curves, about 6 m, is undone by the last two.
TEST(LevelLoader, ASwitchWhoseBranchesMeetAgainRejoins) {
  std::string error;
  // Out by 10 degrees and back, a straight, in and back: the branches meet again.
  auto def = LevelLoader::parse("loop.json", level(R"([{"straight": 100},
    {"switch": "left", "through": [{"straight": 237.3185}],
     "diverging": [{"curve": 200, "angle": 10, "turn": "left"}, {"curve": 200, "angle": 10, "turn": "right"},
                   {"straight": 98.4}, {"curve": 200, "angle": 10, "turn": "right"}, {"curve": 200, "angle": 10, "turn": "left"}]},
    {"straight": 100}])"), error);
  ASSERT_TRUE(def) << error;
  ASSERT_EQ(def->track.switches().size(), 1u);
  EXPECT_TRUE(def->track.switches()[0].rejoins);
}

// A switch at 300 m whose siding leaves to the right.
const char* const kSwitchTrack = R"([{"straight": 300},
    {"switch": "right", "through": [{"straight": 400}], "diverging": [{"curve": 300, "angle": 8, "turn": "right"}, {"straight": 50}]}])";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  // Changes the first match only. The text sought must be present: find would otherwise return
  // npos, and replace throws std::out_of_range on that position.
  return text.replace(text.find(from), from.size(), to);
}

// The branch named by "line" carries the main line, and the pieces after the switch are laid on
// from its end. The through branch, 80 m straight on, then leads nowhere and becomes the siding.
TEST(LevelLoader, TheLineMayGoOnAlongADivergingBranchLeavingTheThroughBranchASiding) {
  std::string error;
  auto def = LevelLoader::parse("line.json", level(R"([{"straight": 300},
    {"switch": "right", "line": "diverging", "through": [{"straight": 80}],
     "diverging": [{"curve": 300, "angle": 8, "turn": "right"}, {"curve": 300, "angle": 8, "turn": "left"}]},
    {"straight": 200}])", ",\n  \"switches\": [{\"switch\": 1, \"offer\": 150, \"close\": 290, \"fake\": \"left\"}]"), error);
  ASSERT_TRUE(def) << error;
  const SwitchLayout& sw = def->track.switches()[0];
  EXPECT_TRUE(sw.lineDiverging);
  EXPECT_FALSE(sw.rejoins);
  // Two arcs of 8 degrees at 300 m radius, about 83.8 m together, so the line comes to about 583.8
  // m. Had it followed the through branch it would be 580 m.
  const float bend = 2 * glm::radians(8.f) * 300.f;
  EXPECT_NEAR(def->track.length(), 300 + bend + 200, 0.01f) << "the line runs through the diverging branch";
  // A branch holds indices into pieces(), not the pieces themselves.
  for (int i : sw.through) EXPECT_FALSE(def->track.pieces()[static_cast<size_t>(i)].mainLine);
  for (int i : sw.diverging) EXPECT_TRUE(def->track.pieces()[static_cast<size_t>(i)].mainLine);
  // The two curves shift the line sideways by 2 * 300 * (1 - cos 8°), about 5.8 m, towards +X
  // because the heading is +Z. On the through branch x would stay at 0.
  EXPECT_GT(def->track.pointAt(def->track.length()).position.x, 5.f) << "off to the right, where the branch went";
  ASSERT_EQ(def->switches.size(), 1u);
  EXPECT_EQ(def->switches[0].fake, eDIRECTION_TO_CHANGE::Left);
}

// One way to spoil a level, together with the complete text the loader must refuse it with.
struct BrokenCase {
  const char* what;
  // The whole file and not a fragment, since the line number in the message is counted from its
  // first line.
  std::string text;
  std::string message;  // the whole message after "broken.json:"
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenCase. A failure then prints the short name and not a whole level.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }

// Empty on purpose: it only ties the parameter type to the suite.
class BrokenLevel : public ::testing::TestWithParam<BrokenCase> {};

// The error is compared in full, so a change to the wording, the field path or the way a number is
// printed in the loader has to be made in the cases too. The file name is simply the first
// argument; parse takes the text itself.
TEST_P(BrokenLevel, StopsWithTheFileTheLineAndTheField) {
  std::string error;
  EXPECT_FALSE(LevelLoader::parse("broken.json", GetParam().text, error));
  EXPECT_EQ(error, "broken.json:" + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenLevel,
    ::testing::Values(
        BrokenCase{"syntax", "{\n  \"track\": [\n    {\"straight\": 10,}\n  ]\n}\n",
                   "3: not valid JSON: [json.exception.parse_error.101] parse error at line 3, column 21: syntax error "
                   "while parsing object key - unexpected '}'; expected string literal"},
        BrokenCase{"tight curve", level(R"([{"straight": 300},
          {"curve": 12, "angle": 90, "turn": "left"}])"),
                   "5: track[1].curve: must be at least 40, got 12"},
        BrokenCase{"unknown turn", level(R"([{"straight": 300}, {"curve": 100, "angle": 90, "turn": "up"}])"),
                   "4: track[1].turn: must be one of left, right, got \"up\""},
        BrokenCase{"typo", level(R"([{"straight": 300, "grde": 2}])"),
                   "4: track[0].grde: is not a field of a straight (known: straight, grade)"},
        BrokenCase{"two kinds", level(R"([{"straight": 300, "curve": 100}])"),
                   "4: track[0]: must be exactly one of a straight, a curve or a switch (give \"straight\", \"curve\" or \"switch\")"},
        BrokenCase{"steep", level(R"([{"straight": 300, "grade": 9}])"),
                   "4: track[0].grade: must be at most 6, got 9"},
        BrokenCase{"empty track", level("[]"), "4: track: needs at least one piece"},
        BrokenCase{"switch the wrong way", level(R"([{"straight": 300}, {"switch": "left", "through": [{"straight": 50}],
          "diverging": [{"curve": 200, "angle": 10, "turn": "right"}]}])"),
                   "5: track[1].diverging[0].turn: must turn left, the side the switch leaves to"},
        BrokenCase{"level number", level(R"([{"straight": 300}])", "",
                                         R"([{"_LevelNo": 0, "_LevelSec": 200, "_LevelStop": 1, "_LevelMinRewards": 1, "_LevelMaxRewards": 1}])"),
                   "2: _levelInfo[0]._LevelNo: must be at least 1, got 0"},
        BrokenCase{"countdown as text", level(R"([{"straight": 300}])", "",
                                              R"([{"_LevelNo": 1, "_LevelSec": "long", "_LevelStop": 1, "_LevelMinRewards": 1, "_LevelMaxRewards": 1}])"),
                   "2: _levelInfo[0]._LevelSec: must be a whole number, got \"long\""},
        BrokenCase{"limit past the end", level(R"([{"straight": 300}])", ",\n  \"speedLimits\": [{\"at\": 500, \"limit\": 40}]"),
                   "9: speedLimits[0].at: must be at most 300, got 500"},
        BrokenCase{"tunnels overlap", level(R"([{"straight": 900}])", ",\n  \"tunnels\": [{\"from\": 200, \"to\": 400},\n    {\"from\": 300, \"to\": 500}]"),
                   "10: tunnels[1].from: must come after the end of the one before (400 m)"},
        BrokenCase{"bridge in a tunnel", level(R"([{"straight": 900}])", ",\n  \"tunnels\": [{\"from\": 200, \"to\": 400}],\n  \"bridges\": [{\"from\": 300, \"to\": 500}]"),
                   "10: bridges[0].from: overlaps a tunnel"},
        BrokenCase{"two viewpoints", std::string("{\"_levelInfo\": [{\"_LevelNo\": 1, \"_LevelSec\": 60, \"_LevelStop\": 1, \"_LevelMinRewards\": 1, \"_LevelMaxRewards\": 1}],\n"
                                                 " \"start\": {}, \"track\": [{\"straight\": 100}],\n"
                                                 " \"viewpoints\": [{\"position\": [1, 1, 1], \"lookAt\": [0, 0, 0]}]}"),
                   "3: viewpoints: needs exactly three viewpoints (Pos1, Pos2, Pos3), got 1"},
        BrokenCase{"no first station", level(R"([{"straight": 900}])").replace(level(R"([{"straight": 900}])").find("\"at\": 60"), 8, "\"at\": 400"),
                   "8: stations: must begin with a station whose platform reaches the train's start point (40 m)"},
        BrokenCase{"unknown camera", level(R"([{"straight": 900}])", ",\n  \"staticCameras\": [{\"at\": 100, \"mode\": \"Orbit\"}]"),
                   "9: staticCameras[0].mode: must be one of DriverView, BridgeView_1, TrainFullView, OnPlaceView, got \"Orbit\""},
        BrokenCase{"scenery too close", level(R"([{"straight": 900}])", ",\n  \"scenery\": {\"placed\": [{\"type\": \"house\", \"at\": 100, \"offset\": 2}]}"),
                   "9: scenery.placed[0].offset: must keep at least 6 m clear of the track"},
        // Numbers no real level comes near: each once hung the build or ran out of memory.
        BrokenCase{"start far away", level().replace(level().find("[0, 0, 0]"), 9, "[1e9, 0, 0]"),
                   "3: start.position: must have each of x, y and z within -50000 to 50000, got [1000000000.0,0,0]"},
        BrokenCase{"viewpoint far away", level().replace(level().find("[10, 5, 0]"), 10, "[10, 5e38, 0]"),
                   "5: viewpoints[0].position: must have each of x, y and z within -50000 to 50000, got [10,5e+38,0]"},
        BrokenCase{"town a million km wide", level(R"([{"straight": 900}])", ",\n  \"scenery\": {\"placed\": [{\"type\": \"town\", \"at\": 100, \"offset\": 90, \"size\": [1e9, 80]}]}"),
                   "9: scenery.placed[0].size: must be [width, depth] in metres, each 1 to 400 m, got [1000000000.0,80]"},
        BrokenCase{"track too long", level(R"([{"straight": 20000}, {"straight": 20000}])"),
                   "4: track[1]: takes the track to 40000 m; a level may have at most 30000 m of it"},
        BrokenCase{"too many pieces", level("[" + [] {
                     // One piece to start with and kMaxPieces more make one too many, so the error
                     // falls on index 1000. At 1 m each they come to about a kilometre, far below
                     // the 30000 m limit, so the count is what stops the load.
                     std::string pieces = R"({"straight": 1})";
                     for (int i = 0; i < LevelLoader::kMaxPieces; ++i) pieces += R"(, {"straight": 1})";
                     return pieces;
                   }() + "]"),
                   "4: track[1000]: is one piece too many: a level may have at most 1000"},
        BrokenCase{"too many speed limits", level(R"([{"straight": 900}])", ",\n  \"speedLimits\": [" + [] {
                     // The same count for places: one entry plus kMaxPlaces gives the 201 the
                     // message names. Every position lies on the 900 m track, so no range check
                     // gets in first.
                     std::string list = R"({"at": 0, "limit": 40})";
                     for (size_t i = 0; i < LevelLoader::kMaxPlaces; ++i) list += R"(, {"at": 1, "limit": 40})";
                     return list;
                   }() + "]"),
                   "9: speedLimits: has 201 entries; a level may have at most 200"},
        BrokenCase{"switch offer without its close", level(kSwitchTrack, ",\n  \"switches\": [{\"switch\": 1, \"offer\": 150}]"),
                   "10: switches[0].close: is missing: a switch offer needs both its volumes, \"offer\" where it opens and "
                   "\"close\" where it closes"},
        BrokenCase{"switch the track lacks", level(kSwitchTrack, ",\n  \"switches\": [{\"switch\": 2, \"offer\": 150, \"close\": 290}]"),
                   "10: switches[0].switch: must be at most 1, got 2"},
        BrokenCase{"switch offer past its points", level(kSwitchTrack, ",\n  \"switches\": [{\"switch\": 1, \"offer\": 150, \"close\": 320}]"),
                   "10: switches[0].close: must come before the points (300 m)"},
        BrokenCase{"station stop beyond the end", replaced(level(R"([{"straight": 900}])"),
                       "\"stations\": [{\"name\": \"Home\", \"at\": 60, \"length\": 100}]",
                       "\"stations\": [{\"name\": \"Home\", \"at\": 60, \"length\": 100},\n"
                       "    {\"name\": \"End\", \"at\": 830, \"length\": 140, \"stop\": {\"at\": 890, \"length\": 40}}]"),
                   "9: stations[1].stop.at: puts the stop volume past an end of the track (900 m)"},
        BrokenCase{"unknown lesson", level(R"([{"straight": 900}])", ",\n  \"lessons\": [{\"at\": 100, \"kind\": \"Whistle\"}]"),
                   "9: lessons[0].kind: must be one of SpeedTrigger, ChangeDirectionLeft_Trigger, ChangeDirectionRight_Trigger, "
                   "HornTrigger, StationStopTrigger, AITrainSignalTrigger, NoTrigger, got \"Whistle\""},
        BrokenCase{"signal cleared by nobody", level(R"([{"straight": 900}])", ",\n  \"signals\": [{\"at\": 500, \"clearedBy\": 1, \"clearAt\": 600}]"),
                   "9: signals[0].clearedBy: names other train 1, but the level has 0"},
        BrokenCase{"timed signal cleared by a train", level(R"([{"straight": 900}])", ",\n  \"signals\": [{\"at\": 500, \"timed\": 12, \"clearedBy\": 1, \"clearAt\": 600}]"),
                   "9: signals[0].clearedBy: does not go with \"timed\": a timed semaphore stands at danger and clears by itself"},
        BrokenCase{"timed signal that never counts", level(R"([{"straight": 900}])", ",\n  \"signals\": [{\"at\": 500, \"timed\": 0}]"),
                   "9: signals[0].timed: must be at least 1, got 0"},
        BrokenCase{"camera far off", level(R"([{"straight": 900}])", ",\n  \"staticCameras\": [{\"at\": 100, \"mode\": \"OnPlaceView\", \"offset\": [0, 1e6, 0]}]"),
                   "9: staticCameras[0].offset: must have each of x, y and z within -1000 to 1000, got [0,1000000.0,0]"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in a test name, so "tight curve"
      // becomes "tight_curve". The results must also be unique: two cases whose names differ only
      // in punctuation would clash.
      std::string name = info.param.what;
      // The cast to unsigned char below is needed because isalnum is undefined for negative
      // values, which a plain char can hold.
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// The one test here that goes through load() and so through the file system. With no text to point
// into, the message carries the path as given and no line number.
TEST(LevelLoader, AMissingFileSaysSo) {
  std::string error;
  EXPECT_FALSE(LevelLoader::load("/nonexistent/Level99.json", error));
  EXPECT_EQ(error, "/nonexistent/Level99.json: cannot be opened");
}

}  // namespace
