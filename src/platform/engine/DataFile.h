#pragma once
// Content files in JSON that remember where each value was written, so a
// broken file is reported by file, line and field.
//
//   auto file = rh::DataFile::load(path, error);        // syntax errors: "file:line: ..."
//   rh::DataReader level(*file);
//   float r = level["track"][2].number("radius", 5, 10000);   // throws rh::DataError
//
// A DataError's message reads "assets/levels/Level1.json:42: track[2].radius: must be at least 5, got 2".
#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Math.h"

namespace rh {

class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DataFile {
 public:
  // Content files are a few kilobytes; these stop a damaged or hostile file
  // before it costs memory or stack (every value keeps the path that names it,
  // so memory grows with the square of the nesting).
  static constexpr size_t kMaxBytes = 1 << 20;
  static constexpr int kMaxDepth = 32;

  static std::optional<DataFile> load(const std::string& path, std::string& error);
  static std::optional<DataFile> parse(const std::string& name, const std::string& text, std::string& error);

  const std::string& name() const { return name_; }
  const nlohmann::json& root() const { return root_; }
  // The line a value starts on (1-based), 0 when unknown.
  int lineOf(const std::string& pointer) const;

 private:
  std::string name_;
  nlohmann::json root_;
  std::map<std::string, int> lines_;  // JSON pointer -> line
};

// A value inside a DataFile, with the path that names it in messages.
class DataReader {
 public:
  explicit DataReader(const DataFile& file);

  const nlohmann::json& json() const { return *value_; }
  const std::string& path() const { return path_; }  // "track[2].radius"
  bool has(const std::string& key) const;
  bool isObject() const { return value_->is_object(); }
  bool isArray() const { return value_->is_array(); }
  size_t size() const { return value_->is_array() ? value_->size() : 0; }

  // A member that must exist (and, for objects and arrays, be one).
  DataReader operator[](const std::string& key) const;
  DataReader operator[](size_t index) const;
  DataReader object(const std::string& key) const;
  DataReader array(const std::string& key) const;
  std::vector<DataReader> items() const;  // this must be an array

  // A finite number within [min, max]; the defaults only keep it a float.
  float number(const std::string& key, float min = -1e30f, float max = 1e30f) const;
  float number(const std::string& key, float fallback, float min, float max) const;
  int integer(const std::string& key, int min = INT32_MIN, int max = INT32_MAX) const;
  int integer(const std::string& key, int fallback, int min, int max) const;
  bool boolean(const std::string& key, bool fallback) const;
  std::string string(const std::string& key) const;
  std::string string(const std::string& key, const std::string& fallback) const;
  // One of `choices`; the message lists them.
  std::string choice(const std::string& key, const std::vector<std::string>& choices) const;
  std::string choice(const std::string& key, const std::vector<std::string>& choices, const std::string& fallback) const;
  // Three numbers, each within [-limit, limit].
  Vec3 vec3(const std::string& key, float limit = 1e30f) const;
  Vec3 vec3(const std::string& key, const Vec3& fallback, float limit) const;
  Color color(const std::string& key, const Color& fallback) const;

  // This must be an object whose fields are all among `keys`: a field the
  // format does not know is a typo more often than not. `what` names the
  // object in the message ("a straight"); `listKnown` adds the known fields.
  void allowOnly(std::initializer_list<const char*> keys, const char* what, bool listKnown = false) const;

  // Throws a DataError about `key` of this value (or this value itself when key is empty).
  [[noreturn]] void fail(const std::string& key, const std::string& what) const;

 private:
  DataReader(const DataFile* file, const nlohmann::json* value, std::string pointer, std::string path);
  DataReader member(const std::string& key) const;

  const DataFile* file_;
  const nlohmann::json* value_;
  std::string pointer_;
  std::string path_;
};

}  // namespace rh
