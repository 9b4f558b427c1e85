#pragma once
// The plain records a stretch of endless track lists its crossings with, so
// that when the stretch comes round again its gates are armed and their arms
// raised (OnTriggerFunctionalities::OnHornReset) and its horn volumes shown.
#include "platform/engine/Handle.h"
#include "train/OnTriggerFunctionalities.h"

// A road crossing: its horn volume and its barrier gate.
struct RoadCrossingInfo {
  rh::ObjectRef hornCollider;
  rh::Ref<OnTriggerFunctionalities> onTrigger;
};

// A path where a crowd crosses the line: its horn volume.
struct CrowdCrossingInfo {
  rh::ObjectRef hornCollider;
};
