#pragma once
// The game's music: short jingles and two seamless background loops, played
// by a small sequencer over the voices of Instruments.h.
#include "platform/assets/AudioClipData.h"

namespace rh::music {

AudioClipData levelComplete();  // a bright rising phrase into a held chord
AudioClipData levelFailed();    // four falling muted-trumpet notes
AudioClipData titleJingle();    // a short brass fanfare
AudioClipData menuLoop();       // 105 BPM, eight bars in F major, stereo, seamless
AudioClipData levelLoop();      // 126 BPM, twelve bars in A minor, stereo, seamless

}  // namespace rh::music
