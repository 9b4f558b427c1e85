#include <gtest/gtest.h>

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
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.read), c.message);
}

TEST(DataFile, SyntaxErrorsNameTheLine) {
  std::string error;
  EXPECT_FALSE(DataFile::parse("bad.json", "{\n  \"a\": 1,\n  \"b\": \n}\n", error));
  EXPECT_EQ(error.rfind("bad.json:4: not valid JSON", 0), 0u) << error;
  EXPECT_FALSE(DataFile::load("/no/such/file.json", error));
  EXPECT_EQ(error, "/no/such/file.json: cannot be opened");
}

}  // namespace
