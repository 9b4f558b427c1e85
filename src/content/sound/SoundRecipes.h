#pragma once
// Every sound of the game by name, registered with the engine's sound clip
// registry, which synthesizes each on first use and keeps it.
//
//   "ButtonClick"    crisp tick of a button                      0.09 s
//   "ButtonClick2"   rounder pop (level tiles, play)              0.16 s
//   "Horn"           three-chime air horn, attack and release     1.5 s
//   "HornLoop"       the horn's steady chord, for a held horn     1.0 s loop
//   "BrakeSqueal"    brake shoes squealing on the wheels          1.2 s loop
//   "TrainIdle"      diesel idle; voiced for playback at pitch 0.2 2.0 s loop
//   "TrainSlow"      wheels over rail joints at low speed         4.0 s loop
//   "TrainFast"      the same at speed, with wind and hiss        4.0 s loop
//   "Crash"          impact, metal clang, debris                  2.6 s
//   "StationChime"   three-tone chime before an announcement      3.0 s
//   "HaltWhistle"    guard's whistle, short then long             1.3 s
//   "LevelComplete"  rising phrase into a held chord              about 3.2 s
//   "LevelFailed"    falling muted trumpet                        about 3.7 s
//   "TitleJingle"    brass fanfare                                about 5.1 s
//   "MenuMusic"      menu background music, stereo                18.3 s loop
//   "LevelMusic"     in-level background music, stereo            22.9 s loop
//
// Loops are marked loopable and join seamlessly end to start. All clips are
// 44100 Hz; the music is stereo, everything else mono (so it can be placed in 3D).
namespace rh {

// Adds every clip above to SoundClipRegistry::shared(), in the order above.
void registerSoundClips();

}  // namespace rh
