/*
 * Turns the distances in a level definition into box triggers and wires each one to the objects it
 * works on. Placer converts metres along a line into a placed box; build then walks the definition
 * list by list, adding components and links. The rails, side markers, other trains and crossing
 * traffic have to be built first, because their objects are linked here. Gates, stations, signals,
 * cameras and other trains are paired with those objects by index, and where the built list is
 * shorter the volume is still placed with its link left unset.
 */
#include "play/TrackVolumes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/assets/MeshBuilders.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "play/LevelManager.h"
#include "train/AIWayPointMovement.h"
#include "train/AITrainSignalHandler.h"
#include "train/CarAIEnableOnTrigger.h"
#include "train/CharAIEnableOnTrigger.h"
#include "train/InstructionTriggerScript.h"
#include "train/OnTriggerFunctionalities.h"
#include "train/TrackChangeHandler.h"
#include "train/TrackChangerIndicator.h"
#include "train/TrainAIEnableOnTrigger.h"
#include "train/TrainSignalController.h"
#include "train/TrainSignalHandler.h"
#include "train/TrainStaticCamera.h"
#include "train/TrainStationTransform.h"
#include "train/TriggerPropertiesForTrain.h"

using rh::GameObject;
using rh::Vec3;
using Kind = eTRIGGER_STATE;

namespace {

eDIRECTION_TO_CHANGE directionOf(rh::RailTurn side) {
  return side == rh::RailTurn::Left ? eDIRECTION_TO_CHANGE::Left : eDIRECTION_TO_CHANGE::Right;
}

// Makes the objects for one build call, all of them children of a single "Volumes" object. It
// holds references to the world and the level, so it must not outlive either.
class Placer {
 public:
  Placer(rh::World& world, const LevelDefinition& level) : world_(world), level_(level) {
    root_ = &world.createObject("Volumes");
  }

  // A box trigger over the track from `from` to `to` (main-line metres):
  // along the chord, wide enough for the curve between.
  GameObject& box(const std::string& name, float from, float to) {
    // Clamping `from` first keeps the bounds for `to` in order: with `from` at the track's end,
    // both bounds are length + 0.5. The box therefore spans at least half a metre of track, even
    // for a zero or reversed range.
    from = std::clamp(from, 0.f, level_.track.length());
    to = std::clamp(to, from + 0.5f, level_.track.length() + 0.5f);
    return boxBetween(name, level_.track.pointAt(from).position, level_.track.pointAt(to).position, [&](float t) {
      return level_.track.pointAt(from + (to - from) * t).position;
    });
  }

  // The same over another train's way.
  GameObject& boxOnOtherWay(const std::string& name, float at) {
    // Distances here run along the other train's way, not the main line, and are not clamped. The
    // box is centred on `at`: with a mark length of 4, t from 0 to 1 covers at - 2 to at + 2.
    auto point = [&](float a) { return level_.otherTrainPoint(a).position; };
    return boxBetween(name, point(at - TrackVolumes::kMarkLength / 2), point(at + TrackVolumes::kMarkLength / 2),
                      [&](float t) { return point(at + TrackVolumes::kMarkLength * (t - 0.5f)); });
  }

  // The trigger component is added here, so callers may fetch it from the result of volume or mark
  // without a null check. A plain box has none.
  GameObject& volume(const std::string& name, float from, float to, Kind kind) {
    GameObject& o = box(name, from, to);
    o.addComponent<TriggerPropertiesForTrain>().mTriggerState = kind;
    return o;
  }
  // A mark begins at `at` and runs forward from it, so a mark at 200 covers 200 to 204; it is not
  // centred.
  GameObject& mark(const std::string& name, float at, Kind kind) {
    return volume(name, at, at + TrackVolumes::kMarkLength, kind);
  }
  // A point on the line at `at`, facing along it: something to stand things beside.
  GameObject& spot(const std::string& name, float at) {
    const rh::RailPoint p = level_.track.pointAt(std::clamp(at, 0.f, level_.track.length()));
    // Dropping the height keeps objects upright on a gradient. A tangent with almost no horizontal
    // part cannot be normalized, so the default forward direction stands in for it.
    Vec3 flat{p.tangent.x, 0, p.tangent.z};
    flat = glm::length(flat) > 1e-4f ? glm::normalize(flat) : rh::kForward;
    GameObject& o = world_.createObject(name, &root_->transform());
    o.transform().setPositionAndRotation(p.position, rh::lookRotation(flat, rh::kUp));
    return o;
  }

 private:
  // Shared by both kinds of way: pointAt maps 0 to 1 onto the stretch between a and b, which lets
  // the bow be measured without knowing which line it is.
  template <class PointAt>
  GameObject& boxBetween(const std::string& name, Vec3 a, Vec3 b, PointAt pointAt) {
    Vec3 chord = b - a;
    // The floor of 0.5 keeps the division below away from zero when both ends coincide.
    const float length = std::max(glm::length(chord), 0.5f);
    chord /= length;
    // How far the track bows out from the chord.
    float bow = 0;
    // Seven inner samples, at 1/8 to 7/8, are enough to estimate the bow; the ends lie on the
    // chord. Subtracting the part of p along the chord leaves its sideways distance, and the
    // largest one is kept.
    for (int i = 1; i < 8; ++i) {
      const Vec3 p = pointAt(static_cast<float>(i) / 8.f) - a;
      bow = std::max(bow, glm::length(p - chord * glm::dot(p, chord)));
    }
    GameObject& o = world_.createObject(name, &root_->transform());
    // The box is centred on the chord's middle and raised by 2.5. With a height of 6 it reaches
    // from 0.5 below the rails to 5.5 above them.
    o.transform().setPositionAndRotation((a + b) * 0.5f + Vec3(0, TrackVolumes::kLift, 0), rh::lookRotation(chord, rh::kUp));
    auto& box = o.addComponent<rh::BoxCollider>();
    box.setTrigger(true);
    // The bow is a distance without a side, so it widens the box both ways: a bow of 1.5 gives a
    // width of 6 + 3 = 9.
    box.setSize({TrackVolumes::kWidth + 2 * bow, TrackVolumes::kHeight, length});
    return o;
  }

  rh::World& world_;
  const LevelDefinition& level_;
  GameObject* root_ = nullptr;
};

// The route indicator: three lamps side by side on a board beside the line,
// facing the driver: straight on in the middle, left and right either side.
void routeIndicator(rh::World& world, GameObject& spot, const LevelMaterials& materials, TrackChangerIndicator& indicator) {
  // The board's -X looks back down the line at the driver, +Z to the line's left;
  // the lamp on offer steps out in front of the others.
  GameObject& board = world.createObject("RouteIndicator", &spot.transform());
  board.transform().setLocalPosition({2.9f, -0.3f, 0});
  board.transform().setLocalRotation(rh::quatFromEuler({0, -90, 0}));
  rh::MeshData post;
  post.append(rh::mesh::cylinder(0.07f, 3.4f, 8, true, {0.3f, 0.32f, 0.35f, 1}), glm::translate(rh::Mat4(1.f), Vec3(0, 1.7f, 0)));
  post.append(rh::mesh::box({0.12f, 0.75f, 1.35f}, {0.08f, 0.08f, 0.09f, 1}), glm::translate(rh::Mat4(1.f), Vec3(-0.05f, 3.55f, 0)));
  board.addComponent<rh::MeshRenderer>(std::make_shared<const rh::MeshData>(post), materials.painted);
  const rh::Color white{1, 1, 1, 1};
  // A lamp bar for each way, leaning the way it points.
  const float lean[3] = {0, 35, -35};
  // The index order straight, left, right is shared by the leans, these offsets, the lamp names
  // and the indicator's arrays, so all of them must change together. Left is positive because +Z
  // is the line's left.
  const float across[3] = {0, 0.42f, -0.42f};
  for (size_t i = 0; i < 3; ++i) {
    rh::MeshData bar;
    // The lean turns about X, the axis that faces the driver, so the bar tilts within the plane of
    // the board.
    bar.append(rh::mesh::box({0.06f, 0.5f, 0.12f}, white), glm::mat4_cast(rh::quatFromEuler({lean[i], 0, 0})));
    GameObject& lamp = world.createObject(i == 0 ? "Straight" : i == 1 ? "Left" : "Right", &board.transform());
    lamp.transform().setLocalPosition({-0.12f, 3.55f, across[i]});
    // Every lamp starts in the red material; the indicator gets both materials so that it can swap
    // them.
    lamp.addComponent<rh::MeshRenderer>(std::make_shared<const rh::MeshData>(bar), materials.redGlow);
    indicator._PathIndicator[i] = &lamp;
    indicator._RedMaterial[i] = materials.redGlow;
    indicator._GreenMaterial[i] = materials.greenGlow;
  }
}

}  // namespace

void TrackVolumes::build(rh::World& world, const LevelDefinition& level, const LevelMaterials& materials,
                         const TrackBuilder::Built& rails, const TrackSideBuilder::Markers& markers,
                         const std::vector<AIWayPointMovement*>& otherTrains, const CrossingTraffic::Built& traffic) {
  // Without a manager from the caller, a "LevelManager" object is created to receive the switch
  // and station entries.
  build(world, level, materials, rails, markers, otherTrains, world.createObject("LevelManager").addComponent<LevelManager>(),
        traffic);
}

void TrackVolumes::build(rh::World& world, const LevelDefinition& level, const LevelMaterials& materials,
                         const TrackBuilder::Built& rails, const TrackSideBuilder::Markers& markers,
                         const std::vector<AIWayPointMovement*>& otherTrains, LevelManager& manager,
                         const CrossingTraffic::Built& traffic) {
  Placer place(world, level);
  // Names count from 1 and follow the definition's index, so a skipped entry leaves a gap in the
  // numbering instead of renaming those after it.
  auto num = [](size_t i) { return std::to_string(i + 1); };

  // ---- speed limits, horn zones, crossings -------------------------------------
  // A limit posted behind the train's start holds from the start: its volume
  // is the one the train stands in.
  int startLimit = -1;
  // The last match in list order wins, so the limits must be listed in order along the line. With
  // the train starting at 50 and limits at 0, 30 and 200, the one at 30 is chosen.
  for (size_t i = 0; i < level.speedLimits.size(); ++i)
    if (level.speedLimits[i].at <= level.trainStart) startLimit = static_cast<int>(i);
  for (size_t i = 0; i < level.speedLimits.size(); ++i) {
    const SpeedLimitPlace& l = level.speedLimits[i];
    // Earlier limits behind the start are already superseded, so they get no volume. In the same
    // example the limit at 30 covers 40 to 60, the one at 0 is dropped, and the one at 200 gets an
    // ordinary mark.
    if (l.at <= level.trainStart && static_cast<int>(i) != startLimit) continue;
    GameObject& v = static_cast<int>(i) == startLimit
                        ? place.volume("SpeedLimit" + num(i), level.trainStart - 10, level.trainStart + 10, Kind::SpeedLimiter)
                        : place.mark("SpeedLimit" + num(i), l.at, Kind::SpeedLimiter);
    v.getComponent<TriggerPropertiesForTrain>()->SpeedLimit = l.limit;
  }
  for (size_t i = 0; i < level.hornZones.size(); ++i) {
    const HornZonePlace& z = level.hornZones[i];
    place.volume("HornZone" + num(i), z.at, z.at + z.length, Kind::Horn);
  }
  for (size_t i = 0; i < level.crossings.size(); ++i) {
    // A crossing at 500 gets its gate mark at 380; one at 80 would fall before the line begins, so
    // its mark goes to 0.
    const float at = std::max(0.f, level.crossings[i].at - kGateWarning);
    auto& gate = place.mark("CrossingGate" + num(i), at, Kind::HornGateClose).addComponent<OnTriggerFunctionalities>();
    if (i < traffic.roads.size()) gate._ArrayOfSceneObjects = traffic.roads[i].arms;
  }

  // ---- switches: the handlers, the list and its offers ------------------------------
  for (GameObject* sw : rails.switches) {
    // Every laid switch gets a handler, whether or not the level offers it, and a missing child
    // track leaves that field unset. This must come before the offers below, which look the
    // handler up.
    auto& handler = sw->addComponent<TrackChangeHandler>();
    if (rh::Transform* current = sw->transform().find("CurrentTrack")) handler._CurrentTrack = &current->gameObject();
    if (rh::Transform* fresh = sw->transform().find("NewTrack")) handler._NewTrack = &fresh->gameObject();
  }
  const auto& laid = level.track.switches();
  for (size_t i = 0; i < level.switches.size(); ++i) {
    const SwitchOfferPlace& o = level.switches[i];
    // `track` is an index into the track's laid switches and must be valid there. The turn comes
    // from the geometry, so the offer cannot disagree with the rails.
    const eDIRECTION_TO_CHANGE side = directionOf(laid[static_cast<size_t>(o.track)].side);
    GameObject& offer = place.mark("SwitchOffer" + num(i), o.offer, Kind::DirectionChangeEnable);
    auto& record = *offer.getComponent<TriggerPropertiesForTrain>();
    record.mDirection = side;
    // An offer without a fake direction stores None together with a false flag.
    record.mb_IsFakeDirectionAvalaiable = o.fake.has_value();
    record.mFakeDirection = o.fake.value_or(eDIRECTION_TO_CHANGE::None);
    // The board stands a little past where the offer opens, so a driver sees it lit.
    routeIndicator(world, place.spot("RouteIndicatorSpot" + num(i), std::min(o.offer + kIndicatorAhead, o.close)), materials,
                   offer.addComponent<TrackChangerIndicator>());
    // This mark ends at the close point: a close at 400 gives 396 to 400. It carries the same
    // direction as the offer it ends.
    place.mark("SwitchClose" + num(i), o.close - kMarkLength, Kind::DirectionChangeDisable)
        .getComponent<TriggerPropertiesForTrain>()
        ->mDirection = side;
    TrackInfo entry;
    if (static_cast<size_t>(o.track) < rails.switches.size())
      entry.trackChanger = rails.switches[static_cast<size_t>(o.track)]->getComponent<TrackChangeHandler>();
    entry.startCollider = &offer;
    // The entry is added even if no handler was found, so the entries stay in the order of the
    // level's switches.
    manager._scrTrackChange.push_back(entry);
  }

  // ---- stations ---------------------------------------------------------------------
  for (size_t i = 0; i < level.stations.size(); ++i) {
    const StationPlace& s = level.stations[i];
    // Start of the platform, since `at` is its middle: at 1000 with a length of 200 it is 900, and
    // an approach of 150 puts the side mark at 750.
    const float platform = s.at - s.length / 2;
    // A level's first station is where the train starts; a pattern's is a stop.
    if (i > 0 || level.pattern) {
      GameObject& side = place.mark("StationSide" + num(i), platform - s.approach,
                                    s.side == TrackSide::Left ? Kind::LeftTrainStationTrigger : Kind::RightTrainStationTrigger);
      if (i < markers.stations.size()) side.addComponent<TrainStationTransform>()._stationTransform = markers.stations[i];
      GameObject& stop = place.volume("StationStop" + num(i), s.stopAt - s.stopLength / 2, s.stopAt + s.stopLength / 2,
                                      Kind::StationStop);
      // Only stops are listed, so in a level that is not a pattern the first entry added here
      // belongs to the second station.
      StationCharacterInfo info;
      info._StationTrigger = stop.getComponent<rh::BoxCollider>();
      manager._stationCharacterInfo.push_back(info);
    }
  }

  // ---- signals ----------------------------------------------------------------------
  for (size_t i = 0; i < level.signals.size(); ++i) {
    const SignalPlace& s = level.signals[i];
    GameObject& alert = place.mark("SignalAlert" + num(i), s.at - s.alert, Kind::TrainSignalAlert);
    // Begins 2 m beyond the signal, so for a signal at 600 it covers 602 to 606.
    GameObject& passed = place.mark("SignalPassed" + num(i), s.at + 2, Kind::TrainSignalAlertExit);
    if (s.semaphore()) {
      // It stands at danger; the train's approach through the alert starts its count.
      auto& semaphore = alert.addComponent<TrainSignalController>();
      semaphore.mCurrentSignal = e_TRAIN_SIGNAL::Red;
      semaphore.mf_TargetTime = s.timed;
      semaphore.mb_IsEnableUpdate = false;
      semaphore._trainAlertExitCollider = passed.getComponent<rh::BoxCollider>();
      if (i < markers.signals.size()) {
        const TrackSideBuilder::Markers::Signal& m = markers.signals[i];
        semaphore.mg_signalIndicator = m.arm;
        semaphore.SignalEffect = {m.redHalo, m.greenHalo};
      }
      // A semaphore clears by its own timer, so it gets neither the lamp handler nor a clearing
      // volume; clearedBy is not read for it.
      continue;
    }
    auto& signal = alert.addComponent<TrainSignalHandler>();
    signal.mCurrentSignal = s.startsGreen ? e_TRAIN_SIGNAL::Green : e_TRAIN_SIGNAL::Red;
    signal._trainAlertEntryCollider = alert.getComponent<rh::BoxCollider>();
    signal._trainAlertExitCollider = passed.getComponent<rh::BoxCollider>();
    if (i < markers.signals.size()) {
      const TrackSideBuilder::Markers::Signal& m = markers.signals[i];
      signal.mg_signalRed = m.redLamp;
      signal.mg_signalGreen = m.greenLamp;
      signal.SignalEffect = {m.redHalo, m.greenHalo};
      // From afar a clear signal shows green.
      if (s.startsGreen && m.redLamp) m.redLamp->setActive(false);
    }
    // A negative clearedBy means that no other train clears this signal. Only the sign matters
    // here; the place comes from clearAt, measured along the other train's way.
    if (s.clearedBy >= 0) {
      GameObject& clear = place.boxOnOtherWay("SignalClear" + num(i), s.clearAt);
      clear.addComponent<AITrainSignalHandler>()._trainSignalHandler = &signal;
      // The link goes both ways: the clearing volume knows the signal and the signal knows the
      // collider.
      signal.AISignalCollider = clear.getComponent<rh::BoxCollider>();
    }
  }

  // ---- cameras, tunnels, weather --------------------------------------------------------
  for (size_t i = 0; i < level.staticCameras.size(); ++i) {
    const StaticCameraPlace& c = level.staticCameras[i];
    auto& spot = place.mark("CameraSpot" + num(i), c.at, Kind::StaticCameraEntry).addComponent<TrainStaticCamera>();
    spot.cameraMode = c.mode;
    if (i < markers.cameras.size()) spot._currentTransform = markers.cameras[i];
    // Entry and exit are two separate short marks, so between them the train is in neither volume.
    place.mark("CameraSpotEnd" + num(i), c.at + c.length, Kind::StaticCameraExit);
  }
  for (size_t i = 0; i < level.tunnels.size(); ++i) {
    place.mark("TunnelIn" + num(i), level.tunnels[i].from, Kind::TunnelStaticCameraEntry);
    place.mark("TunnelOut" + num(i), level.tunnels[i].to, Kind::TunnelStaticCameraExit);
  }
  // The kind must be the name of an eTRIGGER_STATE value, as the conversion's result is
  // dereferenced directly.
  for (size_t i = 0; i < level.weather.size(); ++i)
    place.mark("Weather" + num(i), level.weather[i].at, *enumFromString<eTRIGGER_STATE>(level.weather[i].kind));

  // ---- traffic and lessons ----------------------------------------------------------------
  for (size_t i = 0; i < level.otherTrains.size(); ++i) {
    auto& start = place.mark("OtherTrainStart" + num(i), level.otherTrains[i].start, Kind::AITrainStart)
                      .addComponent<TrainAIEnableOnTrigger>();
    if (i < otherTrains.size()) start._TrainAIScript = otherTrains[i];
  }
  // Nearest first, each start takes the first crossing beyond it that no
  // start before it has taken.
  std::vector<size_t> starts(level.traffic.size());
  for (size_t i = 0; i < starts.size(); ++i) starts[i] = i;
  // Sorting indices leaves the level's list and the object names untouched, and equal distances
  // keep their list order. With starts at 100 and 150 and crossings at 200 and 500, the start at
  // 100 takes 200 and the one at 150 takes 500, whichever is listed first.
  std::stable_sort(starts.begin(), starts.end(), [&](size_t a, size_t b) { return level.traffic[a].at < level.traffic[b].at; });
  std::vector<bool> roadTaken(traffic.roads.size()), crowdTaken(traffic.crowds.size());
  for (size_t i : starts) {
    const TrafficPlace& t = level.traffic[i];
    if (t.kind == "cars") {
      auto& start = place.mark("CarsStart" + num(i), t.at, Kind::AICarStart).addComponent<CarAIEnableOnTrigger>();
      // Crossings are scanned in list order, so "first beyond" relies on them being listed along
      // the line. A road without cars is passed over and not marked as taken. If nothing fits, the
      // volume stays with no cars.
      for (size_t c = 0; c < level.crossings.size() && c < traffic.roads.size(); ++c)
        if (!roadTaken[c] && level.crossings[c].at > t.at && !traffic.roads[c].cars.empty()) {
          start._CarsAIScript = traffic.roads[c].cars;
          roadTaken[c] = true;
          break;
        }
    } else {
      auto& start = place.mark("PeopleStart" + num(i), t.at, Kind::AICharacterStart).addComponent<CharAIEnableOnTrigger>();
      // Any kind other than "cars" arrives here. Unlike roads, a crowd is not checked for being
      // empty, so an empty one can still be taken.
      for (size_t c = 0; c < level.crowdCrossings.size() && c < traffic.crowds.size(); ++c)
        if (!crowdTaken[c] && level.crowdCrossings[c].at > t.at) {
          start._CharsAIScript = traffic.crowds[c].people;
          crowdTaken[c] = true;
          break;
        }
    }
  }
  for (size_t i = 0; i < level.lessons.size(); ++i) {
    // A lesson uses a plain box, so its kind is held by the instruction script alone.
    GameObject& lesson = place.box("Lesson" + num(i), level.lessons[i].at, level.lessons[i].at + kMarkLength);
    lesson.addComponent<InstructionTriggerScript>().mTriggerState = level.lessons[i].kind;
  }
}
