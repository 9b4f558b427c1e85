#pragma once
// A linked GLSL program with its uniform locations looked up once.
// Needs a current GL context for every call.
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/Math.h"

namespace rh {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // False, with the compiler's log in `error`, when a stage fails.
  bool build(std::string_view vertexSource, std::string_view fragmentSource, std::string& error);
  void use() const;
  bool valid() const { return id_ != 0; }

  int uniform(const char* name);
  void set(const char* name, int v);
  void set(const char* name, float v);
  void set(const char* name, Vec2 v);
  void set(const char* name, const Vec3& v);
  void set(const char* name, const Vec4& v);
  void set(const char* name, const Color& c);
  void set(const char* name, const glm::mat3& m);
  void set(const char* name, const Mat4& m);

 private:
  unsigned id_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace rh
