/*
 * Borrows the main camera for a free look at the train and gives it back afterwards. Open saves
 * the camera's pose and field of view, switches off the follow camera and the other canvases,
 * places three viewpoints around the engine and hands the camera to the orbit control. View picks
 * among those viewpoints through the orbit control, and Close undoes the changes from the saved
 * state. The open_ flag makes a second Open, or a View or Close without an Open, do nothing.
 */
#include "cameras/PhotoMode.h"

#include "cameras/CameraSmoothFollowWithRotation.h"
#include "cameras/CameraTouchMovementControl.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "train/TrainMovementScript.h"

namespace {

// Where the three views stand, in the engine's own axes (metres; +z ahead).
constexpr rh::Vec3 kOrbitCentre{0, 2, 0};
// The cab view stands 3.3 up and 5.5 ahead and looks at a point 34.5 further on and 0.3 lower, so
// it tips down very slightly.
constexpr rh::Vec3 kCab{0, 3.3f, 5.5f};
constexpr rh::Vec3 kCabLooks{0, 3, 40};
constexpr rh::Vec3 kSide{9, 2.2f, 14};
constexpr rh::Vec3 kSideLooks{0, 1.8f, -4};
constexpr float kOrbitDistance = 16;
// The orbit starts ahead of the engine and to one side, looking back at it:
// the carriages behind would hide it from where the follow camera was.
constexpr float kStartPitch = 20, kStartYaw = 150;

}  // namespace

PhotoMode* PhotoMode::Instance(rh::World& world) { return world.findObjectOfType<PhotoMode>(true); }

rh::ObjectRef PhotoMode::point(const char* name, const rh::Vec3& at, const rh::Vec3& lookAt) {
  rh::GameObject& p = world().createObject(name, &transform());
  p.transform().setPosition(at);
  // A point that looks at itself has no direction to face, so the orbit centre, which passes the
  // same place twice, keeps its rotation.
  if (lookAt != at) p.transform().lookAt(lookAt);
  points_.emplace_back(&p);
  return &p;
}

void PhotoMode::Open() {
  if (open_) return;
  rh::GameObject* cam = world().findWithTag("MainCamera");
  const TrainMovementScript* train = TrainMovementScript::Instance();
  const rh::Rigidbody* body = train ? train->EngineRigidBody() : nullptr;
  // This check comes before anything is changed, so a failed Open leaves nothing to undo.
  if (!cam || !train) return;
  const rh::Transform& engine = body ? body->transform() : train->transform();

  open_ = true;
  camera_ = cam;
  savedPosition_ = cam->transform().position();
  savedRotation_ = cam->transform().rotation();
  if (auto* c = cam->getComponent<rh::Camera>()) savedFieldOfView_ = c->fieldOfView;
  // Only a follow camera that was running is remembered, so Close does not switch on one that was
  // already off.
  follow_ = nullptr;
  if (auto* f = cam->getComponent<CameraSmoothFollowWithRotation>(); f && f->enabled()) {
    f->setEnabled(false);
    follow_ = f;
  }

  hidden_.clear();
  for (rh::Canvas* c : world().findObjectsOfType<rh::Canvas>()) {
    // Canvases that are already off are not recorded, otherwise Close would show them.
    if (!c->enabled() || c == photoCanvas.get()) continue;
    c->setEnabled(false);
    hidden_.emplace_back(c);
  }
  if (rh::Canvas* c = photoCanvas.get()) c->setEnabled(true);

  // Close leaves the points standing, so those of the previous session are removed here before new
  // ones are made.
  for (const rh::ObjectRef& p : points_)
    if (rh::GameObject* o = p.get()) world().destroy(*o);
  points_.clear();
  const rh::ObjectRef centre = point("PhotoOrbitCentre", engine.transformPoint(kOrbitCentre), engine.transformPoint(kOrbitCentre));
  const rh::ObjectRef cab = point("PhotoCabView", engine.transformPoint(kCab), engine.transformPoint(kCabLooks));
  const rh::ObjectRef side = point("PhotoSideView", engine.transformPoint(kSide), engine.transformPoint(kSideLooks));

  auto* orbit = cam->getComponent<CameraTouchMovementControl>();
  if (!orbit) orbit = &cam->addComponent<CameraTouchMovementControl>();
  orbit->_tFreeHandPos = centre;
  // The orbit turns to look at its driver view each frame, so that stays on
  // the orbit's centre (anywhere else would pull the camera round and round)
  // until the cab view is asked for.
  orbit->_tDriverView = centre;
  orbit->_tStationView = side;
  orbit->distance = kOrbitDistance;
  orbit->target = centre;
  orbit->eCAMERAMODE = CAMERA_MODE::FreeHand;
  // The yaw is relative to the engine: with the engine heading 90, the camera starts at 240.
  cam->transform().setEulerAngles({kStartPitch, engine.eulerAngles().y + kStartYaw, 0});
  orbit->setEnabled(true);
  orbit_ = orbit;
  centre_ = centre;
  cab_ = cab;
  rh::Log::info("Photo mode");
}

void PhotoMode::View(CAMERA_MODE mode) {
  CameraTouchMovementControl* orbit = orbit_.get();
  if (!open_ || !orbit) return;
  orbit->_tDriverView = mode == CAMERA_MODE::DriverView ? cab_ : centre_;
  orbit->eCAMERAMODE = mode;
  orbit->OnChangeCameraButtonClick();
}

void PhotoMode::Close() {
  if (!open_) return;
  open_ = false;
  // The orbit stops before the saved pose is put back and the follow camera resumes after it, so
  // neither works against the restore.
  if (CameraTouchMovementControl* orbit = orbit_.get()) orbit->setEnabled(false);
  if (rh::GameObject* cam = camera_.get()) {
    cam->transform().setPositionAndRotation(savedPosition_, savedRotation_);
    if (auto* c = cam->getComponent<rh::Camera>()) c->fieldOfView = savedFieldOfView_;
  }
  if (rh::Component* f = follow_.get()) f->setEnabled(true);
  for (const rh::Ref<rh::Canvas>& c : hidden_)
    if (rh::Canvas* canvas = c.get()) canvas->setEnabled(true);
  hidden_.clear();
  if (rh::Canvas* c = photoCanvas.get()) c->setEnabled(false);
}

void PhotoMode::OnButton(std::string_view name) {
  if (name == "Photo") Open();
  if (name == "PhotoFree") View(CAMERA_MODE::FreeHand);
  if (name == "PhotoCab") View(CAMERA_MODE::DriverView);
  if (name == "PhotoSide") View(CAMERA_MODE::StationView);
  if (name == "PhotoDone") Close();
}
