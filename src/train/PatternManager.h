#pragma once
// The endless track: a fixed set of patterns of which only two are in use,
// the one the train is on and the one ahead. Passing a pattern's generate
// volume places the next pattern (the next in the list, or a random one that
// is neither of the two in use) at the head of the one in hand and puts
// everything on it back as it was built: switches on the main branch, horn
// volumes back, gates armed and open, other trains waiting at their first
// waypoint, signals dark and armed, the station open, its people in place.
// Each pattern has its own sky and light set, and a chance of weather.
//
// The hand-over itself is only bookkeeping: the pattern it will put ahead is
// picked and made ready beforehand, one step a frame, once the train is far
// enough into the pattern in hand to be clear of the one behind (the pattern
// moved to where it joins on, its volumes brought along by the physics one
// a step over the frames after, then everything on it put back, a part a
// frame, and its generate volume armed). A hand-over that comes before that
// is done does the rest then. The slowest frame of the work is what a
// player notices: each part switches on or moves a collider or two.
//
// Set-up at scene start: the train starts on pattern `startPatternID`,
// whose sky and lights are shown; every other pattern is parked out of the
// way at kParking.
#include <vector>

#include "content/level/LevelDefinition.h"
#include "core/Enumerations.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "train/PatternScript.h"

class PatternManager : public rh::Component {
  RH_COMPONENT(PatternManager)
 public:
  static PatternManager* Instance();
  // Its trace values: "pattern.next", ".current", ".previous", ".laps", ".placed".
  static void registerVariables();
  static inline const rh::Vec3 kParking{5000, 0, 0};

  // The fog and ambient light that go with a pattern's sky (the sun is in its light set).
  struct Look {
    rh::Color ambient{0.4f, 0.4f, 0.45f, 1};
    rh::Color fogColor{0.7f, 0.75f, 0.8f, 1};
    float fogDensity = 0.002f;
  };

  // ---- set by the scene --------------------------------------------------------
  ePATTERN_GENERATION PatternsGeneration = ePATTERN_GENERATION::Random;
  std::vector<rh::Ref<PatternScript>> Patterns;
  std::vector<rh::MaterialPtr> skyboxes;  // one per pattern index
  std::vector<rh::ObjectRef> lights;      // one light set per pattern index
  std::vector<Look> looks;                // one per pattern index
  // [0] shows on pattern 2, [1] on patterns 0, 1 and 3.
  std::vector<rh::ObjectRef> particles;
  // What each pattern's file described: the level layout follows the
  // pattern the engine is on, for the parts that read the line ahead.
  std::vector<LevelDefinitionPtr> definitions;
  // The tutorial leaves the first generate volume as the scene has it.
  bool isTutorialMode = false;

  // ---- state -------------------------------------------------------------------------
  int nextPatternId = 2;      // placed last, ahead of the train
  int currentPatternId = 0;   // whose generate volume was passed last (Random)
  int previousPatternId = 2;  // the one before that
  int startPatternID = 2;
  int randonNum = 0;
  int LapCount = 0;
  int patternsPlaced = 0;  // hand-overs since the scene started
  // Metres into the pattern in hand after which the next one but one is made
  // ready: the longest train is then clear of the pattern behind (before the
  // first hand-over, with none behind, kFirstPrepareAfter from its start).
  float prepareAfter = 350;
  static constexpr float kFirstPrepareAfter = 8;
  // The pattern being made ready for the next hand-over (-1: none yet), and
  // the steps of that done; each frame that does hand-over work counts one
  // more in handOverWork (the benchmark looks at those frames).
  int upcomingId = -1;
  int upcomingSteps = 0;
  int handOverWork = 0;

  void onStart() override;
  void onUpdate() override;

  void SetToNextPattern();
  void OnRequestToResetTrack();  // of the next pattern
  void resetTrack(int index);
  void RequestToEnableEffect(int pattern, bool isTunnelEnter);
  // Uniform in [0, size), differing from both ids.
  int RequestToGenerateRandomNumber(int previousPatternId, int currentPatternId, int size) const;
  // The sky, fog and light set of a pattern on the scene; its switch count restarts.
  void ApplyLook(int pattern);

  // The pattern whose switches and station the train is coming to: the
  // start pattern until the first generate volume; then, in Random mode the
  // current one, in Queue mode (which never moves the current id) the one
  // whose volume was passed last.
  int patternInUse() const;
  PatternScript* pattern(int index) const;

 private:
  void place(int index, const rh::Vec3& at);
  void armGenerate(int index);  // its generate volume switched on
  // One step of making `upcomingId` ready; true while there is more to do.
  // In a hurry (the hand-over has come) none of them waits for the physics.
  bool prepareStep(bool hurry = false);
  // What a reuse puts back, in parts a frame apart, each switching on or
  // moving a collider or two (a few microseconds each): switches and the
  // crowds' horn volumes; the road crossings; other trains; signals; the
  // station's volume; its stop point and road blocker; half the people;
  // the other half.
  static constexpr int kResetParts = 8;
  void resetPart(int index, int part);
  static constexpr int kPrepareSteps = 2 + kResetParts;
  // The moved pattern's volumes the physics brings over in one step: each
  // costs 2-3 µs (Bullet takes it out of its tree of still objects and
  // tries it against everything), and a few at once were the slowest frame.
  static constexpr int kVolumesPerStep = 1;
  int upcomingAfter_ = -1;  // the pattern whose head the upcoming one joins
  bool startSeen_ = false;
  rh::Vec3 startAt_{0, 0, 0};  // where the engine was first seen
};
