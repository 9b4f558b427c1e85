/*
 * Turns the JSON text of a level file into a checked LevelDefinition. LevelLoader::load reads the
 * file and hands its text to parse, which runs a Reader over the parsed document and returns
 * either a complete level or null with an error message. The Reader fills the level in a fixed
 * order: the start point, then the track laid from it, then the places, which are given as
 * distances along that track and checked against its length. Each broken rule is reported through
 * fail on the reader of the entry at fault, and parse catches the resulting DataError. The
 * functions after the Reader answer questions about a finished level, such as where another train
 * stands, and find level, race and pattern files on disk.
 */
#include "content/level/LevelLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>

#include "content/AssetFolder.h"
#include "platform/engine/DataFile.h"

using rh::DataError;
using rh::DataReader;
using rh::RailTurn;

namespace {

// A field the format does not know is a typo more often than not: say so.
void onlyKeys(const DataReader& r, std::initializer_list<const char*> keys, const char* what) {
  r.allowOnly(keys, what, true);
}

// No fallback is passed here, so a caller for whom the key is optional tests has() first, as the
// check of a switch's first curve does.
RailTurn turnOf(const DataReader& r, const std::string& key) {
  return r.choice(key, {"left", "right"}) == "left" ? RailTurn::Left : RailTurn::Right;
}

// Unlike turnOf, this takes a fallback, because the default side depends on the kind of place:
// signals stand on the right, while stations, side tracks and crowds start from the left.
TrackSide sideOf(const DataReader& r, const std::string& key, TrackSide fallback) {
  if (!r.has(key)) return fallback;
  return r.choice(key, {"left", "right"}) == "left" ? TrackSide::Left : TrackSide::Right;
}

// The list under `key`, which may hold at most LevelLoader::kMaxPlaces entries.
DataReader boundedList(const DataReader& r, const std::string& key, size_t max = LevelLoader::kMaxPlaces) {
  // The size is checked before any entry is read, so an overlong list is refused as a whole with
  // its key named. The track does not come through here: its pieces nest inside switches and are
  // counted in pieces_ instead.
  const DataReader list = r.array(key);
  if (list.size() > max)
    r.fail(key, "has " + std::to_string(list.size()) + " entries; a level may have at most " + std::to_string(max));
  return list;
}

// Fills one level from one document. It holds the level by reference and appends to its lists, so
// it needs a fresh LevelDefinition that outlives it, and it is used for a single read. The code
// relies on fail not returning: lines after a failed check use the values as if the check had
// passed.
class Reader {
 public:
  explicit Reader(LevelDefinition& level) : level_(level) {}

  // The order of the calls matters. readTrack starts from the position and heading that readStart
  // stored, checkPattern looks at the end of the finished track, and along() in readPlaces takes
  // its upper bound from the track's length.
  void read(const DataReader& root) {
    onlyKeys(root,
             {"title", "tutorial", "pattern", "_levelInfo", "start", "track", "viewpoints", "environment", "scenery",
              "speedLimits", "hornZones", "crossings", "crowdCrossings", "signals", "stations", "staticCameras", "tunnels",
              "bridges", "weather", "switches", "sideTracks", "otherTrains", "traffic", "lessons"},
             "a level");
    level_.title = root.string("title", "");
    level_.tutorial = root.boolean("tutorial", false);
    level_.pattern = root.boolean("pattern", false);
    readLevelInfo(boundedList(root, "_levelInfo"));
    readStart(root.object("start"));
    readTrack(root.array("track"));
    if (level_.pattern) checkPattern(root);
    // Checked here and not in readStart, because the length is not known until the track has been
    // laid.
    if (level_.trainStart > level_.track.length())
      root["start"].fail("train", "lies beyond the end of the track (" + metres(level_.track.length()) + ")");
    readViewpoints(boundedList(root, "viewpoints"));
    if (root.has("environment")) readEnvironment(root.object("environment"));
    if (root.has("scenery")) readScenery(root.object("scenery"));
    readPlaces(root);
  }

 private:
  static std::string metres(float m) { return std::to_string(static_cast<int>(std::lround(m))) + " m"; }

  // A pattern is only moved, never turned: its line must leave the origin
  // heading north and come back onto the same line, level, at a whole number
  // of ground chunks, so that its land meets the next pattern's cell for cell.
  void checkPattern(const DataReader& root) {
    // The heading is compared as a plain number, so 360 is refused although it points the same way
    // as 0.
    if (glm::length(level_.startPosition) > 1e-3f || std::abs(level_.startHeading) > 1e-3f)
      root["start"].fail("position", "a pattern starts at [0, 0, 0] with heading 0");
    const rh::RailPoint end = level_.track.pointAt(level_.track.length());
    auto fmt = [](float v) { return std::to_string(std::lround(v * 100.f) / 100.0); };
    // Two centimetres of slack sideways and in height allow for the rounding that builds up over a
    // chain of float pieces.
    if (std::abs(end.position.x) > 0.02f || std::abs(end.position.y) > 0.02f)
      root.fail("track", "a pattern must end on the line it started on, level with it: it ends at x " +
                             fmt(end.position.x) + ", y " + fmt(end.position.y));
    if (end.tangent.z < 0.99999f) root.fail("track", "a pattern must end heading north, as it started");
    // The distance to the nearest whole chunk is turned back into metres before it is compared.
    // Taking a chunk of 50 m as an example, an end at 400.01 m gives 8.0002 chunks, which is 0.01
    // m off and passes; an end at 400.05 m is refused.
    const float chunks = end.position.z / LevelLoader::kPatternChunk;
    if (std::abs(chunks - std::round(chunks)) * LevelLoader::kPatternChunk > 0.02f)
      root.fail("track", "a pattern must end at a multiple of " + std::to_string(static_cast<int>(LevelLoader::kPatternChunk)) +
                             " m north of its start: it ends at " + fmt(end.position.z) + " m");
    // Built from the rounded count and not from the measured end, so the slack accepted above is
    // not passed on to whoever places something at head.
    level_.head = {0, 0, std::round(chunks) * LevelLoader::kPatternChunk};
  }

  // Reads a distance in metres along the track, from 0 to its full length. It gives a meaningful
  // range only once readTrack has run.
  float along(const DataReader& r, const std::string& key) const {
    return r.number(key, 0.f, level_.track.length());
  }

  // Each record is checked and stored, so a bad figure in a later record still makes the level
  // fail.
  void readLevelInfo(const DataReader& list) {
    if (list.size() == 0) list.fail("", "needs at least one record");
    for (const DataReader& r : list.items()) {
      onlyKeys(r, {"_LevelNo", "_LevelSec", "_LevelStop", "_LevelMinRewards", "_LevelMaxRewards"}, "a level record");
      LevelInfo info;
      info._LevelNo = r.integer("_LevelNo", 1, 1000);
      info._LevelSec = r.integer("_LevelSec", 10, 24 * 3600);
      info._LevelStop = r.integer("_LevelStop", 1, 100);
      info._LevelMinRewards = r.integer("_LevelMinRewards", 0, 10000000);
      info._LevelMaxRewards = r.integer("_LevelMaxRewards", 0, 10000000);
      level_.levelInfo.push_back(info);
    }
  }

  // Every field may be left out: the line then starts at the origin with heading 0 and the train
  // stands 40 m along it. The upper bound for "train" is only a coarse one, since read compares it
  // with the real track length later.
  void readStart(const DataReader& r) {
    onlyKeys(r, {"position", "heading", "train"}, "the start point");
    level_.startPosition = r.vec3("position", {0, 0, 0}, LevelLoader::kMaxCoordinate);
    level_.startHeading = r.number("heading", 0.f, -360.f, 360.f);
    level_.trainStart = r.number("train", 40.f, 0.f, 100000.f);
  }

  // The cursor carries the position and heading from the end of one piece to the start of the
  // next, which is why it is passed by reference all the way down.
  void readTrack(const DataReader& list) {
    if (list.size() == 0) list.fail("", "needs at least one piece");
    TrackCursor cursor;
    cursor.position = level_.startPosition;
    cursor.heading = level_.startHeading;
    readPieces(list, cursor);
  }

  // Calls readPiece, which calls back here for the two routes of a switch, so switches may lie
  // inside the routes of other switches.
  void readPieces(const DataReader& list, TrackCursor& cursor) {
    for (const DataReader& p : list.items()) readPiece(p, cursor);
  }

  float readGrade(const DataReader& p) const {
    return p.number("grade", 0.f, -TrackLayout::kMaxGrade, TrackLayout::kMaxGrade);
  }

  // Lays one piece at the cursor. A switch lays its two routes by recursion, so the limits on
  // pieces and on length hold for nested pieces as well.
  void readPiece(const DataReader& p, TrackCursor& cursor) {
    if (!p.isObject()) p.fail("", "must be a piece: {\"straight\": metres}, {\"curve\": radius, ...} or {\"switch\": side, ...}");
    // Adds three booleans, so a piece with no kind gives 0 and one with two kinds gives 2; both
    // are refused.
    const int kinds = p.has("straight") + p.has("curve") + p.has("switch");
    if (kinds != 1)
      p.fail("", "must be exactly one of a straight, a curve or a switch (give \"straight\", \"curve\" or \"switch\")");
    // Counts nested pieces too: a switch with one straight on its through route and one curve on
    // its diverging route uses up three of the allowance.
    if (++pieces_ > LevelLoader::kMaxPieces)
      p.fail("", "is one piece too many: a level may have at most " + std::to_string(LevelLoader::kMaxPieces));
    TrackLayout& track = level_.track;
    if (p.has("straight")) {
      onlyKeys(p, {"straight", "grade"}, "a straight");
      track.addStraight(cursor, p.number("straight", 1.f, 20000.f), readGrade(p));
    } else if (p.has("curve")) {
      onlyKeys(p, {"curve", "angle", "turn", "grade"}, "a curve");
      const float radius = p.number("curve", LevelLoader::kMinRadius, 100000.f);
      const float angle = p.number("angle", 1.f, 180.f);
      track.addCurve(cursor, radius, angle, turnOf(p, "turn"), readGrade(p));
    } else {
      onlyKeys(p, {"switch", "through", "diverging", "line"}, "a switch");
      const RailTurn side = turnOf(p, "switch");
      // "line" picks which of the two routes the level's own line takes; left out, it is the
      // through route.
      const bool lineDiverging = p.choice("line", {"through", "diverging"}, "through") == "diverging";
      const DataReader through = p.array("through");
      const DataReader diverging = p.array("diverging");
      if (through.size() == 0) p.fail("through", "needs at least one piece");
      if (diverging.size() == 0) p.fail("diverging", "needs at least one piece");
      const DataReader* firstCurve = nullptr;
      // Kept in a local vector because firstCurve points into it and is still used after the loop.
      std::vector<DataReader> divItems = diverging.items();
      // Looks for the first curve directly in the diverging list. Straights may come before it,
      // but a curve inside a nested switch does not count.
      for (const DataReader& d : divItems)
        if (d.isObject() && d.has("curve")) {
          firstCurve = &d;
          break;
        }
      if (!firstCurve) p.fail("diverging", "must turn away from the through track: it needs a curve");
      // A curve without "turn" is let through here and is reported when readPiece reaches it.
      // Later curves in the route may turn either way; only the first has to leave towards the
      // switch's side.
      if (firstCurve->has("turn") && turnOf(*firstCurve, "turn") != side)
        firstCurve->fail("turn", std::string("must turn ") + (side == RailTurn::Left ? "left" : "right") +
                                     ", the side the switch leaves to");
      // These five calls must stay in this order, with the same cursor throughout: the layout
      // learns from beginDiverging and endSwitch which route the pieces laid in between belong to.
      // Either readPieces may open and close another switch of its own.
      track.beginSwitch(cursor, side, lineDiverging);
      readPieces(through, cursor);
      track.beginDiverging(cursor);
      readPieces(diverging, cursor);
      track.endSwitch(cursor);
    }
    // Tested after each piece and not once at the end, so that the message points at the piece
    // that crossed the limit.
    if (track.length() > LevelLoader::kMaxTrackLength)
      p.fail("", "takes the track to " + metres(track.length()) + "; a level may have at most " +
                     metres(LevelLoader::kMaxTrackLength) + " of it");
  }

  // The count is exact, and the viewpoints are stored in file order, so Pos1 is at index 0.
  void readViewpoints(const DataReader& list) {
    if (list.size() != 3) list.fail("", "needs exactly three viewpoints (Pos1, Pos2, Pos3), got " + std::to_string(list.size()));
    for (const DataReader& r : list.items()) {
      onlyKeys(r, {"position", "lookAt"}, "a viewpoint");
      Viewpoint v;
      v.position = r.vec3("position", LevelLoader::kMaxCoordinate);
      v.lookAt = r.vec3("lookAt", LevelLoader::kMaxCoordinate);
      // A view needs a direction, and two points that nearly coincide give none.
      if (glm::length(v.lookAt - v.position) < 0.1f) r.fail("lookAt", "must differ from the position");
      level_.viewpoints.push_back(v);
    }
  }

  // Each field falls back to the value already in EnvironmentInfo, so a file may set just the ones
  // it wants to change. The lowest sun elevation is 2 degrees, which keeps the sun above the
  // horizon.
  void readEnvironment(const DataReader& r) {
    onlyKeys(r, {"skyTop", "skyHorizon", "fogColor", "fogDensity", "ambient", "sunColor", "sunIntensity", "sunElevation",
                 "sunAzimuth"},
             "the environment");
    EnvironmentInfo& e = level_.environment;
    e.skyTop = r.color("skyTop", e.skyTop);
    e.skyHorizon = r.color("skyHorizon", e.skyHorizon);
    e.fogColor = r.color("fogColor", e.fogColor);
    e.fogDensity = r.number("fogDensity", e.fogDensity, 0.f, 0.1f);
    e.ambient = r.color("ambient", e.ambient);
    e.sunColor = r.color("sunColor", e.sunColor);
    e.sunIntensity = r.number("sunIntensity", e.sunIntensity, 0.f, 4.f);
    e.sunElevation = r.number("sunElevation", e.sunElevation, 2.f, 90.f);
    e.sunAzimuth = r.number("sunAzimuth", e.sunAzimuth, -360.f, 360.f);
  }

  void readScenery(const DataReader& r) {
    onlyKeys(r, {"theme", "seed", "trees", "houses", "fields", "hills", "poles", "placed"}, "the scenery");
    SceneryInfo& s = level_.scenery;
    s.theme = r.choice("theme", {"countryside", "hills", "autumn", "spring", "winter", "coast", "mountains", "city"}, s.theme);
    // The lower bound of 0 keeps the cast to unsigned from wrapping. A file that leaves the seed
    // out gets 1.
    s.seed = static_cast<unsigned>(r.integer("seed", 1, 0, 1 << 30));
    s.trees = r.number("trees", s.trees, 0.f, 3.f);
    s.houses = r.number("houses", s.houses, 0.f, 3.f);
    s.fields = r.number("fields", s.fields, 0.f, 1.f);
    s.hills = r.number("hills", s.hills, 0.f, 3.f);
    s.poles = r.boolean("poles", s.poles);
    // "placed" has to stay the last field read here, since a field added below this return would
    // be skipped in files without placed items.
    if (!r.has("placed")) return;
    for (const DataReader& p : boundedList(r, "placed", LevelLoader::kMaxPlacedItems).items()) {
      onlyKeys(p, {"type", "at", "offset", "position", "heading", "size"}, "a placed scenery item");
      SceneryItem item;
      item.type = p.choice("type", {"house", "barn", "tree", "pine", "field", "pond", "town", "windmill", "silo", "church"});
      // The two flags are equal when both keys are given or neither is, and both cases are
      // refused.
      if (p.has("at") == p.has("position")) p.fail("", "needs either \"at\" (with \"offset\") or \"position\"");
      if (p.has("at")) {
        item.at = along(p, "at");
        item.offset = p.number("offset", -2000.f, 2000.f);
        // The offset is signed, so its size is compared: -6 and 6 pass, 5.9 and -3 do not.
        if (std::abs(item.offset) < 6.f) p.fail("offset", "must keep at least 6 m clear of the track");
      } else {
        item.position = p.vec3("position", LevelLoader::kMaxCoordinate);
      }
      item.heading = p.number("heading", 0.f, -360.f, 360.f);
      if (p.has("size")) {
        const DataReader size = p["size"];
        const auto& j = size.json();
        auto within = [](const nlohmann::json& v) {
          return v.is_number() && v.get<double>() >= 1 && v.get<double>() <= LevelLoader::kMaxItemSize;
        };
        // The order of these tests matters: the elements are indexed only after the value is known
        // to be an array of two.
        if (!j.is_array() || j.size() != 2 || !within(j[0]) || !within(j[1]))
          p.fail("size", "must be [width, depth] in metres, each 1 to " + metres(LevelLoader::kMaxItemSize) + ", got " +
                             j.dump());
        item.size = {j[0].get<float>(), j[1].get<float>()};
      }
      s.placed.push_back(item);
    }
  }

  // Reads an optional list: fn checks one entry and returns the place to store. A missing key
  // leaves the list empty. Entries keep their file order, so index i in the vector is also entry i
  // in the file; the later checks that report through root[key][i] depend on this.
  template <class Place, class Fn>
  void readList(const DataReader& root, const char* key, std::vector<Place>& out, Fn&& fn) {
    if (!root.has(key)) return;
    for (const DataReader& r : boundedList(root, key).items()) out.push_back(fn(r));
  }

  // Stretches [from, to] of one kind may not overlap.
  template <class Place>
  void checkApart(const DataReader& root, const char* key, const std::vector<Place>& list) {
    // Comparing neighbours is enough because every stretch ends after it begins, which the callers
    // check first. The entries must therefore also be in order along the track. Touching is
    // allowed: 100 to 200 followed by 200 to 260 passes, while a second one from 199 fails.
    for (size_t i = 1; i < list.size(); ++i)
      if (list[i].from < list[i - 1].to)
        root[key][i].fail("from", "must come after the end of the one before (" + metres(list[i - 1].to) + ")");
  }

  // Lists that refer to others come after them: bridges are compared with the tunnels already
  // read, and the signals' links to other trains are checked in readTraffic, once those trains are
  // known.
  void readPlaces(const DataReader& root) {
    readList(root, "speedLimits", level_.speedLimits, [&](const DataReader& r) {
      onlyKeys(r, {"at", "limit"}, "a speed limit");
      return SpeedLimitPlace{along(r, "at"), r.integer("limit", 5, 300)};
    });
    readList(root, "hornZones", level_.hornZones, [&](const DataReader& r) {
      onlyKeys(r, {"at", "length"}, "a horn zone");
      return HornZonePlace{along(r, "at"), r.number("length", 60.f, 5.f, 1000.f)};
    });
    readList(root, "crossings", level_.crossings, [&](const DataReader& r) {
      onlyKeys(r, {"at", "road", "barriers", "cars"}, "a crossing");
      CrossingPlace c{along(r, "at"), r.number("road", 120.f, 10.f, 1000.f), r.boolean("barriers", true),
                      r.integer("cars", 0, 0, CrossingPlace::kMaxCars)};
      if (c.at < 20 || c.at > level_.track.length() - 20) r.fail("at", "must be at least 20 m from either end of the track");
      // More cars need a longer road to wait and drive on. With no cars, any length in range will
      // do.
      if (c.cars > 0 && c.roadLength < CrossingPlace::carRoad(c.cars))
        r.fail("road", "is too short for " + std::to_string(c.cars) + " cars: they need " + metres(CrossingPlace::carRoad(c.cars)) +
                           " of road either side");
      return c;
    });
    readList(root, "crowdCrossings", level_.crowdCrossings, [&](const DataReader& r) {
      onlyKeys(r, {"at", "people", "from"}, "a crowd crossing");
      CrowdCrossingPlace c{along(r, "at"), r.integer("people", 8, 1, CrowdCrossingPlace::kMaxPeople),
                           sideOf(r, "from", TrackSide::Left)};
      if (c.at < 20 || c.at > level_.track.length() - 20) r.fail("at", "must be at least 20 m from either end of the track");
      return c;
    });
    readList(root, "signals", level_.signals, [&](const DataReader& r) {
      onlyKeys(r, {"at", "side", "alert", "aspect", "clearedBy", "clearAt", "timed"}, "a signal");
      SignalPlace s;
      s.at = along(r, "at");
      s.side = sideOf(r, "side", TrackSide::Right);
      s.alert = r.number("alert", 150.f, 20.f, 2000.f);
      // The alert volume begins "alert" metres before the signal. With the default of 150, a
      // signal at 100 m is refused unless it gives an alert of 100 or less.
      if (s.at - s.alert < 0) r.fail("alert", "puts the alert volume before the start of the track");
      if (s.at + 10 > level_.track.length()) r.fail("at", "must stand at least 10 m before the end of the track");
      s.startsGreen = r.choice("aspect", {"green", "red"}, "green") == "green";
      // One key without the other is an error, and it is reported on the key that is absent.
      if (r.has("clearedBy") != r.has("clearAt"))
        r.fail(r.has("clearedBy") ? "clearAt" : "clearedBy", "goes with \"clearedBy\" and \"clearAt\" together");
      if (r.has("clearedBy")) {
        // The file numbers other trains from 1, the level from 0, so 1 is stored as 0. Whether
        // that train exists cannot be told yet; readTraffic checks it. A negative clearedBy means
        // that no train clears the signal.
        s.clearedBy = r.integer("clearedBy", 1, 1000) - 1;
        s.clearAt = along(r, "clearAt");
      }
      if (r.has("timed")) {
        s.timed = r.number("timed", 1.f, 600.f);
        // A semaphore stands at danger from afar and clears on its own time.
        s.startsGreen = false;
        // "aspect" is refused even when it says red, so a timed signal has just one way of being
        // written.
        for (const char* field : {"aspect", "clearedBy", "clearAt"})
          if (r.has(field)) r.fail(field, "does not go with \"timed\": a timed semaphore stands at danger and clears by itself");
      }
      return s;
    });
    readList(root, "stations", level_.stations, [&](const DataReader& r) {
      onlyKeys(r, {"name", "at", "length", "side", "approach", "stop"}, "a station");
      StationPlace s;
      s.name = r.string("name");
      s.length = r.number("length", 120.f, 30.f, 600.f);
      s.at = along(r, "at");
      s.side = sideOf(r, "side", TrackSide::Left);
      // "at" is the middle of the platform, so a 120 m platform can stand no nearer than 60 m to
      // either end of the track.
      if (s.at - s.length / 2 < 0 || s.at + s.length / 2 > level_.track.length())
        r.fail("at", "puts the platform (" + metres(s.length) + " long) past an end of the track");
      s.approach = r.number("approach", 80.f, 0.f, 2000.f);
      // By default the engine stops by the far end of the platform, the cars alongside it.
      s.stopLength = 40;
      // Like the platform, the stop is given by its middle. For a 120 m platform at 200 m this
      // gives 200 + 60 - 20 - 5 = 235, so the stop runs from 215 to 255 and ends 5 m short of the
      // platform's far end at 260.
      s.stopAt = s.at + s.length / 2 - s.stopLength / 2 - 5;
      if (r.has("stop")) {
        const DataReader stop = r.object("stop");
        onlyKeys(stop, {"at", "length"}, "a station stop");
        s.stopLength = stop.number("length", 40.f, 10.f, 600.f);
        // A stop that gives only a length keeps the middle worked out above for 40 m.
        s.stopAt = stop.number("at", s.stopAt, 0.f, level_.track.length());
        if (s.stopAt + s.stopLength / 2 > level_.track.length() || s.stopAt - s.stopLength / 2 < 0)
          stop.fail("at", "puts the stop volume past an end of the track (" + metres(level_.track.length()) + ")");
        // Only the middle of the stop has to lie beside the platform; its ends may reach past it.
        if (std::abs(s.stopAt - s.at) > s.length / 2)
          stop.fail("at", "must lie beside the platform (" + metres(s.at - s.length / 2) + " to " +
                              metres(s.at + s.length / 2) + ")");
      }
      return s;
    });
    // Station middles must strictly increase, so two stations at the same distance are refused
    // too.
    for (size_t i = 1; i < level_.stations.size(); ++i)
      if (level_.stations[i].at <= level_.stations[i - 1].at)
        root["stations"][i].fail("at", "must come after the station before it (" + metres(level_.stations[i - 1].at) + ")");
    // A pattern needs its single station and no more. In other levels the first platform must
    // begin at or before the train: with the train at 40 m, a 120 m platform may have its middle
    // at 100 m at the furthest. The test for an empty list comes first because front() needs an
    // element.
    if (level_.pattern) {
      if (level_.stations.size() != 1) root.fail("stations", "a pattern has exactly one station");
    } else if (level_.stations.empty() || level_.stations.front().at - level_.stations.front().length / 2 > level_.trainStart)
      root.fail("stations", "must begin with a station whose platform reaches the train's start point (" +
                                metres(level_.trainStart) + ")");
    readList(root, "staticCameras", level_.staticCameras, [&](const DataReader& r) {
      onlyKeys(r, {"at", "length", "mode", "offset"}, "a static camera");
      StaticCameraPlace c;
      c.at = along(r, "at");
      c.length = r.number("length", 80.f, 5.f, 2000.f);
      const std::string mode = r.choice("mode", {"DriverView", "BridgeView_1", "TrainFullView", "OnPlaceView"});
      // The result is dereferenced without a test, so each name in the choice above must also be
      // one that enumFromString knows. Add new modes in both places; the lesson kinds below follow
      // the same rule.
      c.mode = *enumFromString<e_CAMERA_MODE>(mode);
      c.offset = r.vec3("offset", c.offset, 1000.f);
      return c;
    });
    readList(root, "tunnels", level_.tunnels, [&](const DataReader& r) {
      onlyKeys(r, {"from", "to"}, "a tunnel");
      TunnelPlace t{along(r, "from"), along(r, "to")};
      // Besides setting a shortest tunnel, this makes sure that "from" lies before "to", which
      // checkApart and inTunnel count on.
      if (t.to < t.from + 30) r.fail("to", "must be at least 30 m past \"from\"");
      return t;
    });
    checkApart(root, "tunnels", level_.tunnels);
    readList(root, "bridges", level_.bridges, [&](const DataReader& r) {
      onlyKeys(r, {"from", "to", "depth", "water"}, "a bridge");
      BridgePlace b{along(r, "from"), along(r, "to"), r.number("depth", 12.f, 4.f, 80.f), r.boolean("water", true)};
      if (b.to < b.from + 20) r.fail("to", "must be at least 20 m past \"from\"");
      return b;
    });
    checkApart(root, "bridges", level_.bridges);
    // Two stretches overlap when each starts before the other ends. The comparison is strict, so a
    // bridge may begin exactly where a tunnel stops.
    for (size_t i = 0; i < level_.bridges.size(); ++i)
      for (const TunnelPlace& t : level_.tunnels)
        if (level_.bridges[i].from < t.to && t.from < level_.bridges[i].to)
          root["bridges"][i].fail("from", "overlaps a tunnel");
    readList(root, "weather", level_.weather, [&](const DataReader& r) {
      onlyKeys(r, {"at", "kind"}, "a weather change");
      return WeatherPlace{along(r, "at"), r.choice("kind", {"SnowEffectOn", "SnowEffectOff", "RainEffectOn", "RainEffectOff"})};
    });
    readSwitches(root);
    readTraffic(root);
    readList(root, "lessons", level_.lessons, [&](const DataReader& r) {
      onlyKeys(r, {"at", "kind"}, "a lesson");
      const std::string kind =
          r.choice("kind", {"SpeedTrigger", "ChangeDirectionLeft_Trigger", "ChangeDirectionRight_Trigger", "HornTrigger",
                            "StationStopTrigger", "AITrainSignalTrigger", "NoTrigger"});
      return LessonPlace{along(r, "at"), *enumFromString<e_INSTRUCTION_TRIGGER>(kind)};
    });
  }

  // The level's switch list: each entry names a switch of the track and
  // where its offer opens and closes; the list is thrown in its order, so
  // the entries come in the order the train meets them.
  void readSwitches(const DataReader& root) {
    // Holds every switch the track laid, including those off the line, and the file's switch
    // numbers count through this list from 1. The flags in listed catch a second offer for the
    // same switch.
    const auto& laid = level_.track.switches();
    std::vector<bool> listed(laid.size(), false);
    readList(root, "switches", level_.switches, [&](const DataReader& r) {
      onlyKeys(r, {"switch", "offer", "close", "fake"}, "a switch offer");
      SwitchOfferPlace o;
      // Must come before the number is read, because with no switches the allowed range would run
      // from 1 to 0.
      if (laid.empty()) r.fail("switch", "names a switch, but the track has none");
      o.track = r.integer("switch", 1, static_cast<int>(laid.size())) - 1;
      const SwitchLayout& sw = laid[static_cast<size_t>(o.track)];
      if (!sw.onMainLine) r.fail("switch", "lies off the line: only the line's own switches can be offered");
      if (listed[static_cast<size_t>(o.track)]) r.fail("switch", "is listed twice");
      listed[static_cast<size_t>(o.track)] = true;
      if (!r.has("offer") || !r.has("close"))
        r.fail(r.has("offer") ? "close" : "offer",
               "is missing: a switch offer needs both its volumes, \"offer\" where it opens and \"close\" where it closes");
      o.offer = along(r, "offer");
      o.close = along(r, "close");
      // The offer must open, close at least 10 m later, and be closed when the train reaches the
      // points. For points at 1500 m, an offer from 1200 to 1400 passes; one opening at 400 is too
      // early and one closing at 1510 too late.
      if (o.close < o.offer + 10) r.fail("close", "must be at least 10 m past \"offer\" (" + metres(o.offer) + ")");
      if (o.close > sw.at) r.fail("close", "must come before the points (" + metres(sw.at) + ")");
      if (o.offer < sw.at - 1000) r.fail("offer", "must be within 1000 m of the points (" + metres(sw.at) + ")");
      if (r.has("fake")) o.fake = r.choice("fake", {"left", "right"}) == "left" ? eDIRECTION_TO_CHANGE::Left : eDIRECTION_TO_CHANGE::Right;
      return o;
    });
    // An offer may open exactly where the one before it closes. Since each closes after it opens,
    // comparing neighbours keeps the whole list in order.
    for (size_t i = 1; i < level_.switches.size(); ++i)
      if (level_.switches[i].offer < level_.switches[i - 1].close)
        root["switches"][i].fail("offer", "must come after the switch before it closes (" + metres(level_.switches[i - 1].close) +
                                              "): the list is thrown in its order");
  }

  // Reads the side tracks, the other trains and the traffic starts, and settles the signals' links
  // to other trains on the way.
  void readTraffic(const DataReader& root) {
    readList(root, "sideTracks", level_.sideTracks, [&](const DataReader& r) {
      onlyKeys(r, {"from", "to", "side", "offset", "joins"}, "a side track");
      SideTrackPlace t;
      t.from = along(r, "from");
      t.to = along(r, "to");
      if (t.to < t.from + 40) r.fail("to", "must be at least 40 m past \"from\"");
      t.side = sideOf(r, "side", TrackSide::Left);
      t.offset = r.number("offset", 4.5f, 4.f, 30.f);
      const std::string joins = r.choice("joins", {"both", "behind", "ahead", "none"}, "both");
      t.joinBehind = joins == "both" || joins == "behind";
      t.joinAhead = joins == "both" || joins == "ahead";
      // Only an end that joins the line needs room for the join; an end without one may reach
      // right up to the end of the track.
      if ((t.joinBehind && t.from < SideTrackPlace::kJoinLength) ||
          (t.joinAhead && t.to + SideTrackPlace::kJoinLength > level_.track.length()))
        r.fail("joins", "needs " + metres(SideTrackPlace::kJoinLength) + " of line beyond the side track to join it");
      return t;
    });
    // The gap holds two join lengths, one for the turnout leaving the earlier side track and one
    // for the turnout into the next. It is asked for whatever "joins" says, and it keeps the
    // widened stretches in otherTrainPoint from overlapping.
    for (size_t i = 1; i < level_.sideTracks.size(); ++i)
      if (level_.sideTracks[i].from < level_.sideTracks[i - 1].to + 2 * SideTrackPlace::kJoinLength)
        root["sideTracks"][i].fail("from", "must leave room for the turnouts after the side track before it");
    readList(root, "otherTrains", level_.otherTrains, [&](const DataReader& r) {
      onlyKeys(r, {"start", "from", "to", "speed"}, "another train");
      // "from" may lie beyond "to", which is why the distance is taken without its sign and the
      // clearAt check sorts the two.
      OtherTrainPlace t{along(r, "start"), along(r, "from"), along(r, "to"), r.number("speed", 12.f, 1.f, 60.f)};
      if (std::abs(t.to - t.from) < 20) r.fail("to", "must be at least 20 m from \"from\"");
      return t;
    });
    for (size_t i = 0; i < level_.signals.size(); ++i) {
      const SignalPlace& s = level_.signals[i];
      if (s.clearedBy < 0) continue;
      // The 1 is added back so that the message shows the number as the file wrote it.
      if (static_cast<size_t>(s.clearedBy) >= level_.otherTrains.size())
        root["signals"][i].fail("clearedBy", "names other train " + std::to_string(s.clearedBy + 1) + ", but the level has " +
                                                 std::to_string(level_.otherTrains.size()));
      const OtherTrainPlace& t = level_.otherTrains[static_cast<size_t>(s.clearedBy)];
      if (s.clearAt < std::min(t.from, t.to) || s.clearAt > std::max(t.from, t.to))
        root["signals"][i].fail("clearAt", "must lie on that train's way (" + metres(t.from) + " to " + metres(t.to) + ")");
    }
    readList(root, "traffic", level_.traffic, [&](const DataReader& r) {
      onlyKeys(r, {"at", "kind"}, "a traffic start");
      return TrafficPlace{along(r, "at"), r.choice("kind", {"cars", "people"})};
    });
  }

  LevelDefinition& level_;
  // Runs over the whole track, nested routes included, and is never reset, as a Reader reads one
  // level.
  int pieces_ = 0;
};

// Works for any place with "from" and "to", and counts both ends as inside. An empty list covers
// nothing.
template <class Place>
bool covers(const std::vector<Place>& list, float at) {
  for (const Place& p : list)
    if (at >= p.from && at <= p.to) return true;
  return false;
}

}  // namespace

// An FNV-1a hash of the file name without its folder, so a level keeps its seed wherever the
// assets are installed but gets another when renamed. The cast to unsigned char makes bytes above
// 127 hash alike whether or not char is signed, and the multiplication is meant to wrap at 32
// bits.
uint32_t LevelDefinition::nameSeed() const {
  uint32_t seed = 2166136261u;
  for (char c : std::filesystem::path(file).filename().string()) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
  return seed;
}

bool LevelDefinition::inTunnel(float at) const { return covers(tunnels, at); }
bool LevelDefinition::onBridge(float at) const { return covers(bridges, at); }

// Gives the sideways distance from the line at a point along it, negative on the left and positive
// on the right. It is the full offset between from and to, is eased over kJoinLength at each
// joined end, and is 0 elsewhere. An end without a join goes straight from full to 0.
float SideTrackPlace::offsetAt(float at) const {
  const float full = side == TrackSide::Left ? -offset : offset;
  // The curve runs from 0 to 1 with no slope at either end, so a join meets both tracks without a
  // kink. Halfway through, 0.25 * 2 gives 0.5, so a 4.5 m offset stands at 2.25 m.
  auto eased = [](float t) { return t * t * (3 - 2 * t); };
  if (at >= from && at <= to) return full;
  if (joinBehind && at < from && at > from - kJoinLength) return full * eased((at - (from - kJoinLength)) / kJoinLength);
  // The mirror of the join behind: the fraction is 1 at "to" and falls to 0 one join length
  // further on.
  if (joinAhead && at > to && at < to + kJoinLength) return full * eased((to + kJoinLength - at) / kJoinLength);
  return 0;
}

// Takes the line's own point at the same distance and shifts it sideways, so the side track
// follows the line's curves and heights.
rh::RailPoint LevelDefinition::sideTrackPoint(const SideTrackPlace& side, float at) const {
  auto place = [&](float a) {
    const rh::RailPoint p = track.pointAt(a);
    // The tangent is flattened so that the shift stays level on a grade. The fallback avoids
    // normalising a vector of almost no length.
    rh::Vec3 flat{p.tangent.x, 0, p.tangent.z};
    flat = glm::length(flat) > 1e-4f ? glm::normalize(flat) : rh::kForward;
    return p.position + glm::cross(rh::kUp, flat) * side.offsetAt(a);
  };
  rh::RailPoint out = track.pointAt(at);
  out.position = place(at);
  // The direction is measured between two shifted points a metre apart, since in a join the side
  // track swings away from the line and the line's tangent would be wrong there. If the two points
  // coincide, the line's tangent is kept.
  const rh::Vec3 along = place(at + 0.5f) - place(at - 0.5f);
  if (glm::length(along) > 1e-4f) out.tangent = glm::normalize(along);
  return out;
}

// Another train runs on a side track wherever one exists, its joins included, and on the line
// everywhere else. Where two widened stretches just touch, the first is taken, and both have an
// offset of 0 there.
rh::RailPoint LevelDefinition::otherTrainPoint(float at) const {
  for (const SideTrackPlace& s : sideTracks) {
    const float from = s.joinBehind ? s.from - SideTrackPlace::kJoinLength : s.from;
    const float to = s.joinAhead ? s.to + SideTrackPlace::kJoinLength : s.to;
    if (at >= from && at <= to) return sideTrackPoint(s, at);
  }
  return track.pointAt(at);
}

// Returns null with error set when the text does not parse or breaks a rule, so a half-read level
// never gets out. Callers should test the pointer, as a success does not clear error here. Only
// DataError is caught; other exceptions pass through.
LevelDefinitionPtr LevelLoader::parse(const std::string& name, const std::string& text, std::string& error) {
  auto file = rh::DataFile::parse(name, text, error);
  if (!file) return nullptr;
  auto level = std::make_shared<LevelDefinition>();
  level->file = name;
  try {
    Reader(*level).read(DataReader(*file));
  } catch (const DataError& e) {
    error = e.what();
    return nullptr;
  }
  return level;
}

LevelDefinitionPtr LevelLoader::load(const std::string& path, std::string& error) {
  // Opened in binary so that the text reaches the parser byte for byte, with no line-end
  // translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be opened";
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The path also serves as the level's name, so it ends up in the level's file field, from which
  // nameSeed takes the file name.
  return parse(path, text.str(), error);
}

std::string LevelLoader::levelFolder() { return assetFolder() + "/levels"; }

std::string LevelLoader::pathOf(const std::string& sceneName) { return levelFolder() + "/" + sceneName + ".json"; }

// Returns names without folder or extension, in the form pathOf expects for the standard level
// folder. A folder that cannot be opened gives an empty list, because the error code keeps the
// iterator from throwing at the start.
std::vector<std::string> LevelLoader::levelNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  // Directory order is unspecified, so the names are sorted. They compare as text, which puts
  // Level10 before Level2.
  std::sort(names.begin(), names.end());
  return names;
}

std::string LevelLoader::racePath(int route) { return assetFolder() + "/races/Race" + std::to_string(route) + ".json"; }

// Reads the title alone without checking the rest, so a file that would fail to load can still
// give one. A file that is missing or malformed, or whose title is absent or not a string, gives
// an empty string.
std::string LevelLoader::titleOf(const std::string& path) {
  std::ifstream in(path);
  // With exceptions turned off, a failed parse yields a discarded value, which the is_object test
  // below then rejects.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (!doc.is_object()) return {};
  const auto title = doc.find("title");
  return title != doc.end() && title->is_string() ? title->get<std::string>() : std::string();
}

std::vector<std::string> LevelLoader::patternPaths() {
  // Numbered from 1 without a gap: the endless track's order is the files' order.
  std::vector<std::string> paths;
  // Stops at the first number without a file: with patterns 1, 2 and 4 present, only the first two
  // are returned. A failed lookup counts as no file, since the error code overload does not throw.
  for (int n = 1;; ++n) {
    const std::string path = assetFolder() + "/patterns/Pattern" + std::to_string(n) + ".json";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) break;
    paths.push_back(path);
  }
  return paths;
}
