/*
 * Wraps a stretch of drawing in three GL queries and collects their results later through a ring
 * of slots. begin and end fill the slot at next_ and take empties the one at oldest_, so counts
 * come out in the order the stretches were drawn. The GL context that owns the queries must be
 * current.
 */
#include "platform/render/GlShadingCounter.h"

#include <epoxy/gl.h>

namespace rh {

GlShadingCounter::~GlShadingCounter() {
  for (Slot& s : slots_)
    if (s.fragments) {
      glDeleteQueries(1, &s.fragments);
      glDeleteQueries(1, &s.triangles);
      glDeleteQueries(1, &s.vertices);
    }
}

bool GlShadingCounter::available() const {
  if (available_ < 0)
    const_cast<GlShadingCounter*>(this)->available_ =
        epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query") ? 1 : 0;
  return available_ == 1;
}

void GlShadingCounter::begin() {
  Slot& s = slots_[next_];
  // Every slot still waits to be read: this stretch goes uncounted.
  if (!available() || s.pending) return;
  // Made on a slot's first use; a nonzero fragments name stands for all three, here and in the
  // destructor.
  if (!s.fragments) {
    glGenQueries(1, &s.fragments);
    glGenQueries(1, &s.triangles);
    glGenQueries(1, &s.vertices);
  }
  glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, s.fragments);
  glBeginQuery(GL_CLIPPING_OUTPUT_PRIMITIVES_ARB, s.triangles);
  glBeginQuery(GL_VERTEX_SHADER_INVOCATIONS_ARB, s.vertices);
  open_ = true;
}

void GlShadingCounter::end() {
  // begin may have skipped this stretch, and ending a query that was not begun is a GL error.
  if (!open_) return;
  glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
  glEndQuery(GL_CLIPPING_OUTPUT_PRIMITIVES_ARB);
  glEndQuery(GL_VERTEX_SHADER_INVOCATIONS_ARB);
  open_ = false;
  slots_[next_].pending = true;
  // Slot 3 is followed by slot 0.
  next_ = (next_ + 1) % kSlots;
}

bool GlShadingCounter::take(Counts& counts) {
  Slot& s = slots_[oldest_];
  if (!s.pending) return false;
  GLuint ready = 0;
  glGetQueryObjectuiv(s.triangles, GL_QUERY_RESULT_AVAILABLE, &ready);
  if (!ready) return false;
  GLuint64 fragments = 0, triangles = 0, vertices = 0;
  glGetQueryObjectui64v(s.fragments, GL_QUERY_RESULT, &fragments);
  glGetQueryObjectui64v(s.triangles, GL_QUERY_RESULT, &triangles);
  glGetQueryObjectui64v(s.vertices, GL_QUERY_RESULT, &vertices);
  counts = {fragments, triangles, vertices};
  s.pending = false;
  oldest_ = (oldest_ + 1) % kSlots;
  return true;
}

}  // namespace rh
