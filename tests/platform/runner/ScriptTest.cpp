#include <gtest/gtest.h>

#include "platform/runner/Options.h"
#include "platform/runner/Script.h"

using namespace rh;

namespace {

VerbTable verbs() {
  VerbTable t;
  auto nothing = [](const ScriptCommand&) -> std::optional<std::string> { return std::nullopt; };
  t.add("quit", 0, 0, nothing);
  t.add("load", 1, 1, nothing);
  t.add("slider", 2, 2, nothing, [](const ScriptCommand& c) -> std::optional<std::string> {
    if (c.args[1].find_first_not_of("0123456789.-") != std::string::npos) return "not a number";
    return std::nullopt;
  });
  return t;
}

TEST(Script, ReadsTimesVerbsAndArgumentsSkippingComments) {
  std::vector<ScriptCommand> out;
  const auto err = parseScriptText("s.txt",
                                   "# a comment\n"
                                   "\n"
                                   "0.5 load Level1   # trailing comment\n"
                                   "2 slider Accelerometer 1\n"
                                   "2 quit\n",
                                   verbs(), out);
  ASSERT_FALSE(err) << err->message();
  ASSERT_EQ(out.size(), 3u);
  EXPECT_DOUBLE_EQ(out[0].time, 0.5);
  EXPECT_EQ(out[0].verb, "load");
  EXPECT_EQ(out[0].args, std::vector<std::string>{"Level1"});
  EXPECT_EQ(out[1].line, 4);
}

TEST(Script, ABadLineNamesTheFileTheLineAndTheReason) {
  const struct {
    const char* text;
    int line;
    const char* reason;
  } cases[] = {
      {"1 dance\n", 1, "unknown verb 'dance'"},
      {"x quit\n", 1, "the line must start with a time"},
      {"\n1 load\n", 2, "'load' takes 1 argument(s), got 0"},
      {"2 quit\n1 quit\n", 2, "times must not go back"},
      {"1 slider A fast\n", 1, "not a number"},
      {"-1 quit\n", 1, "the line must start with a time"},
      {"3\n", 1, "a verb must follow the time"},
  };
  for (const auto& c : cases) {
    std::vector<ScriptCommand> out;
    const auto err = parseScriptText("drive.txt", c.text, verbs(), out);
    ASSERT_TRUE(err) << c.text;
    EXPECT_EQ(err->line, c.line) << c.text;
    EXPECT_NE(err->message().find(c.reason), std::string::npos) << err->message();
    EXPECT_EQ(err->message().rfind("drive.txt:" + std::to_string(c.line) + ": ", 0), 0u) << err->message();
  }
}

TEST(Options, ParsesTheRunnerOptions) {
  const char* argv[] = {"railhead", "--headless", "--scene", "Level1", "--seconds", "3", "--dt", "0.02",
                        "--trace",  "t.jsonl",    "--trace-every", "5", "--prefs", "/tmp/p.db", "--seed", "7"};
  std::string error;
  auto o = parseOptions(16, const_cast<char**>(argv), error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->scene, "Level1");
  EXPECT_DOUBLE_EQ(*o->seconds, 3);
  EXPECT_DOUBLE_EQ(o->dt, 0.02);
  EXPECT_EQ(o->traceEvery, 5);
  EXPECT_EQ(o->prefs, "/tmp/p.db");
  EXPECT_EQ(o->seed, 7u);
}

TEST(Options, RejectsBadValues) {
  const std::vector<std::vector<const char*>> bad = {
      {"railhead", "--frames", "ten"}, {"railhead", "--dt", "0"},          {"railhead", "--scene"},
      {"railhead", "--bogus"},         {"railhead", "--frames", "1", "--seconds", "1"},
  };
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(parseOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()), error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
