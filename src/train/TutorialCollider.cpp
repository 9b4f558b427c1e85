/*
 * Turns the name of the object run into into tween groups to start, a log line or a sound. Names
 * are matched exactly, and an unknown one does nothing.
 */
#include "train/TutorialCollider.h"

#include <initializer_list>
#include <string>

#include "audio/SoundController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/tween/TweenSystem.h"

namespace {

void play(rh::World& world, std::initializer_list<const char*> groups) {
  rh::TweenSystem& tweens = rh::TweenSystem::install(world);
  for (const char* g : groups) tweens.playGroup(g);
}

}  // namespace

void TutorialCollider::onTriggerEnter(rh::Collider& other) {
  const std::string& name = other.gameObject().name();
  if (name == "RightTurn") {
    // Both turn markers also start the shared Turn group, so a change to that group shows on
    // either side.
    play(world(), {"RightTurn", "Turn"});
  } else if (name == "LeftTurn") {
    play(world(), {"LeftTurn", "Turn"});
  } else if (name == "Stop") {
    play(world(), {"StopTrain", "StopArrow"});
    rh::Log::info("Stop");
  } else if (name == "FinalStop") {
    rh::Log::info("FinalStop");
    play(world(), {"FinalStop"});
  } else if (name == "Halt") {
    rh::Log::info("Halt");
    // Without a sound controller the marker is only logged.
    if (SoundController* sounds = SoundController::Instance()) sounds->PlayHalt();
  }
}
