#pragma once
// The level's scenery models, made from primitives with their colours in the
// vertices (so most of a level shares one material and batches into few
// draws). Each stands on its origin, +Y up, facing +Z; sizes in metres.
#include "content/Noise.h"
#include "platform/assets/MeshData.h"

namespace scenery {

rh::Color shade(rh::Color c, float f);
rh::Color mix(rh::Color a, rh::Color b, float t);
// Appends `part` moved to `position`, turned by `headingDegrees` about +Y and scaled.
void place(rh::MeshData& into, const rh::MeshData& part, rh::Vec3 position, float headingDegrees = 0,
           rh::Vec3 scale = {1, 1, 1});

// Trees: `variant` picks the shape and colour of one tree.
// `distant` makes a cheaper tree of the same colours and outline, for woods
// so far from the line that nobody sees it close; `far` a pine of one cone,
// for one a few pixels high behind the fog.
rh::MeshData pine(float height, rh::Noise& variant, bool distant = false, bool far = false);
rh::MeshData broadleaf(float height, rh::Noise& variant, bool autumn, bool distant = false);
// `far`: a bush a few pixels wide, its dome a pyramid of four faces.
rh::MeshData bush(float size, rh::Noise& variant, bool far = false);

struct HouseStyle {
  rh::Color walls{0.93f, 0.89f, 0.8f, 1};
  rh::Color roof{0.62f, 0.26f, 0.2f, 1};
  float width = 9, depth = 7, height = 5.5f;  // walls; the roof rises above
  int floors = 1;
};
// How near the camera a house is made for: `Far`, some hundreds of metres
// off, each window one face (a block of flats has hundreds of them); `Bare`,
// farther, where a window is under a pixel, no windows or door, the walls
// that have them darkened by as much as they would darken them.
enum class HouseDetail { Near, Far, Bare };
rh::MeshData house(const HouseStyle& style, HouseDetail detail = HouseDetail::Near);
HouseStyle randomHouse(rh::Noise& variant);
rh::MeshData barn(rh::Noise& variant);
rh::MeshData silo(rh::Noise& variant);
rh::MeshData church();
rh::MeshData windmill();

// Along the line.
rh::MeshData telegraphPole();
rh::MeshData fencePost();
rh::MeshData speedSign(int limit);
rh::MeshData signalMast();
// A semaphore's post, its arm's pivot kSemaphorePivot above the foot on the
// post's -Z face; the arm itself turns about its +X there, its blade along -Z
// (level at danger, straight up when clear) and its spectacle along +Z.
inline constexpr rh::Vec3 kSemaphorePivot{0, 5.6f, -0.16f};
rh::MeshData semaphorePost();
rh::MeshData semaphoreArm();
rh::MeshData crossingSign();
// A barrier's post; its arm, pivoting on the post's top, reaches `length` along +Z.
rh::MeshData barrierPost();
rh::MeshData barrierArm(float length);
// The post by a path where people cross the line.
rh::MeshData crowdSign();
rh::MeshData bufferStop();
rh::MeshData hornBoard();
// The post and arm; the lamp's head apart, so it can glow when lit.
rh::MeshData lampPost();
rh::MeshData lampHead();
// The light a lit lamp throws on the ground below its head: warm at the
// middle, fading to nothing at the rim (its alpha), for a blended material.
rh::MeshData lampPool(float radius);
rh::MeshData bench();
rh::MeshData stationBuilding(float width);
rh::MeshData shelter(float length);

}  // namespace scenery
