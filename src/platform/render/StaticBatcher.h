#pragma once
// Keeps static renderers merged into batches (see StaticBatch). Merging
// happens once; afterwards a frame only checks each member for being switched
// off, moved, destroyed or given another material, and rebuilds the batches
// that changed.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/render/StaticBatch.h"

namespace rh {

class MeshRenderer;

class StaticBatcher {
 public:
  // A batch stays within 16-bit indices: they are cheaper to fetch, and a
  // software rasteriser handles a few mid-sized draws better than one huge one.
  static constexpr size_t kMaxBatchVertices = 65535;

  explicit StaticBatcher(float cellSize = 64.f) : cellSize_(cellSize) {}

  // Brings the batches up to date with the static renderers drawn this frame
  // (active, enabled, with a mesh and a material).
  void update(const std::vector<MeshRenderer*>& staticRenderers);
  void clear();

  const std::vector<std::unique_ptr<StaticBatch>>& batches() const { return batches_; }
  bool isBatched(const MeshRenderer& r) const;
  // Batches merged again since the last call (a test and benchmark figure).
  size_t takeRebuildCount() {
    size_t n = rebuilds_;
    rebuilds_ = 0;
    return n;
  }

 private:
  StaticBatch& batchFor(const MeshRenderer& r);
  void rebuildVertices(StaticBatch& b);
  void rebuildIndices(StaticBatch& b);

  float cellSize_;
  std::vector<std::unique_ptr<StaticBatch>> batches_;
  std::unordered_map<ComponentId, StaticBatch*> memberOf_;
  size_t rebuilds_ = 0;
};

}  // namespace rh
