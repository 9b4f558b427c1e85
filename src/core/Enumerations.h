#pragma once
// Every enumeration of the game, with its stored values, and the lookups
// between values and names used by the trace, the log and scenario scripts.
//
// Each list below is written once and expands into both the enumeration and
// its name table, so the two cannot drift apart.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

template <class E>
struct EnumEntry {
  E value;
  std::string_view name;
};

// Specialised for every enumeration by GAME_ENUM below.
template <class E>
struct EnumNames;

#define GAME_ENUM_MEMBER(name, value) name = value,
#define GAME_ENUM_ENTRY(name, value) {E::name, #name},
#define GAME_ENUM(Type, LIST)                                             \
  enum class Type : std::int32_t { LIST(GAME_ENUM_MEMBER) };              \
  template <>                                                             \
  struct EnumNames<Type> {                                                \
    using E = Type;                                                       \
    static constexpr EnumEntry<Type> entries[] = {LIST(GAME_ENUM_ENTRY)}; \
  };

// clang-format off
// State of the game-play scene (GlobalVariables::mGameState).
#define GAME_STATE_LIST(X)                                                                       \
  X(InitialDelay, 0) X(StartStation, 1) X(MiddleStation, 2) X(LastStation, 3) X(GamePlay, 4)     \
  X(LevelComplete, 5) X(LevelFailed, 6) X(Pause, 7) X(Station, 8) X(Crash, 9) X(Instruction, 10) \
  X(ExitPopUp, 11) X(Share, 12) X(Rate, 13) X(Tutorial, 14) X(None, 15)
GAME_ENUM(eGAME_STATE, GAME_STATE_LIST)

#define CURRENT_SCENE_LIST(X) X(Menu, 0) X(TrainSelection, 1) X(LevelSelection, 2) X(GamePlay, 3)
GAME_ENUM(eCURRENT_SCENE, CURRENT_SCENE_LIST)

// Views of the game-play camera.
#define E_CAMERA_MODE_LIST(X)                                                                    \
  X(InitialView, 0) X(FreeDoorView, 1) X(FreeHandView, 2) X(DriverView, 3) X(StationView, 4)     \
  X(CrashView, 5) X(LevelCompleteView, 6) X(BridgeView_1, 7) X(TrainFullView, 8) X(FrontView, 9) \
  X(OnPlaceView, 10)
GAME_ENUM(e_CAMERA_MODE, E_CAMERA_MODE_LIST)

// Kind of a trigger volume along the track.
#define TRIGGER_STATE_LIST(X)                                                              \
  X(None, 0) X(SpeedLimiter, 1) X(Horn, 2) X(HornGateClose, 3) X(DirectionChangeEnable, 4) \
  X(StationStop, 5) X(DirectionChangeDisable, 6) X(AITrainStart, 7) X(AICarStart, 8)       \
  X(TrainSignalAlert, 9) X(TrainSignalAlertExit, 10) X(LeftTrainStationTrigger, 11)        \
  X(RightTrainStationTrigger, 12) X(StaticCameraEntry, 13) X(StaticCameraExit, 14)         \
  X(TunnelStaticCameraEntry, 15) X(TunnelStaticCameraExit, 16) X(AICharacterStart, 17)     \
  X(MenuCameraChanger, 18) X(SnowEffectOn, 19) X(SnowEffectOff, 20) X(RainEffectOn, 21)    \
  X(RainEffectOff, 22)
GAME_ENUM(eTRIGGER_STATE, TRIGGER_STATE_LIST)

// Tutorial instructions.
#define INSTRUCTION_STATE_LIST(X)                                                                      \
  X(NoInstruction, 0) X(Accelration, 1) X(Break, 2) X(CameraButton, 3) X(CameraFreeHandMode, 4)        \
  X(CameraDriverMode, 5) X(Horn, 6) X(ChangeDirection_Left, 7) X(ChangeDirection_Right, 8) X(Speed, 9) \
  X(XpPoints, 10) X(TimeForLevels, 11) X(SpeedLimit, 12) X(ChangeDirection, 13) X(Signals, 14)         \
  X(Reverse, 15)
GAME_ENUM(e_INSTRUCTION_STATE, INSTRUCTION_STATE_LIST)

// Tutorial trigger volumes.
#define INSTRUCTION_TRIGGER_LIST(X)                                                       \
  X(SpeedTrigger, 0) X(ChangeDirectionLeft_Trigger, 1) X(ChangeDirectionRight_Trigger, 2) \
  X(HornTrigger, 3) X(StationStopTrigger, 4) X(AITrainSignalTrigger, 5) X(NoTrigger, 6)
GAME_ENUM(e_INSTRUCTION_TRIGGER, INSTRUCTION_TRIGGER_LIST)

// Signal aspect.
#define TRAIN_SIGNAL_LIST(X) X(Red, 0) X(Green, 1) X(Yellow, 2)
GAME_ENUM(e_TRAIN_SIGNAL, TRAIN_SIGNAL_LIST)

// Which branch the next switch wants.
#define DIRECTION_TO_CHANGE_LIST(X) X(None, 0) X(Left, 1) X(Right, 2)
GAME_ENUM(eDIRECTION_TO_CHANGE, DIRECTION_TO_CHANGE_LIST)

// Pop-ups of the level-selection page (3 and 4 are not used).
#define POPUP_STATE_LIST(X) X(Levels, 0) X(LevelDetails, 1) X(UnlockUsingStarsPopUp, 2) X(ratepop, 5) X(None, 6)
GAME_ENUM(e_POPUP_STATE, POPUP_STATE_LIST)

#define ACHIEVEMENTSTAG_LIST(X)                                                          \
  X(Unlock_Level_6, 0) X(Unlock_Level_11, 1) X(Unlock_Level_16, 2) X(Unlock_Level_21, 3) \
  X(Unlock_Level_26, 4) X(Unlock_Level_31, 5) X(Unlock_AllTrains, 6)                     \
  X(Complete_All_Levels_With_3_Stars, 7) X(Collect_50_Stars, 8) X(Collect_100_Stars, 9)
GAME_ENUM(eACHIEVEMENTSTAG, ACHIEVEMENTSTAG_LIST)

// Order of the endless track pieces.
#define PATTERN_GENERATION_LIST(X) X(Random, 0) X(Queue, 1)
GAME_ENUM(ePATTERN_GENERATION, PATTERN_GENERATION_LIST)

// Key of the menu state registry (2 is not used).
#define MENU_GAME_STATE_LIST(X)                                                                     \
  X(MAIN_MENU, 0) X(LOADING_PAGE, 1) X(SETTINGS_PAGE, 3) X(TRAIN_SELECTION, 4) X(MODE_SELECTION, 5) \
  X(INGAME, 6) X(PAUSE_PAGE, 7) X(LEVEL_FAIL, 8) X(LEVEL_COMPLETE, 9)
GAME_ENUM(GAME_STATE, MENU_GAME_STATE_LIST)

// What a completed rewarded video grants.
#define REWARD_TYPE_LIST(X) X(None, 0) X(Coins, 1) X(Unlock, 2) X(WatchToResume, 3) X(Times, 4) X(Bullets, 5)
GAME_ENUM(RewardType, REWARD_TYPE_LIST)

// Modes of the touch orbit camera.
#define TOUCH_CAMERA_MODE_LIST(X)                                                     \
  X(FreeHand, 0) X(DriverView, 1) X(StationView, 2) X(InitialView, 3) X(CrashView, 4) \
  X(LevelCompleteView, 5)
GAME_ENUM(CAMERA_MODE, TOUCH_CAMERA_MODE_LIST)

// Axis along which an interface element is scaled to the screen.
#define CURRENT_AXIS_LIST(X) X(X_AXIS, 0) X(Y_AXIS, 1) X(Z_AXIS, 2)
GAME_ENUM(CURRENT_AXIS, CURRENT_AXIS_LIST)

#define FADE_MODE_LIST(X) X(FadeIn, 0) X(fadeOut, 1)
GAME_ENUM(eFADE_MODE, FADE_MODE_LIST)

// Direction of a slide-in effect.
#define MOVE_MODE_LIST(X) X(Up, 0) X(Down, 1) X(Left, 2) X(Right, 3)
GAME_ENUM(eMOVE_MODE, MOVE_MODE_LIST)

// How a path tween repeats.
#define TWEEN_EVENT_LIST(X) X(ON_COMPLETE, 0) X(LOOP, 1) X(ONCE, 2) X(REMOVE, 3)
GAME_ENUM(TWEEN_EVENT, TWEEN_EVENT_LIST)

// Declared for completeness; nothing in the game uses these.
#define TRAINSELECTIONPAGE_STATE_LIST(X) X(Animating, 0) X(ButtonEnabled, 1)
GAME_ENUM(e_TRAINSELECTIONPAGE_sSTATE, TRAINSELECTIONPAGE_STATE_LIST)
#define STATIC_CAMERA_MODE_LIST(X) X(FreeHand, 0) X(Static, 1)
GAME_ENUM(eCAMERA_MODE, STATIC_CAMERA_MODE_LIST)
// Only the first and the last clip of this list are known by name.
#define SOUND_CLIP_LIST(X) X(SD_MENU_BG, 0) X(SD_ACCL, 17)
GAME_ENUM(SOUND_CLIP, SOUND_CLIP_LIST)
// clang-format on

#undef GAME_STATE_LIST
#undef CURRENT_SCENE_LIST
#undef E_CAMERA_MODE_LIST
#undef TRIGGER_STATE_LIST
#undef INSTRUCTION_STATE_LIST
#undef INSTRUCTION_TRIGGER_LIST
#undef TRAIN_SIGNAL_LIST
#undef DIRECTION_TO_CHANGE_LIST
#undef POPUP_STATE_LIST
#undef ACHIEVEMENTSTAG_LIST
#undef PATTERN_GENERATION_LIST
#undef MENU_GAME_STATE_LIST
#undef REWARD_TYPE_LIST
#undef TOUCH_CAMERA_MODE_LIST
#undef CURRENT_AXIS_LIST
#undef FADE_MODE_LIST
#undef MOVE_MODE_LIST
#undef TWEEN_EVENT_LIST
#undef TRAINSELECTIONPAGE_STATE_LIST
#undef STATIC_CAMERA_MODE_LIST
#undef SOUND_CLIP_LIST
#undef GAME_ENUM
#undef GAME_ENUM_ENTRY
#undef GAME_ENUM_MEMBER

// The member's name, or its number in decimal when the value is not declared.
template <class E>
std::string enumName(E value) {
  for (const auto& e : EnumNames<E>::entries)
    if (e.value == value) return std::string(e.name);
  return std::to_string(static_cast<std::int32_t>(value));
}

// A declared member, by exact name or by number; nothing for anything else.
template <class E>
std::optional<E> enumFromString(std::string_view text) {
  for (const auto& e : EnumNames<E>::entries)
    if (e.name == text) return e.value;
  std::int32_t n = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, n);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  for (const auto& e : EnumNames<E>::entries)
    if (static_cast<std::int32_t>(e.value) == n) return e.value;
  return std::nullopt;
}
