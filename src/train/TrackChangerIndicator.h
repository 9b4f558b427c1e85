#pragma once
// The route indicator on a switch's offer volume: three lamps for straight
// on, left and right. All show red except, on an offer volume, the one of the
// switch's side: it stands out a little, shows green and blinks between two
// greens every half second. It shows the volume's mDirection, also where
// the volume offers another side (mb_IsFakeDirectionAvalaiable).
#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "train/TriggerPropertiesForTrain.h"

class TrackChangerIndicator : public rh::Component {
  RH_COMPONENT(TrackChangerIndicator)
 public:
  rh::Ref<TriggerPropertiesForTrain> _script;
  // [0] straight on (None), [1] Left, [2] Right.
  std::array<rh::ObjectRef, 3> _PathIndicator;
  std::array<rh::MaterialPtr, 3> _RedMaterial;
  std::array<rh::MaterialPtr, 3> _GreenMaterial;
  // The lamp on offer, whose own material blinks.
  rh::Ref<rh::MeshRenderer> _MaterialForEnabled;
  rh::Color _color1{0.25f, 1.f, 0.35f, 1};
  rh::Color _color2{0.05f, 0.35f, 0.1f, 1};
  int colorTag = 0;
  float f_timer = 0;
  float f_Targettimer = 0.5f;

  void onStart() override;
  void onUpdate() override;
  void onDisable() override;
  void onCloned(const rh::CloneMap& map) override;
};
