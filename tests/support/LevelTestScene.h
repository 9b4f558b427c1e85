/*
 * Builds a whole playable level in code and lets a test drive it frame by frame. The constructor
 * resets the global state, installs the chosen systems, registers build() as the scene's recipe
 * and loads it; build() lays out the interface, the optional track, the camera and the train
 * template, and ends with the manager that refers to them. The fixture itself keeps just the world
 * and the options, so its accessors fetch the level's objects afresh at each call, through
 * singletons or by name, and hold no pointers across a reload.
 */
#pragma once
// A small level for the game-play tests: the director with every interface
// object it looks up by name, the door, pause and driving buttons, the follow
// camera, and a two-wheel train made from a template by the TrainManager, as
// a level scene "TestLevel" that can be loaded again (retry).
//
// Without a physics system the bodies keep whatever velocity a test gives
// them, and torques pile up in the bodies (accumulatedTorque), so the rules
// can be checked frame by frame. Options add a real physics world and a
// straight track under the train.
#include <functional>
#include <memory>
#include <string>

#include "audio/GameSounds.h"
#include "audio/SoundController.h"
#include "cameras/CameraSmoothFollowWithRotation.h"
#include "core/GlobalVariables.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/FrameTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RailGuide.h"
#include "platform/physics/RailTrack.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Light.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "play/CatchTrainHandler.h"
#include "play/LocomotiveSoundFlags.h"
#include "play/GamePlayManager.h"
#include "play/GameTimerHandler.h"
#include "play/LevelData.h"
#include "play/LevelEnabler.h"
#include "play/LevelManager.h"
#include "presentation/ButtonAnims.h"
#include "presentation/ElementMover.h"
#include "presentation/ResultStars.h"
#include "train/HornCheckScript.h"
#include "train/TrainBreakScript.h"
#include "train/TrainCollisionHandler.h"
#include "train/TrainManager.h"
#include "train/TrainMovementScript.h"
#include "train/TrainWheelsScript.h"

namespace testing_support {

// Plain fields with defaults, so a test names just what it changes, as TrackScene does with
// physics. The fixture keeps a copy and reads it again at every scene load, so a retried level
// comes up with the same settings.
struct LevelOptions {
  bool automaticStart = true;  // a CatchTrainHandler that boards and starts driving
  bool physics = false;        // a physics world and a straight track under the train
  bool sounds = false;         // a sound controller on the silent device
  int K = 1000;                // the train's torque scale
  float topSpeed = 120;
  float wheelMass = 250;
  float engineMass = 2000;
  // The last stop is the terminus, so a value of 3 makes buildStations() create two middle
  // stations and the default of 1 creates none.
  int stops = 1;               // the level's station stops, the last included
  int levelSeconds = 240;
  bool passengers = false;     // a LevelManager: passengers at the first and each middle station, two getting off
};

// The global state a level leaves behind, put back to a fresh run's.
inline void resetGlobals() {
  // All of these are statics that outlive any World; without the reset a test would begin with
  // whatever the test before it in the same process left behind.
  GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
  GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView;
  GlobalVariables::mInsState = e_INSTRUCTION_STATE::NoInstruction;
  GlobalVariables::isEndlessMode = false;
  GlobalVariables::i_CurrentTrainSelected = 0;
  GlobalVariables::iCurrentLevel = 1;
  LocomotiveSoundFlags::goingSlow = LocomotiveSoundFlags::goingSpeed = LocomotiveSoundFlags::crowdSnd = false;
  // 1 is forward and -1 backward, the two values TrackScene::rollTo sets.
  LevelEnabler::TrainDirection = 1;
  LevelEnabler::ReverseDone = false;
  TrainBreakScript::waitForbreak = false;
}

// The scene recipe registered with the world captures this object's address, so the fixture has to
// stay where it was constructed for as long as the world may load the scene.
class LevelTestScene {
 public:
  // A frame is exactly one fixed step long, so frame(n) advances the world by n fixed steps of
  // time.
  static constexpr float kFrame = rh::FrameTime::kFixedStep;
  // Shared by the wheels' height under the engine, their sphere colliders and the rail guide,
  // which have to agree for the wheels to sit on the line.
  static constexpr float kWheelRadius = 0.5f;

  explicit LevelTestScene(LevelOptions options = {}) : options_(options) {
    // Done here and not in build(), so a scene loaded again during a test sees the globals as the
    // game left them, as a real retry does.
    resetGlobals();
    // Systems go in before the scene is loaded, so they are already there when build() adds
    // bodies, sounds and interface objects.
    if (options_.physics) world.addSystem(std::make_unique<rh::PhysicsSystem>());
    if (options_.sounds) world.addSystem(rh::createAudioSystem(true));
    rh::TweenSystem::install(world);
    rh::UiSystem::install(world);
    // Registration must come before loadScene, which finds the recipe by this name. The same
    // recipe runs again when the game reloads the level.
    world.registerScene("TestLevel", [this](rh::SceneBuild& b) { build(b.world); });
    world.loadScene("TestLevel");
  }

  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) world.tick(kFrame);
  }
  // Runs whole frames for at least `seconds` of real time.
  void run(float seconds, float dt = kFrame) {
    // Adding 0.5 before the cut rounds to the nearest frame, so a quotient that lands just under a
    // whole number does not lose one: 1.1 s in steps of 0.02 s gives 55 frames. A time under half
    // a frame runs none.
    const int n = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < n; ++i) world.tick(dt);
  }

  // There is no null check here or in the other singleton accessors, so call them only while the
  // level that holds the component is loaded.
  GamePlayManager& director() const { return *GamePlayManager::Instance(); }
  TrainMovementScript& train() const { return *TrainMovementScript::Instance(); }
  // The active object of that name, else a hidden one (the train template
  // carries some of the level's names).
  rh::GameObject& object(const std::string& name) const {
    // The first search sees active objects, the second hidden ones too. The name must be one the
    // level builds, since the second result is dereferenced unchecked. Several names occur more
    // than once, such as "Retry" in three pop-ups; to reach a particular one, pass its object to
    // tap().
    rh::GameObject* o = world.find(name);
    return o ? *o : *world.find(name, true);
  }
  // The level builds two wheels, so i is 0 (front) or 1 (back); at() throws for anything beyond.
  rh::Rigidbody& wheel(size_t i) const { return *train()._WheelRigidBodys.at(i).get(); }
  rh::Rigidbody& engine() const { return *train()._EngineRigidBody.get(); }
  rh::Slider& accelerator() const { return *object("Accelerometer").getComponent<rh::Slider>(); }
  rh::Slider& directionSlider() const { return *object("DirectionChangeSlider").getComponent<rh::Slider>(); }
  std::string text(const std::string& name) const { return object(name).getComponent<rh::Text>()->text; }
  // Reads the canvas component's own enabled flag, which is separate from whether its object is
  // active.
  bool canvasShown(const std::string& name) const { return object(name).getComponent<rh::Canvas>()->enabled(); }
  // Looks at the cockpit's own switch, whatever the state of its parents.
  bool cockpitShown() const { return director().Cockpit->activeSelf(); }
  GameTimerHandler& timer() const { return *GameTimerHandler::Instance(); }

  // A tap on a button (down and up on it), as the interface reports it.
  void tap(const std::string& name) { tap(object(name)); }
  // Hands the button a finished Click directly, without any screen position or hit test, so what
  // lies over the button plays no part. The object must carry a Button.
  void tap(rh::GameObject& o) {
    const std::string& name = o.name();
    rh::PointerEvent e;
    e.type = rh::PointerEventType::Click;
    e.objectName = name;
    e.object = &o;
    o.getComponent<rh::Button>()->notify(e);
  }
  // A finger going down on, or lifting from, a button.
  void press(const std::string& name) { pointer(name, rh::PointerEventType::Down); }
  void release(const std::string& name) { pointer(name, rh::PointerEventType::Up); }

  // Every driven wheel moving at `v` units/s along +Z.
  void setWheelSpeed(float v) {
    // Replaces the whole velocity, so any sideways or vertical motion is lost. The engine's body
    // is not touched and keeps its own.
    for (auto& w : train()._WheelRigidBodys) w->setVelocity({0, 0, v});
  }

  // From scene start to driving, through the automatic start.
  void startDriving() {
    // Relies on the automaticStart option, which adds the CatchTrainHandler that boards the train.
    run(1.1f);
  }

  rh::World world;

 private:
  void pointer(const std::string& name, rh::PointerEventType type) {
    rh::GameObject& o = object(name);
    rh::PointerEvent e;
    e.type = type;
    e.objectName = name;
    e.object = &o;
    // Every component on the object gets the event, because the brake, reverse and horn scripts
    // sit beside the Button on the same object and would miss an event sent to the Button alone.
    for (const auto& c : o.components()) {
      if (type == rh::PointerEventType::Down)
        c->onPointerDown(e);
      else
        c->onPointerUp(e);
    }
  }

  // The common base of buttons, labels, sliders and panels: the RectTransform goes on first and
  // the callers add their own components after it.
  static rh::GameObject& uiElement(rh::World& w, const std::string& name, rh::GameObject& parent) {
    rh::GameObject& o = w.createObject(name, &parent.transform());
    o.addComponent<rh::RectTransform>();
    return o;
  }
  // A null parent makes the canvas a root object.
  static rh::GameObject& canvas(rh::World& w, const std::string& name, rh::GameObject* parent = nullptr) {
    rh::GameObject& o = w.createObject(name, parent ? &parent->transform() : nullptr);
    o.addComponent<rh::RectTransform>();
    o.addComponent<rh::Canvas>();
    return o;
  }
  static rh::Button& button(rh::World& w, const std::string& name, rh::GameObject& parent) {
    rh::GameObject& o = uiElement(w, name, parent);
    o.addComponent<rh::Image>();
    return o.addComponent<rh::Button>();
  }
  static rh::Text& label(rh::World& w, const std::string& name, rh::GameObject& parent) {
    return uiElement(w, name, parent).addComponent<rh::Text>();
  }
  static rh::Slider& slider(rh::World& w, const std::string& name, rh::GameObject& parent, float lo, float hi) {
    rh::GameObject& o = uiElement(w, name, parent);
    o.addComponent<rh::Image>();
    auto& s = o.addComponent<rh::Slider>();
    s.minValue = lo;
    s.maxValue = hi;
    return s;
  }
  // The pop-up's animation script sits on the canvas and the moving panel is a child named after
  // it, so "PausePopUp" gets "PausePopUpPanel". Callers hang their buttons and labels on the
  // canvas object, not on the panel.
  static ButtonAnims& popUp(rh::World& w, const std::string& name, rh::GameObject& root) {
    rh::GameObject& o = canvas(w, name, &root);
    auto& anims = o.addComponent<ButtonAnims>();
    rh::GameObject& panel = uiElement(w, name + "Panel", o);
    panel.addComponent<rh::Image>();
    panel.addComponent<ElementMover>();
    return anims;
  }

  // The names are what the tests and the director search for, so renaming an object here breaks
  // those lookups. Besides the interface it creates the director, the level record and, if asked,
  // the sounds and stations.
  void buildInterface(rh::World& w) {
    rh::GameObject& root = w.createObject("UI");
    rh::GameObject& controls = canvas(w, "GamePlayUICanvas", &root);
    // The accelerator runs from 0 to 1, while the direction slider runs from -1 to 1 with its
    // middle at 0.
    slider(w, "Accelerometer", controls, 0, 1);
    slider(w, "DirectionChangeSlider", controls, -1, 1);
    button(w, "Brake", controls).gameObject().addComponent<TrainBreakScript>();
    // Reverse uses the same script as the brake; isReverse tells the two apart, and only this one
    // gets the picture names and the marker.
    auto& reverse = button(w, "Reverse", controls).gameObject().addComponent<TrainBreakScript>();
    reverse.isReverse = true;
    reverse.ReverseButtons = {"reverse_on", "reverse_off"};
    rh::GameObject& marker = uiElement(w, "ReverseMarker", controls);
    marker.setActive(false);
    reverse.reverseIndication = &marker;
    button(w, "Horn", controls).gameObject().addComponent<HornCheckScript>();
    for (const char* name : {"CameraButton", "PauseButton", "Light"}) button(w, name, controls);

    rh::GameObject& hud = canvas(w, "HUD-Display", &root);
    for (const char* name : {"WarningText", "SpeedText", "MaxSpeedText", "XPGained"}) label(w, name, hud);
    label(w, "Timer", hud).gameObject().addComponent<GameTimerHandler>();

    rh::GameObject& doors = canvas(w, "Catch-LeaveTrain", &root);
    rh::Button& open = button(w, "DoorOpen", doors);
    rh::Button& close = button(w, "DoorClose", doors);
    // Only the open button shows at the start.
    close.gameObject().setActive(false);

    ButtonAnims& pause = popUp(w, "PausePopUp", root);
    for (const char* name : {"Resume", "Retry", "Home", "Sound"}) button(w, name, pause.gameObject());
    ButtonAnims& complete = popUp(w, "LevelComplete", root);
    label(w, "LC_XPEarned", complete.gameObject()).text = "XP";
    label(w, "LC_RewardEarned", complete.gameObject()).text = "Coins";
    for (const char* name : {"NextLevel", "Retry", "Home", "Share", "Fshare", "MoreGames"})
      button(w, name, complete.gameObject());
    rh::GameObject& stars = uiElement(w, "Stars", complete.gameObject());
    auto& starRow = stars.addComponent<ResultStars>();
    // Added in name order, so index 0 is Star1 and index 2 is Star3.
    for (const char* name : {"Star1", "Star2", "Star3"})
      starRow._stars.emplace_back(&uiElement(w, name, stars).addComponent<rh::Image>());
    ButtonAnims& rate = popUp(w, "RatePopUp", root);
    for (const char* name : {"Rate", "Later", "Cancel"}) button(w, name, rate.gameObject());
    ButtonAnims& share = popUp(w, "SharePopUp", root);
    for (const char* name : {"Share", "Cancel"}) button(w, name, share.gameObject());
    ButtonAnims& failed = popUp(w, "LevelFailed", root);
    label(w, "LF_Coins", failed.gameObject());
    label(w, "LF_Distance", failed.gameObject());
    for (const char* name : {"Retry", "Home"}) button(w, name, failed.gameObject());

    // The director is added after the interface, so every name it looks up there already exists,
    // however early it looks.
    rh::GameObject& level = w.createObject("Level");
    level.addComponent<GamePlayManager>();
    level.addComponent<LevelEnabler>();
    if (options_.automaticStart) {
      auto& catchTrain = level.addComponent<CatchTrainHandler>();
      // Open comes first and close second; the handler gets the pair by position in this list.
      catchTrain.btnDoor = {&open.gameObject(), &close.gameObject()};
    }
    auto& data = w.createObject("LevelData").addComponent<LevelData>();
    LevelInfo info;
    info._LevelNo = 7;
    info._LevelSec = options_.levelSeconds;
    info._LevelStop = options_.stops;
    info._LevelMinRewards = 1000;
    info._LevelMaxRewards = 3000;
    data._levelInfo = {info};
    // Bare objects that only carry the weather's names; no effect or tiles are built on them here.
    w.createObject("Snow");
    w.createObject("Rain_Drop");
    // Needs the audio system, which the constructor installs under the same option.
    if (options_.sounds) createSoundController(w);
    if (options_.passengers) buildStations(w);
  }

  // The first station's two passengers stand 6 m either side of the start;
  // each middle station has one waiting passenger, a stop volume, a stop
  // marker and a road blocker; two passengers get off at every stop, the
  // first on the left, the second on the right.
  void buildStations(rh::World& w) {
    auto& stations = w.createObject("LevelManager").addComponent<LevelManager>();
    for (int side = 0; side < 2; ++side) {
      rh::GameObject& p = w.createObject(side == 0 ? "WaitingLeft" : "WaitingRight");
      // Side 0 stands at x = -6 and side 1 at x = 6; z = 52 is 2 units past the StartPoint that
      // build() puts at z = 50.
      p.transform().setPosition({side == 0 ? -6.f : 6.f, 0, 52});
      stations._characterInStation.push_back({&p, side == 0});
    }
    // Comparing i + 1 leaves out the terminus: with 3 stops, i takes 0 and 1 and the passengers
    // stand at z = 300 and z = 500.
    for (int i = 0; i + 1 < options_.stops; ++i) {
      StationCharacterInfo station;
      rh::GameObject& p = w.createObject("MiddlePassenger" + std::to_string(i));
      p.transform().setPosition({-6, 0, 300.f + 200.f * static_cast<float>(i)});
      // Records the position just set, so it has to follow setPosition.
      station._characterInStation.push_back({&p, p.transform().position()});
      // The stop volume, the marker and the blocker get no position here; a test that drives the
      // train to them has to place them first.
      station._StationTrigger = &w.createObject("StationStop" + std::to_string(i)).addComponent<rh::BoxCollider>();
      station._StationStopPoint = &w.createObject("StopPoint" + std::to_string(i));
      station._StationRoadBlocker = &w.createObject("RoadBlocker" + std::to_string(i));
      // The list takes a copy, so the record must be complete by now.
      stations._stationCharacterInfo.push_back(station);
    }
    for (int i = 0; i < 2; ++i) {
      rh::GameObject& templ = w.createObject("Leaving" + std::to_string(i));
      // Hidden because it is a pattern for the passengers getting off, not one of them.
      templ.setActive(false);
      rh::GameObject& end = w.createObject("LeavingEnd" + std::to_string(i));
      end.transform().setPosition({i == 0 ? -10.f : 10.f, 0, 60});
      stations._Characters.push_back({&templ, i == 0, &end});
    }
  }

  // The root carries the movement script, with the engine and one car below it and the wheels
  // below the engine. The script's references are filled in as each part is made, so a new part
  // must also be added to the matching list.
  rh::GameObject& buildTrainTemplate(rh::World& w) {
    rh::GameObject& t = w.createObject("TrainTemplate");
    auto& motion = t.addComponent<TrainMovementScript>();
    motion._iConstantForMoveVelocity = options_.K;
    motion._fMaxSpeedOfTrain = options_.topSpeed;
    motion.maxAngularVelocity = 60;
    motion._fDoorOpenXVal = 0.1f;
    motion._fDoorOpenZVal = 0.6f;
    rh::GameObject& engine = w.createObject("Engine", &t.transform());
    engine.transform().setLocalPosition({0, 2, 0});
    auto& engineBody = engine.addComponent<rh::Rigidbody>();
    engineBody.setMass(options_.engineMass);
    auto& dispatcher = engine.addComponent<TrainCollisionHandler>();
    dispatcher.IsEngine = true;
    motion._EngineRigidBody = &engineBody;
    motion._scrEngineColliderScript = &dispatcher;
    motion._rigidBodiesToRemoveConsrtrain.emplace_back(&engineBody);
    // Stays null without physics, and the wheel loop uses it to decide whether the wheels get
    // colliders and a place in the guide.
    rh::RailGuide* guide = nullptr;
    if (options_.physics) {
      engine.addComponent<rh::BoxCollider>().setSize({2, 2.5f, 8});
      guide = &t.addComponent<rh::RailGuide>();
      // 5.6 is the distance between the two wheels, which stand at z = 2.8 and z = -2.8; change
      // them together.
      guide->addCar(engineBody, 5.6f);
    }
    for (int i = 0; i < 2; ++i) {
      rh::GameObject& wheel = w.createObject("Wheel" + std::to_string(i), &engine.transform());
      // The engine sits 2 above the root, so a local height of 0.5 - 2 = -1.5 puts the wheel's
      // centre at 0.5 and its lowest point at 0, the root's own level.
      wheel.transform().setLocalPosition({0, kWheelRadius - 2.f, i == 0 ? 2.8f : -2.8f});
      auto& body = wheel.addComponent<rh::Rigidbody>();
      body.setMass(options_.wheelMass);
      wheel.addComponent<TrainWheelsScript>();
      motion._WheelRigidBodys.emplace_back(&body);
      if (guide) {
        wheel.addComponent<rh::SphereCollider>().setRadius(kWheelRadius);
        guide->addWheel(body, kWheelRadius);
      }
    }
    w.createObject("Cockpit", &engine.transform());
    rh::GameObject& lamp = w.createObject("Lamp", &engine.transform());
    motion._TrainLights.emplace_back(&lamp.addComponent<rh::Light>());
    rh::GameObject& car = w.createObject("Compartment1", &t.transform());
    Doors doors;
    // Points at the four members in the same order as the names, so a single loop can create and
    // assign every leaf.
    rh::ObjectRef* leaves[] = {&doors._DoorLF, &doors._DoorLB, &doors._DoorRF, &doors._DoorRB};
    const char* names[] = {"DoorLF", "DoorLB", "DoorRF", "DoorRB"};
    for (int i = 0; i < 4; ++i) {
      rh::GameObject& leaf = w.createObject(names[i], &car.transform());
      // The first two leaves are on the left and the even ones in front: LF is at (-1, 1, 0.5), LB
      // at (-1, 1, -0.5), RF at (1, 1, 0.5) and RB at (1, 1, -0.5).
      leaf.transform().setLocalPosition({i < 2 ? -1.f : 1.f, 1, i % 2 == 0 ? 0.5f : -0.5f});
      *leaves[i] = &leaf;
    }
    // Copies the record, so this has to wait until the loop has filled all four leaves.
    motion._CompartmentDoors = {doors};
    for (int i = 0; i < 2; ++i) {
      for (int side = 0; side < 2; ++side) {
        rh::GameObject& point = w.createObject(std::string(side == 0 ? "DoorPointL" : "DoorPointR") + std::to_string(i),
                                               &car.transform());
        // Two points a side, half a unit outside the door leaves, at z = 2 and z = -2.
        point.transform().setLocalPosition({side == 0 ? -1.5f : 1.5f, -2, i == 0 ? 2.f : -2.f});
        (side == 0 ? motion._LeftSideDoorPoints : motion._RightSideDoorPoints).emplace_back(&point);
      }
    }
    // Children of the engine, so the camera's anchors travel with it; none is given an offset.
    for (const char* anchor : {"TrainFrontView", "DriverView", "FreeHandDriverView", "FreeDoorView", "TrainFullView"})
      w.createObject(anchor, &engine.transform());
    // Switched off last, once the tree is complete, so the template itself takes no part in the
    // level. Its names can then still be found by the second search in object().
    t.setActive(false);
    return t;
  }

  // The manager comes last because it takes pointers to the template, the start point and the
  // camera, which must exist by then.
  void build(rh::World& w) {
    buildInterface(w);
    if (options_.physics) {
      auto& track = w.createObject("Track").addComponent<rh::RailTrack>();
      // 2000 units of line against a start at z = 50 leave a test plenty of room to roll.
      track.addStraight(rh::RailPose{}, 2000);
    }
    // Gives Pos1, Pos2 and Pos3 at z = -20, -40 and -60, all 10 up.
    for (int i = 1; i <= 3; ++i)
      w.createObject("Pos" + std::to_string(i)).transform().setPosition({0, 10, -20.f * static_cast<float>(i)});
    rh::GameObject& cameraObject = w.createObject("Main Camera");
    auto& camera = cameraObject.addComponent<CameraSmoothFollowWithRotation>();
    // Off until something enables it, so the camera does not follow a train that has not been made
    // yet.
    camera.setEnabled(false);
    rh::GameObject& templ = buildTrainTemplate(w);
    rh::GameObject& start = w.createObject("StartPoint");
    start.transform().setPosition({0, 0, 50});
    auto& trains = w.createObject("TrainManager").addComponent<TrainManager>();
    trains._DiffTrains = {&templ};
    trains._trainPos = &start;
    trains._smoothFollow = &camera;
  }

  LevelOptions options_;
};

}  // namespace testing_support
