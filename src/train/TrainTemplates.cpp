/*
 * Assembles each catalogue train from code: a root carrying the movement script, rail guide and
 * wheel script, then an engine and its cars hung under it as bodies. One helper makes a vehicle's
 * body and another its axles, and both register what they make with the root's scripts as they go,
 * so the root components must exist before the first vehicle. Mesh shapes, window runs and camera
 * anchors follow from the style and a few shared sizes. The crash burst is handed out last, when
 * every vehicle is in place.
 */
#include "train/TrainTemplates.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/level/LevelMaterials.h"
#include "content/train/TrainMeshes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RailGuide.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/CrashBurst.h"
#include "train/TrainCollisionHandler.h"
#include "train/TrainMovementScript.h"
#include "train/TrainWheels.h"
#include "train/TrainWheelsScript.h"

using rh::Color;
using rh::GameObject;
using rh::MeshData;
using rh::Vec3;
using trainmesh::Station;

namespace {

// Shared by the body mesh and the box collider: a vehicle is 2.9 wide and its body runs from y =
// 1.1 up to 4.1.
constexpr float kHalfWidth = 1.45f;
constexpr float kFloor = 1.1f;
constexpr float kHeight = 3.0f;
// What slows a train with the power off: the wheels' rolling and their
// bearings, 0.6% of the weight (a coasting train loses about 2 km/h in 10 s
// and comes to rest within a few kilometres), and on a curve the
// flanges' scrubbing, 0.65 / radius more (0.2% on a 300 m curve). Far under
// any drive force, so the top speeds stand.
constexpr float kRollingResistance = 0.006f;
constexpr float kCurveResistance = 0.65f;
const Color kGlass{0.13f, 0.17f, 0.22f, 1};

// Takes the mesh by value, so a caller that moves its mesh in avoids a copy, while part() passes a
// const reference and makes one.
std::shared_ptr<const MeshData> share(MeshData m) { return std::make_shared<const MeshData>(std::move(m)); }

GameObject& part(rh::World& w, const std::string& name, rh::Transform& parent, const MeshData& mesh,
                 const rh::MaterialPtr& material, Vec3 at = {0, 0, 0}) {
  GameObject& o = w.createObject(name, &parent);
  o.transform().setLocalPosition(at);
  o.addComponent<rh::MeshRenderer>(share(mesh), material);
  return o;
}

// Both points are in the parent's space, and only the direction between them counts. They must
// differ, since a zero vector can't be normalized.
GameObject& anchor(rh::World& w, const std::string& name, rh::Transform& parent, Vec3 at, Vec3 lookAt) {
  GameObject& o = w.createObject(name, &parent);
  o.transform().setLocalPosition(at);
  const Vec3 dir = lookAt - at;
  o.transform().setLocalRotation(rh::lookRotation(glm::normalize(dir)));
  return o;
}

// The body of one vehicle by style: its stations from the back (-z) to the front.
std::vector<Station> stationsFor(const std::string& style, float half, bool engine, bool reversedCab) {
  std::vector<Station> s;
  // Anything but a driving vehicle is a plain box section from end to end, and leaves before
  // reversedCab is looked at.
  if (!engine) return {{-half, 1, 1}, {half, 1, 1}};
  if (style == "highspeed") {
    // A long, low nose.
    s = {{-half, 1, 1}, {half - 8.f, 1, 1}, {half - 5.f, 0.97f, 0.9f, 0.05f}, {half - 3.f, 0.86f, 0.72f, 0.12f},
         {half - 1.5f, 0.66f, 0.5f, 0.2f}, {half - 0.5f, 0.42f, 0.3f, 0.28f}, {half, 0.2f, 0.14f, 0.34f}};
  } else if (style == "emu") {
    s = {{-half, 1, 1}, {half - 1.4f, 1, 1}, {half - 0.6f, 0.98f, 0.9f}, {half, 0.92f, 0.78f}};
  } else if (style == "intercity") {
    s = {{-half, 1, 1}, {half - 2.2f, 1, 1}, {half - 1.1f, 0.97f, 0.9f}, {half, 0.9f, 0.62f}};
  } else {  // diesel: a flat-fronted cab
    s = {{-half, 1, 1}, {half - 0.3f, 1, 1}, {half, 0.96f, 0.95f}};
  }
  // Negating z turns the cab to the back but also turns the order round, so the list is reversed
  // to run from back to front again. For an emu car with half = 9, z values -9, 7.6, 8.4, 9 become
  // 9, -7.6, -8.4, -9 and then -9, -8.4, -7.6, 9.
  if (reversedCab) {
    for (auto& st : s) st.z = -st.z;
    std::reverse(s.begin(), s.end());
  }
  return s;
}

// Working record for the build alone. The null defaults matter: a firstCar whose object is still
// null means the train has no cars.
struct Vehicle {
  GameObject* object = nullptr;
  rh::Rigidbody* body = nullptr;
  std::vector<rh::Rigidbody*> axles;
};

}  // namespace

float TrainTemplates::engineLength(const std::string& style) {
  return style == "highspeed" ? 24.f : style == "steam" ? 14.f : kCarLength;
}

float TrainTemplates::trainLength(const TrainLook& look) {
  return engineLength(look.style) + static_cast<float>(look.cars) * (kCarLength + kGap);
}

std::vector<GameObject*> TrainTemplates::build(rh::World& world, rh::Transform* parent,
                                               const std::vector<TrainInfo>& trains, const LevelMaterials& materials) {
  std::vector<GameObject*> out;
  for (const TrainInfo& t : trains) out.push_back(&build(world, parent, t, materials));
  return out;
}

GameObject& TrainTemplates::build(rh::World& w, rh::Transform* parent, const TrainInfo& info, const LevelMaterials& mat) {
  const TrainLook& look = info.look;
  const TrainHandling& h = info.handling;
  const bool steam = look.style == "steam";
  const bool highspeed = look.style == "highspeed";
  // The local hides the static method of the same name, even in its own initializer, so the call
  // has to be qualified.
  const float engineLength = TrainTemplates::engineLength(look.style);
  const float r = h.wheelRadius;

  GameObject& root = w.createObject(info.name, parent);
  // A template never runs: inactive before anything is added to it.
  root.setActive(false);
  auto& motion = root.addComponent<TrainMovementScript>();
  auto& guide = root.addComponent<rh::RailGuide>();
  guide.setResistance(kRollingResistance, kCurveResistance);
  auto& wheels = root.addComponent<TrainWheels>();
  motion._iConstantForMoveVelocity = h.K;
  motion._fMaxSpeedOfTrain = h.topSpeed;
  // The same cap goes to every wheel body below, so the script and the physics work with one
  // figure.
  motion.maxAngularVelocity = h.wheelCap;
  motion._fDoorOpenXVal = h.doorOut;
  motion._fDoorOpenZVal = h.doorSlide;
  motion.doorOpenTimer = h.doorTime;

  // Runs on through the whole train, so wheel names are unique and the number is also the wheel's
  // index in both wheel lists: the engine takes 0 to 3, the first car 4 to 7.
  int axleCount = 0;
  // Places two bogies evenly about the vehicle's centre, with two axles each. A car with 12.4
  // between bogies and 2.5 between axles gets them at z = 7.45, 4.95, -4.95 and -7.45.
  auto addAxles = [&](Vehicle& v, float bogieDistance, float axleSpacing, bool driven) {
    for (float bz : {bogieDistance / 2, -bogieDistance / 2}) {
      part(w, "Bogie", v.object->transform(), trainmesh::bogie(r, axleSpacing), mat.painted, {0, 0, bz});
      for (float az : {axleSpacing / 2, -axleSpacing / 2}) {
        const std::string n = std::to_string(axleCount++);
        GameObject& collider = w.createObject("WheelCollider" + n, &v.object->transform());
        // Raised by its own radius, so the wheel's lowest point lies at the vehicle's y = 0.
        collider.transform().setLocalPosition({0, r, bz + az});
        collider.addComponent<rh::SphereCollider>().setRadius(r);
        auto& body = collider.addComponent<rh::Rigidbody>();
        body.setMass(h.axleMass);
        body.setMaxAngularVelocity(h.wheelCap);
        auto& drag = collider.addComponent<TrainWheelsScript>();
        drag._transform = &collider;
        guide.addWheel(body, r);
        GameObject& model = part(w, "Wheel" + n, v.object->transform(), trainmesh::wheelSet(r), mat.painted, {0, r, bz + az});
        // The physics wheel and its model must be added as a pair, because TrainWheels matches the
        // two lists by index.
        wheels._WheelColliders.emplace_back(&collider);
        wheels._Wheels.emplace_back(&model);
        v.axles.push_back(&body);
        // Undriven axles stay out of this list but still join the one below, which gathers the
        // vehicle bodies and all the wheel bodies.
        if (driven) motion._WheelRigidBodys.emplace_back(&body);
        motion._rigidBodiesToRemoveConsrtrain.emplace_back(&body);
      }
    }
  };
  // Makes the parts common to engine and cars. The z given is the vehicle's centre, measured from
  // the root, where the engine sits at 0.
  auto vehicle = [&](const std::string& name, float z, float length, float mass) {
    Vehicle v;
    v.object = &w.createObject(name, &root.transform());
    v.object->transform().setLocalPosition({0, 0, z});
    auto& box = v.object->addComponent<rh::BoxCollider>();
    box.setSize({kHalfWidth * 2, kHeight, length});
    box.setCentre({0, kFloor + kHeight / 2, 0});
    v.body = &v.object->addComponent<rh::Rigidbody>();
    v.body->setMass(mass);
    // The guide's distance scales with length: 12.4 for a car of 18, about 16.5 for an engine of
    // 24. The engine's bogies below use the same formula, so change the two together.
    guide.addCar(*v.body, kBogieDistance * length / kCarLength);
    motion._rigidBodiesToRemoveConsrtrain.emplace_back(v.body);
    // Every vehicle watches for obstacles; only the engine's reads the track's volumes.
    v.object->addComponent<TrainCollisionHandler>();
    return v;
  };

  // ---- the engine ----------------------------------------------------------------
  Vehicle engine = vehicle("Engine", 0, engineLength, h.engineMass);
  rh::Transform& et = engine.object->transform();
  engine.object->setTag("TrainDriver");
  // vehicle() has already added the handler, which is why the result is dereferenced without a
  // check.
  auto& dispatcher = *engine.object->getComponent<TrainCollisionHandler>();
  dispatcher.IsEngine = true;
  motion._EngineRigidBody = engine.body;
  motion._scrEngineColliderScript = &dispatcher;
  const float front = engineLength / 2;
  trainmesh::Livery roofed = look.livery;
  roofed.push_back({10.f, look.roof});
  if (steam) {
    // Reads the first livery entry, so a steam train's livery must not be empty.
    engine.object->addComponent<rh::MeshRenderer>(share(trainmesh::steamEngine(engineLength, look.livery.front().colour, look.trim)),
                                                  mat.painted);
  } else {
    MeshData body = trainmesh::body(kHalfWidth, kFloor, kHeight, stationsFor(look.style, front, true, false), roofed);
    const float cab = highspeed ? 6.f : 3.2f;
    // The windows stop short of the nose to leave room for the cab: a highspeed engine (front =
    // 12) has them from -11 to 6, an engine of 18 from -8 to 5.8.
    body.append(trainmesh::windows(kHalfWidth, kFloor + 1.05f, kFloor + 1.95f, -front + 1.f, front - cab, highspeed ? 8 : 5, kGlass));
    // The diesel's screen stands 0.02 ahead of its flat front so that the body doesn't cover it;
    // the other styles set theirs back along the nose, at 8.4 for highspeed and 8.3 for an engine
    // of 18.
    const float screenZ = highspeed ? front - 3.6f : look.style == "diesel" ? front + 0.02f : front - 0.7f;
    const float slope = highspeed ? 55.f : look.style == "diesel" ? 0.f : look.style == "intercity" ? 28.f : 14.f;
    const float screenTop = highspeed ? kFloor + 2.05f : kFloor + 2.3f;
    body.append(trainmesh::windscreen(highspeed ? 0.95f : kHalfWidth * 0.86f, kFloor + 1.3f, screenTop, screenZ, slope, kGlass));
    engine.object->addComponent<rh::MeshRenderer>(share(std::move(body)), mat.painted);
    if (look.style == "emu" || look.style == "highspeed")
      part(w, "Pantograph", et, trainmesh::pantograph(), mat.painted, {0, kFloor + kHeight, -front * 0.4f});
  }
  const float bogieDistance = kBogieDistance * engineLength / kCarLength;
  // Steam axles have fixed places and no bogie models, so this loop repeats the wheel set-up of
  // addAxles; a change to how wheels are registered belongs in both.
  if (steam) {
    // Three big driving axles and a leading pair, all driven through the rods.
    for (float z : {-2.6f, -0.6f, 1.4f, 4.6f}) {
      const std::string n = std::to_string(axleCount++);
      GameObject& collider = w.createObject("WheelCollider" + n, &et);
      collider.transform().setLocalPosition({0, r, z});
      collider.addComponent<rh::SphereCollider>().setRadius(r);
      auto& body = collider.addComponent<rh::Rigidbody>();
      body.setMass(h.axleMass);
      body.setMaxAngularVelocity(h.wheelCap);
      collider.addComponent<TrainWheelsScript>()._transform = &collider;
      guide.addWheel(body, r);
      GameObject& model = part(w, "Wheel" + n, et, trainmesh::wheelSet(r), mat.painted, {0, r, z});
      wheels._WheelColliders.emplace_back(&collider);
      wheels._Wheels.emplace_back(&model);
      motion._WheelRigidBodys.emplace_back(&body);
      motion._rigidBodiesToRemoveConsrtrain.emplace_back(&body);
    }
  } else {
    addAxles(engine, bogieDistance, 2.5f, true);
  }
  // Lamps: two headlamps glow always; the light they throw is what the lights button switches.
  for (float x : {-0.85f, 0.85f})
    part(w, "Headlamp", et, trainmesh::headlamp(), mat.glow, {x, highspeed ? kFloor + 0.55f : kFloor + 0.75f, front + 0.03f});
  for (float x : {-1.0f, 1.0f}) part(w, "TailLamp", et, trainmesh::tailLamp(), mat.redGlow, {x, kFloor + 0.6f, -front - 0.03f});
  GameObject& beam = w.createObject("HeadLight", &et);
  beam.transform().setLocalPosition({0, kFloor + 1.f, front + 0.5f});
  // Tips the lamp's z axis down by 8 degrees; from a height of 2.1 that line meets y = 0 about 15
  // ahead of the lamp.
  beam.transform().setLocalRotation(rh::quatFromEuler({8, 0, 0}));
  auto& spot = beam.addComponent<rh::Light>();
  spot.type = rh::LightType::Spot;
  spot.color = {1.f, 0.95f, 0.82f, 1};
  spot.intensity = 2.5f;
  spot.range = 70;
  spot.spotAngle = 55;
  spot.setEnabled(false);  // off until switched on, as the train's start leaves it
  motion._TrainLights.emplace_back(&spot);
  GameObject& cabLamp = w.createObject("CabLight", &et);
  cabLamp.transform().setLocalPosition({0, kFloor + 2.4f, front - 1.5f});
  auto& cabLight = cabLamp.addComponent<rh::Light>();
  cabLight.type = rh::LightType::Point;
  cabLight.color = {1.f, 0.9f, 0.7f, 1};
  cabLight.intensity = 0.8f;
  cabLight.range = 4;
  cabLight.setEnabled(false);
  motion._TrainLights.emplace_back(&cabLight);

  // The cab inside, and the views from and around the train.
  const float cabFront = steam ? -front + 3.5f : highspeed ? front - 3.4f : front - 0.5f;
  part(w, "Cockpit", et, trainmesh::cockpit(kHalfWidth * 0.92f, kFloor, cabFront, look.trim), mat.painted);
  // The eye stays 1.7 behind the cab's front. On a steam engine the cab is at the rear, so the eye
  // is at z = -5.2; highspeed gives 6.9 and the other styles 6.8.
  const Vec3 eye{steam ? 0.9f : -0.35f, kFloor + 1.85f, cabFront - 1.7f};
  anchor(w, "TrainFrontView", et, eye, eye + Vec3(0, -0.6f, 10));
  anchor(w, "DriverView", et, eye + Vec3(0, 0, 0.4f), eye + Vec3(0, -0.5f, 10.4f));
  // The chase view follows a point a little ahead of the nose, so it looks
  // over the engine down the line rather than at its roof.
  anchor(w, "FreeHandDriverView", et, {0, 1.8f, front + 7.f}, {0, 1.8f, front + 17.f});
  anchor(w, "BridgeView_1", et, {16, 4, front + 20}, {0, 2, -10});

  // ---- the compartments --------------------------------------------------------------
  float z = -front - kGap - kCarLength / 2;
  // Stays empty when look.cars is 0, and the door view then falls back to the engine.
  Vehicle firstCar;
  int doorPoint = 0;
  // Each step back is one car and one gap: behind an engine of 18 the car centres lie at -19.2,
  // -38.4 and so on.
  for (int c = 1; c <= look.cars; ++c, z -= kCarLength + kGap) {
    Vehicle car = vehicle("Compartment" + std::to_string(c), z, kCarLength, h.carMass);
    if (c == 1) firstCar = car;
    rh::Transform& ct = car.object->transform();
    const float half = kCarLength / 2;
    // The last car of a multiple unit is a driving car too: its cab faces back.
    const bool cabCar = (look.style == "emu" || highspeed) && c == look.cars;
    MeshData body = trainmesh::body(kHalfWidth, kFloor, kHeight, stationsFor(look.style, half, cabCar, true), roofed);
    // Gives 4.95. The window runs keep 0.9 clear on both sides of each door centre, ending up at
    // -8.2 to -5.85, -4.05 to 4.05 and 5.85 to 8.2; a pair of leaves takes 0.66 each side of that
    // centre.
    const float doorZ = half * 0.55f;
    // Windows in three runs between and beyond the two door positions.
    body.append(trainmesh::windows(kHalfWidth, kFloor + 1.05f, kFloor + 1.95f, -half + 0.8f, -doorZ - 0.9f, 2, kGlass));
    body.append(trainmesh::windows(kHalfWidth, kFloor + 1.05f, kFloor + 1.95f, -doorZ + 0.9f, doorZ - 0.9f, 4, kGlass));
    body.append(trainmesh::windows(kHalfWidth, kFloor + 1.05f, kFloor + 1.95f, doorZ + 0.9f, half - 0.8f, 2, kGlass));
    car.object->addComponent<rh::MeshRenderer>(share(std::move(body)), mat.painted);
    // Sits at the middle of the gap ahead of this car, z = 9.6, so the last car has none behind
    // it.
    part(w, "Coupler", ct, trainmesh::coupler(), mat.painted, {0, kFloor, half + kGap / 2});
    if (cabCar)
      for (float x : {-0.85f, 0.85f}) part(w, "TailLamp", ct, trainmesh::tailLamp(), mat.redGlow, {x, kFloor + 0.7f, -half - 0.03f});
    addAxles(car, kBogieDistance, 2.5f, false);
    const float leafWidth = 0.66f, leafHeight = 2.05f;
    const MeshData leaf = trainmesh::doorLeaf(leafHeight, leafWidth, look.doors, kGlass);
    for (float dz : {doorZ, -doorZ}) {
      Doors d;
      const float y = kFloor + 0.1f + leafHeight / 2;
      // Just outside the body side at 1.45, so the leaves lie over the painted wall.
      const float x = kHalfWidth + 0.04f;
      // The F and B leaves are centred 0.33 ahead of and behind the door centre, so that in this
      // closed position their edges meet.
      d._DoorLF = &part(w, "DoorLF", ct, leaf, mat.painted, {-x, y, dz + leafWidth / 2});
      d._DoorLB = &part(w, "DoorLB", ct, leaf, mat.painted, {-x, y, dz - leafWidth / 2});
      d._DoorRF = &part(w, "DoorRF", ct, leaf, mat.painted, {x, y, dz + leafWidth / 2});
      d._DoorRB = &part(w, "DoorRB", ct, leaf, mat.painted, {x, y, dz - leafWidth / 2});
      motion._CompartmentDoors.push_back(d);
      // Counts doorways across all cars, front one first: car 1 has 1 and 2, car 2 has 3 and 4.
      // Points numbered n belong to entry n - 1 of _CompartmentDoors, on either side.
      ++doorPoint;
      GameObject& left = w.createObject("LeftDoorPoint" + std::to_string(doorPoint), &ct);
      left.transform().setLocalPosition({-kHalfWidth - 1.2f, kFloor - 0.15f, dz});
      GameObject& right = w.createObject("RightDoorPoint" + std::to_string(doorPoint), &ct);
      right.transform().setLocalPosition({kHalfWidth + 1.2f, kFloor - 0.15f, dz});
      motion._LeftSideDoorPoints.emplace_back(&left);
      motion._RightSideDoorPoints.emplace_back(&right);
    }
  }
  // The door view looks at the first car's doors from the platform side;
  // the full view takes in the whole train from the side.
  rh::Transform& doorsAt = firstCar.object ? firstCar.object->transform() : et;
  // 0.275 of the length is the same 4.95 as doorZ in the loop above, so moving the doors means
  // changing both.
  anchor(w, "FreeDoorView", doorsAt, {0, 2.2f, kCarLength * 0.275f}, {0, 2.2f, kCarLength});
  const float length = trainLength(look);
  // Aims at the middle of the train and stands off by three quarters of its length. An emu with
  // four cars is 94.8 long, so the view looks at z = -38.4 from x = -71.1.
  anchor(w, "TrainFullView", et, {-length * 0.75f, 9, front - length * 0.5f}, {0, 2, front - length * 0.5f});

  // What every vehicle's handler throws up where it hits something.
  GameObject& burst = CrashBurst::buildTemplate(w, &root.transform());
  for (TrainCollisionHandler* c : root.getComponentsInChildren<TrainCollisionHandler>(true)) c->_Particle = &burst;

  return root;
}
