#pragma once
// The trains' models, made from code: car bodies lofted from a cross-section
// through a run of stations (so a cab can slope, a nose can taper), painted in
// bands of livery by height; bogies, wheel sets, door leaves, pantographs,
// the parts of a steam engine and the cab's interior. Origins sit on the rail
// tops at the middle of a car, +Z towards its front.
#include <vector>

#include "platform/assets/MeshData.h"

namespace trainmesh {

struct Band {
  float top;  // this colour up to this height above the rails
  rh::Color colour;
};
// The livery from the floor up: each band up to its top, the last to the roof.
using Livery = std::vector<Band>;

struct Station {
  float z;               // along the car
  float width = 1;       // scale of the cross-section's half-width
  float top = 1;         // scale of the section's height above the floor line
  float floorLift = 0;   // raises the floor line (a nose tipping up)
};

// A closed body: the cross-section (rounded at the roof) swept through the
// stations from back to front, both ends capped.
rh::MeshData body(float halfWidth, float floor, float height, const std::vector<Station>& stations, const Livery& livery);
// Panes on both sides in the band [bottom, top] between z0 and z1.
rh::MeshData windows(float halfWidth, float bottom, float top, float z0, float z1, int count, rh::Color glass);
rh::MeshData windscreen(float halfWidth, float bottom, float top, float z, float slope, rh::Color glass);

rh::MeshData bogie(float wheelRadius, float axleSpacing);
// One axle with its two wheels, turning about +X.
rh::MeshData wheelSet(float radius);
rh::MeshData doorLeaf(float height, float width, rh::Color colour, rh::Color glass);
rh::MeshData pantograph();
rh::MeshData headlamp();
rh::MeshData tailLamp();
rh::MeshData coupler();

// A steam engine above its frame: boiler, smokebox, chimney, dome, cab, and the
// big wheels' splashers; driving wheels are added as wheel sets.
rh::MeshData steamEngine(float length, rh::Color paint, rh::Color trim);
// The inside of a cab: desk, gauges, controller, seat and window pillars.
rh::MeshData cockpit(float halfWidth, float floor, float frontZ, rh::Color trim);

}  // namespace trainmesh
