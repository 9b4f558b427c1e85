#pragma once
// The few materials a level is drawn with. Most surfaces carry their colour
// in their vertices and share `painted`, so the static batches stay few.
#include "content/level/LevelDefinition.h"
#include "platform/render/Material.h"

struct LevelMaterials {
  rh::MaterialPtr painted;   // lit, white: vertex colours show as they are
  rh::MaterialPtr ground;    // lit terrain
  rh::MaterialPtr steel;     // rails
  rh::MaterialPtr water;
  rh::MaterialPtr glass;     // train windows
  rh::MaterialPtr glow;      // lamps: unlit, bright
  rh::MaterialPtr redGlow;   // signal and crossing lamps, tail lamps
  rh::MaterialPtr greenGlow; // the signal's clear lamp, the route on offer
  rh::MaterialPtr amberGlow; // the arrow at a switch that can be thrown
  rh::MaterialPtr halo;      // the glow around a lamp that has just changed: blended
  rh::MaterialPtr lampPool;  // the light a lit lamp throws on the platform: blended, alpha from the vertices
  rh::MaterialPtr sky;

  static LevelMaterials make(const EnvironmentInfo& environment);
};
