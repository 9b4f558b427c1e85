#pragma once
// A debug overlay of what the player never sees: every trigger volume as a
// wire box, every track piece as a line over its rails (cyan where open, grey
// where a switch has it closed), the waypoints of the movers as magenta
// lines and markers, the scenery paths in cyan and their points as small red
// spheres. It lives across scene changes; `--gizmos` starts with it shown,
// G or F3 shows and hides it.
//
// The lines are thin solid rods in one unlit mesh, rebuilt a few times a
// second while shown, so things that move (the other trains, a switch thrown)
// are followed.
#include <cstddef>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace rh {
struct MeshData;
}

class GizmoOverlay : public rh::Component {
  RH_COMPONENT(GizmoOverlay)
 public:
  static constexpr float kRebuildSeconds = 0.25f;

  // The world's overlay, made (and kept alive) when it has none yet.
  static GizmoOverlay& install(rh::World& world, bool shown);

  bool shown = false;

  void onUpdate() override;
  void setShown(bool show);
  // Fills the mesh from the current scene; returns how many things it drew.
  size_t rebuild();

 private:
  rh::ObjectRef lines_;
  float sinceBuild_ = 1e9f;
};
