#pragma once
// A level as its file describes it, checked and laid out: the level's figures,
// the track as pieces from the start point, the places along it, the
// fly-through viewpoints and the scenery. Distances along the track ("at")
// are metres along the main line from the start point.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/level/LevelInfo.h"
#include "content/level/TrackLayout.h"
#include "core/Enumerations.h"
#include "platform/engine/Math.h"

enum class TrackSide { Left, Right };

struct SpeedLimitPlace {
  float at = 0;
  int limit = 60;  // read-out units
};

struct HornZonePlace {
  float at = 0;
  float length = 60;
};

struct CrossingPlace {
  float at = 0;
  float roadLength = 120;  // metres of road either side of the track
  bool barriers = true;
};

struct SignalPlace {
  float at = 0;
  TrackSide side = TrackSide::Right;
};

struct StationPlace {
  std::string name;
  float at = 0;        // the middle of the platform
  float length = 120;  // platform length
  TrackSide side = TrackSide::Left;
};

struct StaticCameraPlace {
  float at = 0;
  float length = 80;           // the stretch of track the camera holds
  e_CAMERA_MODE mode = e_CAMERA_MODE::OnPlaceView;
  rh::Vec3 offset{12, 6, 0};   // the camera's point from the track at `at`: right, up, ahead
};

struct TunnelPlace {
  float from = 0, to = 0;
};

struct BridgePlace {
  float from = 0, to = 0;
  float depth = 12;  // how far the valley floor lies below the rails
  bool water = true;
};

struct WeatherPlace {
  float at = 0;
  std::string kind;  // "SnowEffectOn", "SnowEffectOff", "RainEffectOn", "RainEffectOff"
};

struct Viewpoint {
  rh::Vec3 position{0, 0, 0};
  rh::Vec3 lookAt{0, 0, 1};
};

// Something placed by hand: by a distance along the track and an offset to
// its right (negative: left), or at a position on the ground.
struct SceneryItem {
  std::string type;  // "house", "barn", "tree", "pine", "field", "pond", "town", "windmill", "silo", "church"
  std::optional<float> at;
  float offset = 0;
  rh::Vec3 position{0, 0, 0};
  float heading = 0;                 // degrees, 0 facing the track (by distance) or +Z (by position)
  rh::Vec2 size{0, 0};               // fields, ponds, towns: extent in metres (0: the type's own)
};

struct EnvironmentInfo {
  rh::Color skyTop{0.24f, 0.47f, 0.83f, 1};
  rh::Color skyHorizon{0.78f, 0.86f, 0.93f, 1};
  rh::Color fogColor{0.76f, 0.84f, 0.9f, 1};
  float fogDensity = 0.0022f;
  rh::Color ambient{0.42f, 0.45f, 0.5f, 1};
  rh::Color sunColor{1.f, 0.95f, 0.84f, 1};
  float sunIntensity = 1.1f;
  float sunElevation = 42;  // degrees above the horizon
  float sunAzimuth = 35;    // degrees from +Z towards +X
};

struct SceneryInfo {
  std::string theme = "countryside";  // "countryside", "hills", "autumn"
  unsigned seed = 1;
  float trees = 1;    // density of generated woods and trees, 0..3
  float houses = 1;   // density of generated farms and houses, 0..3
  float fields = 1;   // share of open land given to fields, 0..1
  float hills = 1;    // height of the rolling land, 0..3
  bool poles = true;  // telegraph poles along the line
  std::vector<SceneryItem> placed;
};

struct LevelDefinition {
  std::string file;  // where it was read from, for messages
  std::string title;
  std::vector<LevelInfo> levelInfo;
  TrackLayout track;
  rh::Vec3 startPosition{0, 0, 0};
  float startHeading = 0;
  // Where the train's engine stands at the start, metres along the track.
  float trainStart = 40;
  std::vector<Viewpoint> viewpoints;  // Pos1..Pos3
  EnvironmentInfo environment;
  SceneryInfo scenery;

  std::vector<SpeedLimitPlace> speedLimits;
  std::vector<HornZonePlace> hornZones;
  std::vector<CrossingPlace> crossings;
  std::vector<SignalPlace> signals;
  std::vector<StationPlace> stations;
  std::vector<StaticCameraPlace> staticCameras;
  std::vector<TunnelPlace> tunnels;
  std::vector<BridgePlace> bridges;
  std::vector<WeatherPlace> weather;

  bool inTunnel(float at) const;
  bool onBridge(float at) const;
};

using LevelDefinitionPtr = std::shared_ptr<const LevelDefinition>;
