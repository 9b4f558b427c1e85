#pragma once
// The voices of the game's music and jingles. Each renders one mono note: the
// gate (how long the key is held) in seconds, followed by its release tail.
#include <cstdint>
#include <vector>

namespace rh::synth {

using Signal = std::vector<float>;

Signal electricPiano(float hz, float gate, float velocity);
Signal pluckBass(float hz, float gate, float velocity);
// A round, breathy lead (ocarina-like) for calm tunes.
Signal softLead(float hz, float gate, float velocity);
// A bright square-and-saw lead for lively tunes.
Signal brightLead(float hz, float gate, float velocity);
Signal warmPad(float hz, float gate, float velocity);
Signal arpPluck(float hz, float gate, float velocity);
// A struck bar: `ring` scales how long it sounds.
Signal bell(float hz, float velocity, float ring = 1.f);
Signal brass(float hz, float gate, float velocity);
// A muted trumpet whose wah opens and closes over the note; `vibrato` in cents.
Signal wahTrumpet(float hz, float gate, float velocity, float vibrato);

Signal kickDrum(float velocity);
Signal snareDrum(float velocity, uint64_t seed);
Signal hiHat(float velocity, bool open, uint64_t seed);
Signal shaker(float velocity, uint64_t seed);
Signal crashCymbal(float velocity, uint64_t seed);
Signal timpani(float hz, float velocity);

}  // namespace rh::synth
