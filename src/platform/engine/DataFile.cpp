/*
 * Loads JSON text into a document while recording a line for each value, then hands out checked
 * values whose errors name file, line and field. parse runs CountingIterator, LineRecorder and
 * nlohmann's document builder over the text in one pass, sharing a single line counter. Lines are
 * keyed by JSON pointer, such as /track/2/radius, while messages use the readable path
 * track[2].radius; DataReader carries both as it descends. Loading failures return nullopt with a
 * message, whereas reading failures throw DataError through fail. Readers point into the DataFile,
 * which must outlive them and stay where it is.
 */
#include "platform/engine/DataFile.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace rh {
namespace {

// JSON pointer escaping, so that a key a/b becomes a~1b and cannot be mistaken for b inside a.
// LineRecorder and DataReader must both use it, or lineOf finds nothing for such keys.
std::string escapePointer(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

// Records the line of every value while nlohmann's parser builds the document.
class LineRecorder : public nlohmann::json_sax<nlohmann::json> {
 public:
  LineRecorder(nlohmann::json& root, std::map<std::string, int>& lines, const int& line)
      : lines_(lines), line_(line), dom_(root) {}

  bool null() override { return value(dom_.null()); }
  bool boolean(bool v) override { return value(dom_.boolean(v)); }
  bool number_integer(number_integer_t v) override { return value(dom_.number_integer(v)); }
  bool number_unsigned(number_unsigned_t v) override { return value(dom_.number_unsigned(v)); }
  bool number_float(number_float_t v, const string_t& s) override { return value(dom_.number_float(v, s)); }
  bool string(string_t& v) override { return value(dom_.string(v)); }
  bool binary(binary_t& v) override { return value(dom_.binary(v)); }
  bool start_object(std::size_t n) override {
    if (!deeper()) return false;
    // Noted before the push, while pointer() still names the container itself; its line is that of
    // the opening bracket.
    note();
    stack_.push_back({false, 0, ""});
    return dom_.start_object(n);
  }
  bool key(string_t& k) override {
    stack_.back().key = k;
    return dom_.key(k);
  }
  bool end_object() override {
    stack_.pop_back();
    advance();
    return dom_.end_object();
  }
  bool start_array(std::size_t n) override {
    if (!deeper()) return false;
    note();
    stack_.push_back({true, 0, ""});
    return dom_.start_array(n);
  }
  bool end_array() override {
    // The level is popped first so that advance moves the enclosing list on. In [[1],2] the inner
    // list is /0, its 1 is /0/0, and after the pop the index becomes 1, so 2 is noted as /1.
    stack_.pop_back();
    advance();
    return dom_.end_array();
  }
  bool parse_error(std::size_t pos, const std::string& tok, const nlohmann::detail::exception& ex) override {
    return dom_.parse_error(pos, tok, ex);
  }
  bool tooDeep() const { return tooDeep_; }

 private:
  // With kMaxDepth at 32 the 33rd nested container is refused. A false result stops the parser, so
  // tooDeep_ stays set for parse to tell this case from broken syntax.
  bool deeper() {
    tooDeep_ = stack_.size() >= static_cast<size_t>(DataFile::kMaxDepth);
    return !tooDeep_;
  }
  struct Level {
    bool array;
    size_t index;
    std::string key;
  };
  std::string pointer() const {
    std::string p;
    for (const auto& l : stack_) p += "/" + (l.array ? std::to_string(l.index) : escapePointer(l.key));
    return p;
  }
  void note() { lines_[pointer()] = line_; }
  void advance() {
    if (!stack_.empty() && stack_.back().array) ++stack_.back().index;
  }
  bool value(bool ok) {
    note();
    advance();
    return ok;
  }

  std::map<std::string, int>& lines_;
  const int& line_;
  std::vector<Level> stack_;
  bool tooDeep_ = false;
  // Builds the document in root; on a syntax error it throws, which parse catches to add the line.
  nlohmann::detail::json_sax_dom_parser<nlohmann::json> dom_;
};

// Feeds the parser one character at a time, counting lines as it goes.
struct CountingIterator {
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;
  const char* p;
  // A pointer rather than a count, because iterators get copied: whichever copy moves must advance
  // the one counter in parse that LineRecorder reads by reference.
  int* line;
  reference operator*() const { return *p; }
  CountingIterator& operator++() {
    if (*p == '\n') ++*line;
    ++p;
    return *this;
  }
  bool operator==(const CountingIterator& o) const { return p == o.p; }
  bool operator!=(const CountingIterator& o) const { return p != o.p; }
};

// %g keeps limits short in messages: 10000 prints as 10000 and 1e30 as 1e+30.
std::string shortNumber(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Joins path and key: track[2] and radius give track[2].radius, an empty key names the value
// itself, and if both are empty the result is (top level).
std::string quoteKey(const std::string& path, const std::string& key) {
  if (key.empty()) return path.empty() ? "(top level)" : path;
  return path.empty() ? key : path + "." + key;
}

}  // namespace

std::optional<DataFile> DataFile::load(const std::string& path, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = path + ": cannot be opened";
    return std::nullopt;
  }
  std::error_code ec;
  // Checked before reading, so that an oversized file is not pulled into memory. If the size
  // cannot be had, loading goes on and parse applies the same limit to the text.
  if (const auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxBytes) {
    error = path + ": is " + std::to_string(size) + " bytes; a content file may have at most " +
            std::to_string(kMaxBytes);
    return std::nullopt;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return parse(path, ss.str(), error);
}

std::optional<DataFile> DataFile::parse(const std::string& name, const std::string& text, std::string& error) {
  if (text.size() > kMaxBytes) {
    error = name + ": is " + std::to_string(text.size()) + " bytes; a content file may have at most " +
            std::to_string(kMaxBytes);
    return std::nullopt;
  }
  DataFile file;
  file.name_ = name;
  int line = 1;
  LineRecorder recorder(file.root_, file.lines_, line);
  CountingIterator begin{text.data(), &line};
  CountingIterator end{text.data() + text.size(), &line};
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(begin, end, &recorder, nlohmann::json::input_format_t::json, false, true);
  } catch (const nlohmann::json::exception& e) {
    error = name + ":" + std::to_string(line) + ": not valid JSON: " + e.what();
    return std::nullopt;
  }
  // Tested ahead of ok, since refusing a level also makes sax_parse return false.
  if (recorder.tooDeep()) {
    error = name + ":" + std::to_string(line) + ": lists and objects are nested deeper than " +
            std::to_string(kMaxDepth) + " levels";
    return std::nullopt;
  }
  if (!ok) {
    error = name + ":" + std::to_string(line) + ": not valid JSON";
    return std::nullopt;
  }
  return file;
}

int DataFile::lineOf(const std::string& pointer) const {
  auto it = lines_.find(pointer);
  return it == lines_.end() ? 0 : it->second;
}

DataReader::DataReader(const DataFile& file) : DataReader(&file, &file.root(), "", "") {}

DataReader::DataReader(const DataFile* file, const nlohmann::json* value, std::string pointer, std::string path)
    : file_(file), value_(value), pointer_(std::move(pointer)), path_(std::move(path)) {}

void DataReader::fail(const std::string& key, const std::string& what) const {
  std::string ptr = pointer_;
  // A missing key has no line of its own, so the pointer stays on the enclosing value: with radius
  // absent from track[2], the message names track[2].radius and the line recorded for /track/2.
  if (!key.empty() && value_->is_object() && value_->contains(key)) ptr += "/" + escapePointer(key);
  int line = file_->lineOf(ptr);
  if (line == 0) line = file_->lineOf(pointer_);
  throw DataError(file_->name() + ":" + std::to_string(line) + ": " + quoteKey(path_, key) + ": " + what);
}

void DataReader::allowOnly(std::initializer_list<const char*> keys, const char* what, bool listKnown) const {
  if (!value_->is_object()) fail("", std::string("must be an object (") + what + ")");
  // Stops at the first unknown field; nlohmann's default object keeps its keys sorted, so that is
  // the first by name, not by position in the file.
  for (const auto& [key, value] : value_->items()) {
    bool known = false;
    for (const char* k : keys) known = known || key == k;
    if (known) continue;
    std::string message = std::string("is not a field of ") + what;
    if (listKnown) {
      std::string list;
      for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
      message += " (known: " + list + ")";
    }
    fail(key, message);
  }
}

bool DataReader::has(const std::string& key) const { return value_->is_object() && value_->contains(key); }

DataReader DataReader::member(const std::string& key) const {
  if (!value_->is_object()) fail("", "must be an object");
  auto it = value_->find(key);
  if (it == value_->end()) fail(key, "is missing");
  // The pointer finds the line and the path goes into messages, so both must grow together.
  return DataReader(file_, &*it, pointer_ + "/" + escapePointer(key), quoteKey(path_, key));
}

DataReader DataReader::operator[](const std::string& key) const { return member(key); }

DataReader DataReader::operator[](size_t index) const {
  if (!value_->is_array()) fail("", "must be a list");
  if (index >= value_->size()) fail("", "has no entry " + std::to_string(index));
  return DataReader(file_, &(*value_)[index], pointer_ + "/" + std::to_string(index),
                    path_ + "[" + std::to_string(index) + "]");
}

DataReader DataReader::object(const std::string& key) const {
  DataReader r = member(key);
  if (!r.isObject()) fail(key, "must be an object");
  return r;
}

DataReader DataReader::array(const std::string& key) const {
  DataReader r = member(key);
  if (!r.isArray()) fail(key, "must be a list");
  return r;
}

std::vector<DataReader> DataReader::items() const {
  if (!value_->is_array()) fail("", "must be a list");
  std::vector<DataReader> out;
  // Indexing through operator[] gives each reader its own path, such as track[2]; an empty list
  // gives an empty vector.
  for (size_t i = 0; i < value_->size(); ++i) out.push_back((*this)[i]);
  return out;
}

float DataReader::number(const std::string& key, float min, float max) const {
  const DataReader r = member(key);
  if (!r.value_->is_number()) fail(key, "must be a number, got " + r.value_->dump());
  // Compared before narrowing: a double beyond the float range has no float.
  const double v = r.value_->get<double>();
  if (!std::isfinite(v)) fail(key, "must be a finite number, got " + r.value_->dump());
  if (v < min) fail(key, "must be at least " + shortNumber(min) + ", got " + r.value_->dump());
  if (v > max) fail(key, "must be at most " + shortNumber(max) + ", got " + r.value_->dump());
  return static_cast<float>(v);
}

// Only an absent key takes the fallback, which is returned without a range check; a null or a
// value of the wrong type still throws.
float DataReader::number(const std::string& key, float fallback, float min, float max) const {
  return has(key) ? number(key, min, max) : fallback;
}

int DataReader::integer(const std::string& key, int min, int max) const {
  const DataReader r = member(key);
  // 2.0 is refused, as nlohmann stores a number written with a fraction or exponent as floating
  // point.
  if (!r.value_->is_number_integer()) fail(key, "must be a whole number, got " + r.value_->dump());
  const auto v = r.value_->get<long long>();
  // Limits are compared in long long, before the cast to int can cut the value: 3000000000 is
  // reported as too large instead of turning negative.
  if (v < min) fail(key, "must be at least " + std::to_string(min) + ", got " + r.value_->dump());
  if (v > max) fail(key, "must be at most " + std::to_string(max) + ", got " + r.value_->dump());
  return static_cast<int>(v);
}

int DataReader::integer(const std::string& key, int fallback, int min, int max) const {
  return has(key) ? integer(key, min, max) : fallback;
}

bool DataReader::boolean(const std::string& key, bool fallback) const {
  if (!has(key)) return fallback;
  const DataReader r = member(key);
  if (!r.value_->is_boolean()) fail(key, "must be true or false, got " + r.value_->dump());
  return r.value_->get<bool>();
}

std::string DataReader::string(const std::string& key) const {
  const DataReader r = member(key);
  if (!r.value_->is_string()) fail(key, "must be a text in quotes, got " + r.value_->dump());
  return r.value_->get<std::string>();
}

std::string DataReader::string(const std::string& key, const std::string& fallback) const {
  return has(key) ? string(key) : fallback;
}

std::string DataReader::choice(const std::string& key, const std::vector<std::string>& choices) const {
  const std::string v = string(key);
  // Matches are exact, including case. fail throws, so no return is needed after the list is
  // built.
  for (const auto& c : choices)
    if (c == v) return v;
  std::string list;
  for (const auto& c : choices) list += (list.empty() ? "" : ", ") + c;
  fail(key, "must be one of " + list + ", got \"" + v + "\"");
}

std::string DataReader::choice(const std::string& key, const std::vector<std::string>& choices,
                               const std::string& fallback) const {
  return has(key) ? choice(key, choices) : fallback;
}

Vec3 DataReader::vec3(const std::string& key, float limit) const {
  const DataReader r = member(key);
  const auto& j = *r.value_;
  // Size and types are tested before any entry is read, so a bad one gives a DataError with its
  // line rather than nlohmann's own exception.
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
    fail(key, "must be a list of three numbers [x, y, z], got " + j.dump());
  Vec3 out;
  for (int i = 0; i < 3; ++i) {
    const double v = j[static_cast<size_t>(i)].get<double>();
    // Negated so that a NaN, which compares false with everything, would be refused as well.
    if (!(std::abs(v) <= limit))
      fail(key, "must have each of x, y and z within -" + shortNumber(limit) + " to " + shortNumber(limit) + ", got " +
                    j.dump());
    out[i] = static_cast<float>(v);
  }
  return out;
}

Vec3 DataReader::vec3(const std::string& key, const Vec3& fallback, float limit) const {
  return has(key) ? vec3(key, limit) : fallback;
}

Color DataReader::color(const std::string& key, const Color& fallback) const {
  if (!has(key)) return fallback;
  const DataReader r = member(key);
  const auto& j = *r.value_;
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // Digits are checked first because std::stoi throws its own exceptions, or stops early at a
    // bad character.
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      // Two hex digits become one channel: #ff8000 gives 1, 128/255 (about 0.502) and 0, with
      // alpha 1 because no fourth pair was written.
      auto byte = [&](size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.f; };
      return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.f};
    }
  } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    bool numbers = true;
    for (const auto& e : j) numbers = numbers && e.is_number() && std::abs(e.get<double>()) <= 1e6;
    if (numbers)
      return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.f};
  }
  fail(key, "must be a colour \"#rrggbb\" or [r, g, b(, a)] in 0..1, got " + j.dump());
}

}  // namespace rh
