#pragma once
// The road's cars: a few body shapes in a few paints, made from primitives
// with their colours in the vertices. Each stands on its wheels at y = 0,
// facing +Z, its middle at the origin; sizes in metres.
#include <vector>

#include "platform/assets/MeshData.h"

namespace carmesh {

enum class Body { Saloon, Hatchback, Van };
constexpr Body kBodies[] = {Body::Saloon, Body::Hatchback, Body::Van};

// The paints a car comes in.
const std::vector<rh::Color>& paints();

rh::MeshData car(Body body, rh::Color paint);
// Nose to tail.
float length(Body body);

}  // namespace carmesh
