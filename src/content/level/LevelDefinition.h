#pragma once
// A level as its file describes it, checked and laid out: the level's figures,
// the track as pieces from the start point, the places along it, the
// fly-through viewpoints and the scenery. Distances along the track ("at")
// are metres along the main line from the start point.
#include <cmath>
#include <cstdint>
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
  static constexpr int kMaxCars = 16;
  float at = 0;
  float roadLength = 120;  // metres of road either side of the track
  bool barriers = true;
  // Cars that drive up to the crossing and wait there (both sides together),
  // started by a "cars" traffic volume.
  int cars = 0;
  // The road the cars start on, either side.
  static float carRoad(int cars) { return 60.f + 14.f * static_cast<float>((cars + 1) / 2); }
};

// A path over the line where people cross in a crowd from one side to the
// other, started by a "people" traffic volume.
struct CrowdCrossingPlace {
  static constexpr int kMaxPeople = 40;
  float at = 0;
  int people = 8;
  TrackSide from = TrackSide::Left;
};

// A signal protects the stretch past it while another train uses it: it
// turns red as the train runs into its alert volume (`alert` metres before
// it) and green once the other train has reached its clearing point. A timed
// one is a semaphore instead: it stands at danger, starts counting as the
// train runs into its alert volume and clears by itself `timed` seconds later.
struct SignalPlace {
  float at = 0;
  TrackSide side = TrackSide::Right;
  float alert = 150;
  bool startsGreen = true;  // the aspect seen from afar
  int clearedBy = -1;       // index into otherTrains; -1: nothing clears it
  float clearAt = 0;        // where on that train's way it clears the signal
  float timed = 0;          // seconds a semaphore counts before it clears; 0: not a semaphore

  bool semaphore() const { return timed > 0; }
};

struct StationPlace {
  std::string name;
  float at = 0;        // the middle of the platform
  float length = 120;  // platform length
  TrackSide side = TrackSide::Left;
  // The side volume that tells the driver which side the platform is on.
  float approach = 80;  // metres before the platform
  // The stop volume (every station but the first): where the engine must
  // come to rest.
  float stopAt = 0, stopLength = 40;
};

// An entry of the level's switch list, in the order the train meets them:
// the switch (by its place in the track) and its offer volumes.
struct SwitchOfferPlace {
  int track = 0;       // index into track.switches()
  float offer = 0;     // the offer opens here (the indicator stands here)
  float close = 0;     // and closes here, before the points
  std::optional<eDIRECTION_TO_CHANGE> fake;  // offered instead of the switch's own side
};

// A track beside the line, at `offset` metres to one side between `from`
// and `to`, joining the line by a turnout over kJoinLength metres at the
// ends that join; an end that does not join has buffers.
struct SideTrackPlace {
  static constexpr float kJoinLength = 45;
  float from = 0, to = 0;
  TrackSide side = TrackSide::Left;
  float offset = 4.5f;
  bool joinBehind = true, joinAhead = true;
  // Metres to the line's right at `at` (0 where the track is not beside it).
  float offsetAt(float at) const;
};

// Another train that sets off when the player's engine reaches `start` and
// runs from `from` to `to` along the line (on a side track where one covers
// that stretch; towards the player when `to` < `from`), then stands.
struct OtherTrainPlace {
  float start = 0;
  float from = 0, to = 0;
  float speed = 12;  // metres per second
};

struct TrafficPlace {
  float at = 0;
  std::string kind;  // "cars", "people"
};

struct LessonPlace {
  float at = 0;
  e_INSTRUCTION_TRIGGER kind = e_INSTRUCTION_TRIGGER::NoTrigger;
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

  // How bright the open air is: the sky's share plus the sun's on level ground.
  float daylight() const {
    return (ambient.r + ambient.g + ambient.b) / 3 + 0.25f * sunIntensity * std::sin(glm::radians(sunElevation));
  }
  // At dusk and at night the platform lamps are lit.
  bool lampsLit() const { return daylight() < 0.45f; }
};

struct SceneryInfo {
  // "countryside", "hills", "autumn", "spring", "winter" (snow), "coast",
  // "mountains", "city": the colours of the land and the trees.
  std::string theme = "countryside";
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
  // The level that teaches the controls: its first play walks through the lessons.
  bool tutorial = false;
  // A stretch of endless track: it starts at the origin heading north and
  // ends at `head`, on the same line and at the same height, so that any
  // pattern can follow any other. Its stations are all stops on the way.
  bool pattern = false;
  // Patterns: where the next one begins (the end of the main line).
  rh::Vec3 head{0, 0, 0};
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
  std::vector<CrowdCrossingPlace> crowdCrossings;
  std::vector<SignalPlace> signals;
  std::vector<StationPlace> stations;
  std::vector<StaticCameraPlace> staticCameras;
  std::vector<TunnelPlace> tunnels;
  std::vector<BridgePlace> bridges;
  std::vector<WeatherPlace> weather;
  std::vector<SwitchOfferPlace> switches;
  std::vector<SideTrackPlace> sideTracks;
  std::vector<OtherTrainPlace> otherTrains;
  std::vector<TrafficPlace> traffic;
  std::vector<LessonPlace> lessons;

  bool inTunnel(float at) const;
  bool onBridge(float at) const;
  // The point of a side track at main-line distance `at`, facing along the line.
  rh::RailPoint sideTrackPoint(const SideTrackPlace& track, float at) const;
  // Where another train runs at `at`: on the line, or on the side track covering it.
  rh::RailPoint otherTrainPoint(float at) const;
  // A seed from the file's own name, not the folder it was read from, so that
  // a level's crowds and traffic are the same wherever the game is installed.
  uint32_t nameSeed() const;
};

using LevelDefinitionPtr = std::shared_ptr<const LevelDefinition>;
