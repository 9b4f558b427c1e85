#pragma once
// Scenario scripts: one command per line, `<seconds> <verb> <args...>`.
// Words are split at spaces and tabs; a word in double quotes may hold spaces
// and `#` (\" and \\ inside it stand for " and \). A `#` at the start of a
// line or after a space starts a comment; inside a word it is part of it, so
// `prefs TRAINS string 1#1#0#0#0` stores the whole record. Times are unscaled
// simulation seconds since the run began, so a script can act while the game
// is paused. A line that cannot be read stops the script before it runs.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rh {

struct ScriptCommand {
  double time = 0;
  std::string verb;
  std::vector<std::string> args;
  int line = 0;
};

// What a verb does when its time comes. Returns a warning to put in the log
// (the script goes on), or nothing.
using VerbAction = std::function<std::optional<std::string>(const ScriptCommand&)>;
// Checks a command's arguments when the script is read. Returns an error or nothing.
using VerbCheck = std::function<std::optional<std::string>(const ScriptCommand&)>;

class VerbTable {
 public:
  // minArgs/maxArgs bound the argument count (maxArgs -1: no bound).
  void add(const std::string& verb, int minArgs, int maxArgs, VerbAction action, VerbCheck check = {});
  bool has(const std::string& verb) const { return verbs_.count(verb) > 0; }
  std::optional<std::string> check(const ScriptCommand& c) const;
  std::optional<std::string> run(const ScriptCommand& c) const;

 private:
  struct Verb {
    int minArgs, maxArgs;
    VerbAction action;
    VerbCheck check;
  };
  std::map<std::string, Verb> verbs_;
};

struct ScriptError {
  std::string file;
  int line = 0;
  std::string reason;
  // Printable whatever bytes the script held.
  std::string message() const;
};

// `text` with control bytes and broken UTF-8 shown as \xNN, cut to `max` bytes.
std::string printableText(const std::string& text, size_t max = 200);

// Reads and checks a whole script. On the first bad line returns the error.
std::optional<ScriptError> parseScript(const std::string& path, const VerbTable& verbs,
                                       std::vector<ScriptCommand>& out);
std::optional<ScriptError> parseScriptText(const std::string& name, const std::string& text, const VerbTable& verbs,
                                           std::vector<ScriptCommand>& out);

}  // namespace rh
