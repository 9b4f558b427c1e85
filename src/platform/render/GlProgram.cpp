/*
 * Compiles and links a vertex and a fragment shader, then sets uniforms by name through a cache of
 * their locations. build swaps in the new program only after it links, so a failed build keeps the
 * previous one. The set overloads write to whichever program GL has in use, so use must come
 * first.
 */
#include "platform/render/GlProgram.h"

#include <epoxy/gl.h>

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace rh {
namespace {

GLuint compile(GLenum stage, std::string_view source, std::string& error) {
  GLuint s = glCreateShader(stage);
  const char* text = source.data();
  // A string_view need not end in a zero byte, so GL is given the length.
  const GLint length = static_cast<GLint>(source.size());
  glShaderSource(s, 1, &text, &length);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint n = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
    // At least one char, so an empty log still yields a terminated string for the message.
    std::vector<char> log(static_cast<size_t>(std::max(n, 1)));
    glGetShaderInfoLog(s, n, nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(std::string_view vs, std::string_view fs, std::string& error) {
  GLuint v = compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return false;
  GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Attached shaders are only marked here; GL frees them when the program is deleted.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint n = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &n);
    std::vector<char> log(static_cast<size_t>(std::max(n, 1)));
    glGetProgramInfoLog(p, n, nullptr, log.data());
    error = std::string("link: ") + log.data();
    glDeleteProgram(p);
    return false;
  }
  if (id_) glDeleteProgram(id_);
  id_ = p;
  // Locations belong to the program they were asked of, so the old ones cannot serve the new.
  locations_.clear();
  return true;
}

void GlProgram::use() const { glUseProgram(id_); }

int GlProgram::uniform(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  const int loc = glGetUniformLocation(id_, name);
  // A name without an active uniform gives -1, which is cached too; glUniform calls ignore that
  // location.
  locations_.emplace(name, loc);
  return loc;
}

void GlProgram::set(const char* n, int v) { glUniform1i(uniform(n), v); }
void GlProgram::set(const char* n, float v) { glUniform1f(uniform(n), v); }
void GlProgram::set(const char* n, Vec2 v) { glUniform2f(uniform(n), v.x, v.y); }
void GlProgram::set(const char* n, const Vec3& v) { glUniform3f(uniform(n), v.x, v.y, v.z); }
void GlProgram::set(const char* n, const Vec4& v) { glUniform4f(uniform(n), v.x, v.y, v.z, v.w); }
void GlProgram::set(const char* n, const Color& c) { glUniform4f(uniform(n), c.r, c.g, c.b, c.a); }
// glm stores matrices column by column, as GL expects, so no transpose is asked for.
void GlProgram::set(const char* n, const glm::mat3& m) { glUniformMatrix3fv(uniform(n), 1, GL_FALSE, glm::value_ptr(m)); }
void GlProgram::set(const char* n, const Mat4& m) { glUniformMatrix4fv(uniform(n), 1, GL_FALSE, glm::value_ptr(m)); }

}  // namespace rh
