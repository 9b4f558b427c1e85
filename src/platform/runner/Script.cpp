/*
 * Loads a scenario script and turns its lines into timed commands, checked against a table of
 * verbs. The path is tested and the text read, then each line is split into words, given its time
 * and checked, and the first fault ends the parse. Verbs must therefore be in the table before
 * parsing; the run loop later hands the commands back to the same table to act on.
 */
#include "platform/runner/Script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace rh {
namespace {

// '\r' counts as space, so lines ending in "\r\n" read the same as plain ones.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Length of the UTF-8 sequence at `i`, or 0 when the bytes there are not one.
size_t utf8Length(const std::string& s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return 1;
  const size_t n = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
  // Stops a sequence cut off by the end of the text from being read past it.
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

// Splits one line into its words (see Script.h); the reason when it cannot.
std::optional<std::string> splitWords(const std::string& line, std::vector<std::string>& words) {
  // Covers the whole line, comments too. NUL is refused here, so strtod on the time word later
  // sees all of it.
  for (char c : line)
    if ((static_cast<unsigned char>(c) < 0x20 && !isSpace(c)) || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(c));
      return std::string("the line holds the control byte ") + buf + " (is this a text file?)";
    }
  size_t i = 0;
  for (;;) {
    while (i < line.size() && isSpace(line[i])) ++i;
    // '#' starts a comment only where a word could start: "a#b" is one word.
    if (i >= line.size() || line[i] == '#') return std::nullopt;
    std::string word;
    if (line[i] == '"') {
      const size_t open = i++;
      for (;; ++i) {
        if (i >= line.size())
          return "the quoted value that starts at column " + std::to_string(open + 1) + " has no closing quote";
        if (line[i] == '"') break;
        // A backslash is dropped only before a quote or another backslash; in "C:\dir" it stays.
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) ++i;
        word += line[i];
      }
      ++i;
      if (i < line.size() && !isSpace(line[i]))
        return "a quoted value must be followed by a space or the end of the line (column " + std::to_string(i + 1) +
               ")";
    } else {
      while (i < line.size() && !isSpace(line[i])) word += line[i++];
    }
    // Reached for a quoted "" as well, which is how a command passes an empty argument.
    words.push_back(std::move(word));
  }
}

}  // namespace

std::string printableText(const std::string& text, size_t max) {
  std::string out;
  for (size_t i = 0; i < text.size() && out.size() < max;) {
    // `max` counts bytes written, tested between whole characters, so a UTF-8 sequence is never
    // cut and the result can run slightly over.
    const auto b = static_cast<unsigned char>(text[i]);
    const size_t n = utf8Length(text, i);
    if (n == 0 || b < 0x20 || b == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", b);
      out += buf;
      ++i;
    } else {
      out.append(text, i, n);
      i += n;
    }
  }
  if (out.size() >= max) out += "...";
  return out;
}

std::string ScriptError::message() const {
  return printableText(file, 400) + ":" + std::to_string(line) + ": " + printableText(reason, 400);
}

void VerbTable::add(const std::string& verb, int minArgs, int maxArgs, VerbAction action, VerbCheck check) {
  verbs_[verb] = {minArgs, maxArgs, std::move(action), std::move(check)};
}

// The count comes before the verb's own check, so that check may index the first `minArgs`
// arguments freely.
std::optional<std::string> VerbTable::check(const ScriptCommand& c) const {
  auto it = verbs_.find(c.verb);
  if (it == verbs_.end()) return "unknown verb '" + c.verb + "'";
  const int n = static_cast<int>(c.args.size());
  const Verb& v = it->second;
  if (n < v.minArgs || (v.maxArgs >= 0 && n > v.maxArgs)) {
    std::string want = v.minArgs == v.maxArgs ? std::to_string(v.minArgs)
                       : v.maxArgs < 0       ? "at least " + std::to_string(v.minArgs)
                                             : std::to_string(v.minArgs) + " to " + std::to_string(v.maxArgs);
    return "'" + c.verb + "' takes " + want + " argument(s), got " + std::to_string(n);
  }
  if (v.check) return v.check(c);
  return std::nullopt;
}

// Does not check the arguments again: the command must have passed check(), since actions index
// them directly.
std::optional<std::string> VerbTable::run(const ScriptCommand& c) const {
  auto it = verbs_.find(c.verb);
  if (it == verbs_.end()) return "unknown verb '" + c.verb + "'";
  return it->second.action(c);
}

// Appends to `out`; on an error the commands of the earlier lines stay in it.
std::optional<ScriptError> parseScriptText(const std::string& name, const std::string& text, const VerbTable& verbs,
                                           std::vector<ScriptCommand>& out) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  double last = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::vector<std::string> words;
    if (auto why = splitWords(raw, words)) return ScriptError{name, lineNo, *why};
    if (words.empty()) continue;  // blank or comment
    const std::string& timeWord = words[0];
    ScriptCommand c;
    c.line = lineNo;
    char* end = nullptr;
    c.time = std::strtod(timeWord.c_str(), &end);
    if (timeWord.empty() || !end || *end != '\0' || !std::isfinite(c.time) || c.time < 0)
      return ScriptError{name, lineNo, "the line must start with a time in seconds >= 0, got '" + timeWord + "'"};
    // The run loop stops at the first command not yet due, so an earlier time further down would
    // act late. Equal times are fine and act in script order.
    if (c.time < last)
      return ScriptError{name, lineNo, "times must not go back (" + timeWord + " after " + std::to_string(last) + ")"};
    last = c.time;
    if (words.size() < 2) return ScriptError{name, lineNo, "a verb must follow the time"};
    c.verb = words[1];
    c.args.assign(words.begin() + 2, words.end());
    if (auto err = verbs.check(c)) return ScriptError{name, lineNo, *err};
    out.push_back(std::move(c));
  }
  return std::nullopt;
}

std::optional<ScriptError> parseScript(const std::string& path, const VerbTable& verbs,
                                       std::vector<ScriptCommand>& out) {
  std::error_code ec;
  // With `ec` this does not throw. A missing file passes both tests below and is reported when the
  // open fails.
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(status)) return ScriptError{path, 0, "is a directory, not a script"};
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    return ScriptError{path, 0, "is not a regular file"};
  std::ifstream f(path, std::ios::binary);
  if (!f) return ScriptError{path, 0, std::string("cannot open the script: ") + std::strerror(errno)};
  std::stringstream ss;
  // An empty file sets the fail bit of `ss`, not the bad bit of `f`, and so gives a script with no
  // commands.
  ss << f.rdbuf();
  if (f.bad()) return ScriptError{path, 0, "cannot read the script"};
  return parseScriptText(path, ss.str(), verbs, out);
}

}  // namespace rh
