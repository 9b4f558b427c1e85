/*
 * Assembles one pattern of the endless track under a single root object: scenery, rails, trackside
 * markers, other trains, crossing traffic, volumes and people. The order matters: the builders
 * first create their objects and fill a temporary set of records, then stray top-level objects are
 * moved under the root, and only then are references looked up by name or type and stored in the
 * pattern's script. The records object is destroyed once its contents are copied. Last come the
 * volumes at the pattern's start and further in, and the head and tail objects.
 */
#include "play/PatternBuilder.h"

#include <algorithm>
#include <set>
#include <string>

#include "content/level/LevelScenery.h"
#include "content/level/SceneryStreamer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/RenderSystem.h"
#include "play/CrossingTraffic.h"
#include "play/LevelManager.h"
#include "play/OtherTrains.h"
#include "play/StationPeople.h"
#include "play/TrackVolumes.h"
#include "train/PatternController.h"
#include "train/PatternScript.h"
#include "train/TrainSignalHandler.h"
#include "train/ValueHandler.h"

using rh::GameObject;

namespace {

// Creates a trigger box across the track at distance `at`, turned along the tangent so that its
// length follows the rails. It is parented to the object passed in, so it needs no later move
// under the root.
GameObject& volumeAt(rh::World& world, rh::Transform& parent, const std::string& name, const LevelDefinition& level,
                     float at) {
  const rh::RailPoint p = level.track.pointAt(at);
  GameObject& o = world.createObject(name, &parent);
  o.transform().setPositionAndRotation(p.position + rh::Vec3(0, TrackVolumes::kLift, 0), rh::lookRotation(p.tangent, rh::kUp));
  auto& box = o.addComponent<rh::BoxCollider>();
  box.setTrigger(true);
  box.setSize({TrackVolumes::kWidth, TrackVolumes::kHeight, TrackVolumes::kMarkLength});
  return o;
}

// Returns null when the name isn't found, which callers pass on as an empty reference.
GameObject* child(GameObject& root, const std::string& name) {
  rh::Transform* t = root.transform().find(name);
  return t ? &t->gameObject() : nullptr;
}

}  // namespace

PatternBuilder::Built PatternBuilder::build(rh::World& world, int number, const LevelDefinitionPtr& patternPtr,
                                            const std::shared_ptr<const LevelScenery>& scenery,
                                            const LevelMaterials& materials, float streamRadius) {
  const LevelDefinition& pattern = *patternPtr;
  const std::vector<GameObject*> before = world.rootObjects();
  // Snapshot of the top-level objects from before the build. Whatever is at the top afterwards and
  // not in this set was made by the builders; without it, objects of the running scene would be
  // pulled into the pattern too.
  const std::set<GameObject*> existing(before.begin(), before.end());

  GameObject& root = world.createObject("Pattern" + std::to_string(number));
  Built built;
  built.script = &root.addComponent<PatternScript>();
  PatternScript& script = *built.script;

  GameObject& land = world.createObject("Scenery", &root.transform());
  built.streamer = &land.addComponent<SceneryStreamer>();
  built.streamer->scenery = scenery;
  built.streamer->radius = streamRadius;
  // As in a level: with nothing drawn, no land is made as the train drives.
  built.streamer->followCamera = rh::RenderSystem::of(world) != nullptr;

  const TrackBuilder::Built rails = scenery->track().buildRails(world, &root.transform());
  GameObject& places = world.createObject("TrackSide", &root.transform());
  const TrackSideBuilder::Markers markers = scenery->side().buildMarkers(world, &places.transform());
  // The pattern's own records: gathered here, kept by its script.
  GameObject& recordsObject = world.createObject("PatternRecords");
  // The builders below write into a LevelManager, so the pattern lends them one of its own and the
  // records of other patterns stay apart.
  LevelManager& records = recordsObject.addComponent<LevelManager>();
  const std::vector<AIWayPointMovement*> others = OtherTrains::build(world, pattern, materials);
  const CrossingTraffic::Built traffic = CrossingTraffic::build(world, pattern, scenery->side(), materials);
  TrackVolumes::build(world, pattern, materials, rails, markers, others, records, traffic);
  StationPeople::build(world, pattern, materials.painted, &records);

  // Everything the builders put at the top of the scene belongs to the pattern.
  for (GameObject* o : world.rootObjects())
    if (!existing.count(o) && o != &root && o != &recordsObject) o->transform().setParent(&root.transform(), true);

  script._scrTrackChange = records._scrTrackChange;
  for (AIWayPointMovement* t : others) script._AIWayPointMovement.emplace_back(t);
  // Searched after the move above, so signals that were created at the top of the scene are found
  // under the root as well.
  for (TrainSignalHandler* s : root.getComponentsInChildren<TrainSignalHandler>(true)) script._AISignalHandler.emplace_back(s);
  // Just the first station record is taken. A pattern without a station leaves the script's
  // station fields at their defaults.
  if (!records._stationCharacterInfo.empty()) {
    const StationCharacterInfo& station = records._stationCharacterInfo.front();
    script._stationInfo = {station._StationTrigger, station._StationStopPoint, station._StationRoadBlocker};
    script._characterInfo = station._characterInStation;
  }
  // Has to follow the copying above, because the records go with the object.
  world.destroy(recordsObject);

  // Looked up only now, since a "Volumes" object made at the top of the scene is under the root
  // only after the move.
  GameObject* volumes = child(root, "Volumes");
  auto volume = [&](const std::string& name) { return volumes ? child(*volumes, name) : nullptr; };
  for (size_t i = 0; i < pattern.crossings.size(); ++i) {
    RoadCrossingInfo crossing;
    if (GameObject* gate = volume("CrossingGate" + std::to_string(i + 1)))
      crossing.onTrigger = gate->getComponent<OnTriggerFunctionalities>();
    // The horn zone that ends nearest before the crossing is its horn volume.
    float best = 1e9f;
    for (size_t h = 0; h < pattern.hornZones.size(); ++h) {
      // The gap runs from the zone's end to the crossing, and the test below accepts a zone that
      // starts before the crossing, even if it reaches past it. For a crossing at 500, a zone at
      // 300 of length 150 has gap 50, and one at 400 of the same length has -50 and wins. One that
      // starts at 600 is refused.
      const float gap = pattern.crossings[i].at - (pattern.hornZones[h].at + pattern.hornZones[h].length);
      if (gap > -pattern.hornZones[h].length && gap < best) {
        best = gap;
        crossing.hornCollider = volume("HornZone" + std::to_string(h + 1));
      }
    }
    // Added even when no gate or horn zone was found, so the entries keep the order and number of
    // the pattern's crossings.
    script._RoadCrossingInfo.push_back(crossing);
  }
  for (size_t i = 0; i < pattern.traffic.size(); ++i) {
    // Both kinds share one count: cars followed by people gives "CarsStart1" and "PeopleStart2".
    const std::string name = (pattern.traffic[i].kind == "cars" ? "CarsStart" : "PeopleStart") + std::to_string(i + 1);
    script._CrowdCrossingInfo.push_back({volume(name)});
  }

  // Where the pattern begins its sky and light take over; further in, the next pattern is asked for.
  volumeAt(world, root.transform(), "PatternStart", pattern, kLookAt).addComponent<ValueHandler>();
  // On the pattern the run starts on, ahead of the train.
  GameObject& generate = volumeAt(world, root.transform(), "NextPatternGenerate", pattern,
                                  std::max(kGenerateAt, pattern.trainStart + 20.f));
  generate.addComponent<PatternController>();  // stood down until the manager arms it
  script.nextPatternGenerate = &generate;
  GameObject& head = world.createObject("Head", &root.transform());
  // A local position, so the head moves along when the pattern's root is moved.
  head.transform().setLocalPosition(pattern.head);
  script.head = &head;
  script.tail = &world.createObject("Tail", &root.transform());
  return built;
}
