/*
 * Reads the train list from JSON and checks it before any of it is used. load reads the file's
 * text and hands it to parse, which has readTrain build one TrainInfo per entry. Problems come
 * back as text in error with an empty list, so a caller gets either all the trains or none.
 */
#include "train/TrainCatalog.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "content/AssetFolder.h"
#include "platform/engine/DataFile.h"

using rh::DataReader;

namespace {

void onlyKeys(const DataReader& r, std::initializer_list<const char*> keys, const char* what) {
  r.allowOnly(keys, what);
}

TrainInfo readTrain(const DataReader& r) {
  // The allowed keys are named in full, so a new field must be added here as well as read below.
  onlyKeys(r, {"name", "style", "cars", "livery", "roof", "doors", "trim", "handling"}, "a train");
  TrainInfo t;
  t.name = r.string("name");
  t.look.style = r.choice("style", {"emu", "diesel", "intercity", "steam", "highspeed"});
  t.look.cars = r.integer("cars", 1, 4);
  const DataReader bands = r.array("livery");
  if (bands.size() == 0) r.fail("livery", "needs at least one band");
  float last = 0;
  for (const DataReader& b : bands.items()) {
    onlyKeys(b, {"top", "colour"}, "a livery band");
    const float top = b.number("top", 0.f, 10.f);
    // Tops must rise strictly, starting above 0: 1.2 then 2.5 passes, while 1.2 then 1.2, or a
    // first band at 0, is refused.
    if (top <= last) b.fail("top", "must be above the band before (" + std::to_string(last) + ")");
    last = top;
    // Checked by hand because the colour read below is given a fallback and so would not report
    // the gap.
    if (!b.has("colour")) b.fail("colour", "is missing");
    t.look.livery.push_back({top, b.color("colour", {})});
  }
  // From here on, a fallback argument is the value the struct already holds, so a key left out
  // keeps the default.
  t.look.roof = r.color("roof", t.look.roof);
  t.look.doors = r.color("doors", t.look.doors);
  t.look.trim = r.color("trim", t.look.trim);
  const DataReader h = r.object("handling");
  onlyKeys(h, {"K", "topSpeed", "wheelCap", "wheelRadius", "engineMass", "carMass", "axleMass", "doorSlide", "doorOut", "doorTime"},
           "a train's handling");
  TrainHandling& d = t.handling;
  // The upper limit stays within a signed 32-bit integer, whose largest value is 2147483647.
  d.K = h.integer("K", 1, 2000000000);
  d.topSpeed = h.number("topSpeed", 10.f, 400.f);
  d.wheelRadius = h.number("wheelRadius", d.wheelRadius, 0.3f, 1.2f);
  d.wheelCap = h.number("wheelCap", 1.f, 500.f);
  // The spin cap also caps the speed on the rails: it must leave the top speed reachable.
  const float topSpeedUnits = std::sqrt(d.topSpeed * 5.f);
  // Cap times radius is the fastest the wheels can carry the train. A topSpeed of 180 needs
  // sqrt(900) = 30: a cap of 50 on radius 0.5 gives 25 and is refused, a cap of 60 gives 30 and
  // passes.
  if (d.wheelCap * d.wheelRadius < topSpeedUnits)
    h.fail("wheelCap", "holds the train below its top speed: at most " + std::to_string(d.wheelCap * d.wheelRadius) +
                           " units/s on wheels of radius " + std::to_string(d.wheelRadius) + ", the top speed needs " +
                           std::to_string(topSpeedUnits));
  d.engineMass = h.number("engineMass", d.engineMass, 100.f, 1e6f);
  d.carMass = h.number("carMass", d.carMass, 100.f, 1e6f);
  d.axleMass = h.number("axleMass", d.axleMass, 10.f, 1e5f);
  d.doorSlide = h.number("doorSlide", d.doorSlide, 0.f, 2.f);
  d.doorOut = h.number("doorOut", d.doorOut, 0.f, 0.5f);
  d.doorTime = h.number("doorTime", d.doorTime, 0.05f, 5.f);
  return t;
}

}  // namespace

std::vector<TrainInfo> TrainCatalog::parse(const std::string& name, const std::string& text, std::string& error) {
  auto file = rh::DataFile::parse(name, text, error);
  if (!file) return {};
  std::vector<TrainInfo> out;
  try {
    const DataReader root(*file);
    onlyKeys(root, {"trains"}, "the train list");
    const DataReader list = root.array("trains");
    if (list.size() != kTrainCount)
      list.fail("", "needs exactly " + std::to_string(kTrainCount) + " trains, got " + std::to_string(list.size()));
    for (const DataReader& t : list.items()) out.push_back(readTrain(t));
  } catch (const rh::DataError& e) {
    error = e.what();
    // Trains read before the failing one are dropped with the local list.
    return {};
  }
  return out;
}

std::vector<TrainInfo> TrainCatalog::load(const std::string& path, std::string& error) {
  // Binary mode hands the bytes to the parser as they are, with no line-ending translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be opened";
    return {};
  }
  std::stringstream text;
  text << in.rdbuf();
  return parse(path, text.str(), error);
}

std::string TrainCatalog::path() { return assetFolder() + "/trains/trains.json"; }
