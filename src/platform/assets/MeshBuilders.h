#pragma once
// Procedural primitives. Each is centred on the origin unless it says
// otherwise; round ones have their axis along +Y. UVs run 0..1 over each face
// (boxes, planes) or around and along (cylinders, cones, spheres).
#include "platform/assets/MeshData.h"

namespace rh::mesh {

// The faces of a box, to leave out the ones nobody sees (the underside of a
// sleeper sunk in ballast, the ends of a thin rail).
enum BoxFace : unsigned {
  kBoxRight = 1, kBoxLeft = 2, kBoxTop = 4, kBoxBottom = 8, kBoxFront = 16, kBoxBack = 32,
  kBoxAllFaces = 63,
};
MeshData box(Vec3 size, Color color = {}, unsigned faces = kBoxAllFaces);
// Segments around the axis (at least 3); caps close the ends.
MeshData cylinder(float radius, float height, int segments, bool caps = true, Color color = {});
// Base at y = -height / 2, tip at +height / 2.
MeshData cone(float radius, float height, int segments, bool cap = true, Color color = {});
MeshData sphere(float radius, int segments, int rings, Color color = {});
// A flat grid in the XZ plane facing +Y, `cellsX` by `cellsZ` quads.
MeshData plane(float width, float depth, int cellsX = 1, int cellsZ = 1, Color color = {});

}  // namespace rh::mesh
