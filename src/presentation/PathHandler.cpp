/*
 * Resolves the path's handles to world positions, puts the mover on the first and, for two of the
 * event values, starts a tween over them that reports back by method name.
 */
#include "presentation/PathHandler.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/tween/TweenSystem.h"

void PathHandler::registerMethods(rh::Methods<PathHandler>& m) {
  m.add("OnPathComplete", &PathHandler::OnPathComplete);
}

void PathHandler::SetToTweenEffect(TWEEN_EVENT event) {
  rh::GameObject* mover = transformObject.get();
  std::vector<rh::Vec3> points;
  for (const rh::ObjectRef& p : path)
    if (rh::GameObject* o = p.get()) points.push_back(o->transform().position());
  // Points whose object is gone were left out above, so the path closes up over them.
  if (!mover || points.empty()) return;
  mover->transform().setPosition(points.front());
  if (event != TWEEN_EVENT::ON_COMPLETE && event != TWEEN_EVENT::LOOP) return;

  auto r = rh::TweenRequest::movePath(*mover, points, mSpeed);
  r.ease = rh::Ease::Linear;
  r.orientToPath = true;
  r.lookAhead = kLookAhead;
  if (event == TWEEN_EVENT::LOOP) {
    r.loop = rh::LoopType::Loop;
  } else {
    // The tween runs on the mover, but the method named below belongs to this component, so the
    // callback goes to this object.
    r.callbackTarget = &gameObject();
    r.onComplete = "OnPathComplete";
  }
  rh::TweenSystem::install(world()).start(r);
}

void PathHandler::OnPathComplete() { rh::Log::info("OnPathComplete"); }
