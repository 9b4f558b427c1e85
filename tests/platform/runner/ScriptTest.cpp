/*
 * Checks how a timed script and the runner's command line are parsed, including the wording of the
 * errors. The script tests pass parseScriptText a small verb table and an output vector: an error
 * in the return value means the text was refused, an empty one that the commands are in the
 * vector. The option tests do it the other way round: an empty result means refusal, and the
 * reason is in the error string passed in.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/runner/Options.h"
#include "platform/runner/Script.h"
#include "support/TempDir.h"

using namespace rh;

namespace {

// The two numbers after a verb are its least and greatest argument count; -1 sets no upper limit,
// so log takes whatever a test needs. The actions do nothing because these tests parse commands
// and run none.
VerbTable verbs() {
  VerbTable t;
  auto nothing = [](const ScriptCommand&) -> std::optional<std::string> { return std::nullopt; };
  t.add("quit", 0, 0, nothing);
  t.add("load", 1, 1, nothing);
  t.add("log", 0, -1, nothing);
  t.add("slider", 2, 2, nothing, [](const ScriptCommand& c) -> std::optional<std::string> {
    // This looks at characters only: "fast" fails at its f, "1" passes. Indexing args[1] relies on
    // the count of two having been checked first.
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
  // gtest evaluates the streamed message only on failure, so err is not dereferenced when it is
  // empty.
  ASSERT_FALSE(err) << err->message();
  ASSERT_EQ(out.size(), 3u);
  EXPECT_DOUBLE_EQ(out[0].time, 0.5);
  EXPECT_EQ(out[0].verb, "load");
  EXPECT_EQ(out[0].args, std::vector<std::string>{"Level1"});
  // Comment and blank lines count too: comment 1, blank 2, load 3, slider 4.
  EXPECT_EQ(out[1].line, 4);
}

TEST(Script, AHashStartsACommentOnlyAfterASpaceAndQuotesHoldAnything) {
  const struct {
    const char* line;
    std::vector<std::string> args;  // of the one log command, when there is one
    // Rows leave this out unless the whole line is a comment and yields no command.
    bool command = true;
  } cases[] = {
      {"0 log 1#1#0#0#0", {"1#1#0#0#0"}},
      {"0 log a #comment", {"a"}},
      {"0 log a\t#comment", {"a"}},
      {"0 log a# b", {"a#", "b"}},
      {"#0 log a", {}, false},
      {"   # indented", {}, false},
      {"0 log \"two words\" \"#no comment\" \"\"", {"two words", "#no comment", ""}},
      {"0 log \"say \\\"hi\\\" \\\\ ok\"", {"say \"hi\" \\ ok"}},
      {"0 log a\"b \\n", {"a\"b", "\\n"}},
      {"0 log zug \xC3\xBC\r", {"zug", "\xC3\xBC"}},
  };
  for (const auto& c : cases) {
    std::vector<ScriptCommand> out;
    // The added newline turns the row that ends in \r into a CRLF line, whose \r must not end up
    // in the last argument.
    const auto err = parseScriptText("s.txt", std::string(c.line) + "\n", verbs(), out);
    ASSERT_FALSE(err) << c.line << ": " << err->message();
    // Has to be an ASSERT, since out[0] is read next.
    ASSERT_EQ(out.size(), c.command ? 1u : 0u) << c.line;
    if (c.command) {
      EXPECT_EQ(out[0].args, c.args) << c.line;
    }
  }
}

TEST(Script, ABadLineNamesTheFileTheLineAndTheReason) {
  const struct {
    const char* text;
    int line;
    // Only a part of the message, so a row may quote just the piece that matters to it.
    const char* reason;
  } cases[] = {
      {"1 dance\n", 1, "unknown verb 'dance'"},
      {"x quit\n", 1, "the line must start with a time"},
      {"\n1 load\n", 2, "'load' takes 1 argument(s), got 0"},
      {"2 quit\n1 quit\n", 2, "times must not go back"},
      {"1 slider A fast\n", 1, "not a number"},
      {"-1 quit\n", 1, "the line must start with a time"},
      {"3\n", 1, "a verb must follow the time"},
      {"nan quit\n", 1, "the line must start with a time in seconds >= 0, got 'nan'"},
      {"inf quit\n", 1, "got 'inf'"},
      {"1e999 quit\n", 1, "got '1e999'"},
      {"1 log \"open\n", 1, "the quoted value that starts at column 7 has no closing quote"},
      {"1 log \"ab\"cd\n", 1, "a quoted value must be followed by a space"},
      {"1 log a\x01" "b\n", 1, "the line holds the control byte \\x01"},
      {"1 \xFF\xFEquit\n", 1, "unknown verb '\\xFF\\xFEquit'"},
  };
  for (const auto& c : cases) {
    std::vector<ScriptCommand> out;
    const auto err = parseScriptText("drive.txt", c.text, verbs(), out);
    ASSERT_TRUE(err) << c.text;
    EXPECT_EQ(err->line, c.line) << c.text;
    EXPECT_NE(err->message().find(c.reason), std::string::npos) << err->message();
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(err->message().rfind("drive.txt:" + std::to_string(c.line) + ": ", 0), 0u) << err->message();
    // Messages must stay printable ASCII even when the script is not, so the byte 0xFF has to
    // appear as the four characters \xFF.
    for (unsigned char ch : err->message()) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << err->message();
  }
}

TEST(Script, AFileThatIsNoScriptIsAnError) {
  testing_support::TempDir dir;
  std::vector<ScriptCommand> out;
  auto err = parseScript(dir.path().string(), verbs(), out);
  ASSERT_TRUE(err);
  EXPECT_EQ(err->reason, "is a directory, not a script");
  err = parseScript(dir.file("missing.txt"), verbs(), out);
  ASSERT_TRUE(err);
  EXPECT_EQ(err->reason.rfind("cannot open the script", 0), 0u) << err->reason;
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // parsed.
  std::ofstream(dir.file("ok.txt")) << "1 quit\n";
  EXPECT_FALSE(parseScript(dir.file("ok.txt"), verbs(), out));
  // The same vector went through the two failed calls, so a count of one also shows that they left
  // no command in it.
  EXPECT_EQ(out.size(), 1u);
}

TEST(Options, ParsesTheRunnerOptions) {
  const char* argv[] = {"railhead", "--headless", "--scene", "Level1", "--seconds", "3", "--dt", "0.02",
                        "--trace",  "t.jsonl",    "--trace-every", "5", "--prefs", "/tmp/p.db", "--seed", "7",
                        "--runs",   "3",          "--frame-times", "f.txt"};
  std::string error;
  // The count is written by hand and must match the array: a larger one would read past its end.
  auto o = parseOptions(20, const_cast<char**>(argv), error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->scene, "Level1");
  EXPECT_DOUBLE_EQ(*o->seconds, 3);
  EXPECT_DOUBLE_EQ(o->dt, 0.02);
  EXPECT_EQ(o->traceEvery, 5);
  EXPECT_EQ(o->prefs, "/tmp/p.db");
  EXPECT_EQ(o->seed, 7u);
  EXPECT_EQ(o->runs, 3);
  EXPECT_EQ(o->frameTimes, "f.txt");
}

TEST(Options, RejectsBadValues) {
  // Besides malformed numbers, the rows cover a missing value, an unknown option, --frames
  // together with --seconds, an empty path, and run counts of 0 and 21.
  const std::vector<std::vector<const char*>> bad = {
      {"railhead", "--frames", "ten"}, {"railhead", "--dt", "0"},          {"railhead", "--scene"},
      {"railhead", "--bogus"},         {"railhead", "--frames", "1", "--seconds", "1"},
      {"railhead", "--dt", "nan"},     {"railhead", "--dt", "1e999"},      {"railhead", "--seconds", "inf"},
      {"railhead", "--seconds", "nan"}, {"railhead", "--size", "800x600junk"}, {"railhead", "--size", "800x"},
      {"railhead", "--size", " 800x600"}, {"railhead", "--prefs", ""},     {"railhead", "--fps", "-1"},
      {"railhead", "--fps", "60.5"},   {"railhead", "--runs", "0"},       {"railhead", "--runs", "21"},
  };
  for (const auto& args : bad) {
    // Declared inside the loop so that a message from an earlier row cannot satisfy the check
    // below.
    std::string error;
    EXPECT_FALSE(parseOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()), error)) << args[1];
    EXPECT_FALSE(error.empty());
  }
}

TEST(Options, AScreenshotRunEndsAfterASettleTimeAndFpsZeroMeansNoCap) {
  const char* shot[] = {"railhead", "--screenshot", "s.png", "--size", "800x600"};
  std::string error;
  auto o = parseOptions(5, const_cast<char**>(shot), error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->seconds, kScreenshotSettleSeconds);
  EXPECT_EQ(o->width, 800);
  EXPECT_EQ(o->height, 600);
  // Without --fps the option stays empty, which differs from the explicit 0 further down.
  EXPECT_FALSE(o->fps);
  const char* framed[] = {"railhead", "--screenshot", "s.png", "--frames", "10", "--fps", "0"};
  o = parseOptions(7, const_cast<char**>(framed), error);
  ASSERT_TRUE(o) << error;
  // A frame count already ends this run, so no settle time is filled in.
  EXPECT_FALSE(o->seconds);
  EXPECT_EQ(o->fps, 0);
}

}  // namespace
