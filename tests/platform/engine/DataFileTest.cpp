/*
 * Checks that content files are refused with messages that name the file and, where there is one,
 * the line and field. DataFile::parse gives back a file or fills an error string; a DataReader
 * over that file then throws DataError when a value is missing, of the wrong kind or out of range.
 * So parsing faults arrive through the string and reading faults as exceptions, and the tests
 * compare both word for word or by their opening words.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/DataFile.h"

using namespace rh;

namespace {

const char* kLevel = R"({
  "name": "Level1",
  "track": [
    { "type": "straight", "length": 120 },
    { "type": "curve",
      "radius": 2,
      "angle": 30 }
  ],
  "sky": "#87ceeb"
})";

// Parses the level afresh and returns what the reader threw. A read that throws nothing gives an
// empty string, which matches no expected message, so a missed refusal fails its case.
std::string errorOf(const std::function<void(const DataReader&)>& read) {
  std::string error;
  auto f = DataFile::parse("Level1.json", kLevel, error);
  EXPECT_TRUE(f) << error;
  try {
    read(DataReader(*f));
  } catch (const DataError& e) {
    return e.what();
  }
  return "";
}

TEST(DataFile, ReadsValuesAndNamesFileLineAndFieldOnBadOnes) {
  std::string error;
  auto f = DataFile::parse("Level1.json", kLevel, error);
  ASSERT_TRUE(f) << error;
  DataReader level(*f);
  EXPECT_EQ(level.string("name"), "Level1");
  EXPECT_FLOAT_EQ(level.array("track")[0].number("length", 1, 1000), 120);
  // The last two hex digits, eb, are 235, and a channel runs from 0 to 1.
  EXPECT_FLOAT_EQ(level.color("sky", {}).b, 235.f / 255.f);
  EXPECT_EQ(f->lineOf("/track/1/radius"), 6);

  const struct {
    std::function<void(const DataReader&)> read;
    const char* message;
  } cases[] = {
      {[](const DataReader& l) { l["track"][1].number("radius", 5, 1e4f); },
       "Level1.json:6: track[1].radius: must be at least 5, got 2"},
      {[](const DataReader& l) { l["track"][0].choice("type", {"curve", "switch"}); },
       "Level1.json:4: track[0].type: must be one of curve, switch, got \"straight\""},
      {[](const DataReader& l) { l.number("gravity"); }, "Level1.json:1: gravity: is missing"},
      {[](const DataReader& l) { l["track"][2]; }, "Level1.json:3: track: has no entry 2"},
      {[](const DataReader& l) { l.integer("name"); }, "Level1.json:2: name: must be a whole number, got \"Level1\""},
      {[](const DataReader& l) { l.vec3("track"); },
       "Level1.json:3: track: must be a list of three numbers [x, y, z], got "
       "[{\"length\":120,\"type\":\"straight\"},{\"angle\":30,\"radius\":2,\"type\":\"curve\"}]"},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.read), c.message);
}

TEST(DataFile, NumbersBeyondAFloatOrTheirLimitAreRefused) {
  std::string error;
  auto f = DataFile::parse("n.json", "{\"big\": 1e300,\n \"at\": [1, 2e9, 3], \"ok\": [1, 2, 3]}", error);
  ASSERT_TRUE(f) << error;
  const DataReader r(*f);
  const auto message = [&](const std::function<void()>& read) -> std::string {
    try {
      read();
    } catch (const DataError& e) {
      return e.what();
    }
    return "";
  };
  EXPECT_EQ(message([&] { r.number("big"); }), "n.json:1: big: must be at most 1e+30, got 1e+300");
  // 2e9 fits a float, so only the limit of 50000 passed to vec3 refuses it.
  EXPECT_EQ(message([&] { r.vec3("at", 50000); }),
            "n.json:2: at: must have each of x, y and z within -50000 to 50000, got [1,2000000000.0,3]");
  EXPECT_EQ(r.vec3("ok", 50000), Vec3(1, 2, 3));
}

// Caps that stop a file before it costs memory or stack: every value keeps its
// path, so nesting costs the square of its depth.
TEST(DataFile, DeepNestingAndHugeFilesStopBeforeParsing) {
  std::string error;
  const int deep = DataFile::kMaxDepth;
  EXPECT_TRUE(DataFile::parse("ok.json", std::string(deep, '[') + std::string(deep, ']'), error)) << error;
  std::string nested = "{\"a\":\n" + std::string(deep, '[') + std::string(deep, ']') + "}";
  EXPECT_FALSE(DataFile::parse("deep.json", nested, error));
  EXPECT_EQ(error, "deep.json:2: lists and objects are nested deeper than 32 levels");
  EXPECT_FALSE(DataFile::parse("deeper.json", std::string(100000, '['), error));
  EXPECT_EQ(error.rfind("deeper.json:1: lists and objects are nested deeper", 0), 0u) << error;

  // The two brackets take it just past the cap: 1048576 + 2 = 1048578 bytes.
  const std::string huge = "[" + std::string(DataFile::kMaxBytes, ' ') + "]";
  EXPECT_FALSE(DataFile::parse("huge.json", huge, error));
  EXPECT_EQ(error, "huge.json: is 1048578 bytes; a content file may have at most 1048576");
}

TEST(DataFile, SyntaxErrorsNameTheLine) {
  std::string error;
  EXPECT_FALSE(DataFile::parse("bad.json", "{\n  \"a\": 1,\n  \"b\": \n}\n", error));
  EXPECT_EQ(error.rfind("bad.json:4: not valid JSON", 0), 0u) << error;
  EXPECT_FALSE(DataFile::load("/no/such/file.json", error));
  EXPECT_EQ(error, "/no/such/file.json: cannot be opened");
}

}  // namespace
