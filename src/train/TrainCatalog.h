#pragma once
// The five trains as content (assets/trains/trains.json): each one's look (its
// style, livery and number of cars) and handling (torque scale K, top speed,
// wheel spin cap, masses), checked on load like every content file.
#include <string>
#include <vector>

#include "content/train/TrainMeshes.h"
#include "platform/engine/Math.h"

struct TrainLook {
  std::string style;      // "emu", "diesel", "intercity", "steam", "highspeed"
  int cars = 2;           // compartments behind the engine, 1..4
  trainmesh::Livery livery;
  rh::Color roof{0.35f, 0.36f, 0.38f, 1};
  rh::Color doors{0.8f, 0.8f, 0.8f, 1};
  rh::Color trim{0.2f, 0.2f, 0.22f, 1};
};

struct TrainHandling {
  int K = 0;                  // _iConstantForMoveVelocity
  float topSpeed = 0;         // _fMaxSpeedOfTrain, read-out units
  float wheelCap = 0;         // maxAngularVelocity, radians per second
  float wheelRadius = 0.46f;
  float engineMass = 24000, carMass = 20000, axleMass = 2500;
  float doorSlide = 0.62f, doorOut = 0.08f, doorTime = 0.6f;
};

struct TrainInfo {
  std::string name;
  TrainLook look;
  TrainHandling handling;
};

class TrainCatalog {
 public:
  static constexpr size_t kTrainCount = 5;

  // Empty, with the message in `error`, when the file is missing or broken.
  static std::vector<TrainInfo> load(const std::string& path, std::string& error);
  static std::vector<TrainInfo> parse(const std::string& name, const std::string& text, std::string& error);
  static std::string path();  // assets/trains/trains.json
};
