#pragma once
// Draws many animated figures as one mesh: every frame, after the figures
// have moved, each active member's skinned mesh is posed into the world and
// written into one shared mesh on this object's renderer, so a crowd of one
// kind costs a single draw. The object itself should stay at the origin. A
// world that draws nothing (a headless run) skips the skinning: the figures
// are still posed, but no one would see the mesh.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace rh {

class CharacterAnimator;
class MeshRenderer;
struct MeshData;

class RigBatch : public Component {
  RH_COMPONENT(RigBatch)
 public:
  // Adding a member twice keeps one.
  void add(CharacterAnimator& member);
  size_t memberCount() const { return members_.size(); }
  // Vertices written in the last frame.
  size_t vertexCount() const;

  void onLateUpdate() override;
  void onCloned(const CloneMap& map) override;

  // Poses the active members into the mesh now (the frame's late update does it too).
  void Rebuild();

 private:
  std::vector<Ref<CharacterAnimator>> members_;
  std::shared_ptr<MeshData> mesh_;
};

}  // namespace rh
