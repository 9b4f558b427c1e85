#pragma once
// The game's sound effects, synthesized. Each call makes the clip afresh and
// always the same (seeded noise); the sound clip registry caches them by name.
#include "platform/assets/AudioClipData.h"

namespace rh::sounds {

AudioClipData buttonClick();    // a crisp tick
AudioClipData buttonClick2();   // a rounder pop, for the level tiles
AudioClipData horn();           // three-chime air horn, 1.5 s with attack and release
AudioClipData hornLoop();       // the horn's held chord, seamless, for a horn held down
AudioClipData brakeSqueal();    // 1.2 s, seamless
AudioClipData trainIdle();      // diesel idle, seamless; voiced to be played at pitch 0.2
AudioClipData trainSlow();      // wheels over rail joints at low speed, seamless
AudioClipData trainFast();      // the same at speed, with wind and rail hiss, seamless
AudioClipData crash();          // impact, metal clang and falling debris
AudioClipData stationChime();   // three-tone chime before an announcement
AudioClipData haltWhistle();    // guard's whistle, short-long

}  // namespace rh::sounds
