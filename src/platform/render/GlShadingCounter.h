#pragma once
// Counts, through the driver's pipeline statistics where it has them, how
// many fragments the pixel shaders ran for, how many vertices the vertex
// shaders ran for and how many triangles came out of clipping while a stretch of drawing (the 3D view) was handed over. A
// software rasteriser's frame goes with these more than with draw calls. The
// counts come in a few frames late, so reading them never waits for drawing.
#include <array>
#include <cstddef>
#include <cstdint>

namespace rh {

class GlShadingCounter {
 public:
  struct Counts {
    uint64_t fragments = 0;
    uint64_t triangles = 0;
    uint64_t vertices = 0;
  };

  GlShadingCounter() = default;
  ~GlShadingCounter();
  GlShadingCounter(const GlShadingCounter&) = delete;
  GlShadingCounter& operator=(const GlShadingCounter&) = delete;

  // False where the driver has no pipeline statistics: begin and end do nothing.
  bool available() const;
  void begin();
  void end();
  // The oldest counted stretch whose counts are in, if one is.
  bool take(Counts& counts);

 private:
  static constexpr size_t kSlots = 4;  // stretches counted and not yet read
  struct Slot {
    unsigned fragments = 0, triangles = 0, vertices = 0;
    bool pending = false;
  };
  std::array<Slot, kSlots> slots_{};
  size_t next_ = 0;     // the slot the next stretch is counted in
  size_t oldest_ = 0;   // the slot read next
  int available_ = -1;  // not yet asked
  bool open_ = false;
};

}  // namespace rh
