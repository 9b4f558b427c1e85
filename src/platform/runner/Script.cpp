#include "platform/runner/Script.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace rh {

void VerbTable::add(const std::string& verb, int minArgs, int maxArgs, VerbAction action, VerbCheck check) {
  verbs_[verb] = {minArgs, maxArgs, std::move(action), std::move(check)};
}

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

std::optional<std::string> VerbTable::run(const ScriptCommand& c) const {
  auto it = verbs_.find(c.verb);
  if (it == verbs_.end()) return "unknown verb '" + c.verb + "'";
  return it->second.action(c);
}

std::optional<ScriptError> parseScriptText(const std::string& name, const std::string& text, const VerbTable& verbs,
                                           std::vector<ScriptCommand>& out) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  double last = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    const auto hash = raw.find('#');
    std::istringstream words(hash == std::string::npos ? raw : raw.substr(0, hash));
    std::string timeWord;
    if (!(words >> timeWord)) continue;  // blank or comment
    ScriptCommand c;
    c.line = lineNo;
    char* end = nullptr;
    c.time = std::strtod(timeWord.c_str(), &end);
    if (!end || *end != '\0' || c.time < 0)
      return ScriptError{name, lineNo, "the line must start with a time in seconds >= 0, got '" + timeWord + "'"};
    if (c.time < last)
      return ScriptError{name, lineNo, "times must not go back (" + timeWord + " after " + std::to_string(last) + ")"};
    last = c.time;
    if (!(words >> c.verb)) return ScriptError{name, lineNo, "a verb must follow the time"};
    std::string arg;
    while (words >> arg) c.args.push_back(arg);
    if (auto err = verbs.check(c)) return ScriptError{name, lineNo, *err};
    out.push_back(std::move(c));
  }
  return std::nullopt;
}

std::optional<ScriptError> parseScript(const std::string& path, const VerbTable& verbs,
                                       std::vector<ScriptCommand>& out) {
  std::ifstream f(path);
  if (!f) return ScriptError{path, 0, "cannot open the script"};
  std::stringstream ss;
  ss << f.rdbuf();
  return parseScriptText(path, ss.str(), verbs, out);
}

}  // namespace rh
