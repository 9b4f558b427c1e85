/*
 * Composes the jingles and loops in code and renders them to finished audio clips. Each piece
 * builds a Song, which turns beats into seconds, has a voice render each note to a mono signal and
 * adds that signal into one stereo buffer. Since everything is added, the parts can be laid down
 * in any order, and their gains only set the balance between them. Mastering must come after the
 * last part, because it adds the room and fixes the final peak. The jingles then fade out, while
 * the loops become clips without a fade.
 */
#include "content/sound/GameMusic.h"

#include <cmath>
#include <functional>
#include <vector>

#include "content/Noise.h"
#include "content/sound/Instruments.h"
#include "content/sound/Reverb.h"
#include "content/sound/SoundBuffer.h"
#include "content/sound/SynthMath.h"

namespace rh::music {

using namespace synth;

namespace {

struct Note {
  double beat;   // start, in beats from the start of the piece
  double beats;  // length
  float midi;
  float velocity = 0.8f;
};

using Voice = std::function<Signal(float hz, float gate, float velocity)>;

class Song {
 public:
  // The buffer lasts the beats plus the tail: 4 beats at 150 BPM with a 1.6 second tail give 3.2
  // seconds. A looped song leaves the tail at zero, since extra time would put a gap before the
  // repeat.
  Song(double bpm, double beats, bool looped, double tailSeconds = 0)
      : bpm_(bpm), out_(beats * 60.0 / bpm + tailSeconds, 2, looped) {}

  double seconds(double beats) const { return beats * 60.0 / bpm_; }

  // The voice gets the note's length as its gate, but the signal it returns also holds the
  // release, so a note rings on past its written end. In a looped song whatever runs past the end
  // lands at the start; otherwise it is dropped.
  void play(const std::vector<Note>& notes, const Voice& voice, float gain, float pan = 0.f) {
    for (const Note& n : notes)
      out_.mix(voice(midiHz(n.midi), static_cast<float>(seconds(n.beats)), n.velocity), seconds(n.beat), gain, pan);
  }
  // An echo of a part: repeats `delayBeats` apart, alternating sides, each quieter.
  void playWithEcho(const std::vector<Note>& notes, const Voice& voice, float gain, float pan, double delayBeats,
                    float feedback, int repeats) {
    play(notes, voice, gain, pan);
    float g = gain;
    for (int r = 1; r <= repeats; ++r) {
      // The gain shrinks from echo to echo, while the shift is counted from the original notes.
      // With gain 0.3, feedback 0.35 and delay 0.75, the echoes come 0.75 beats late at 0.105 on
      // the left, then 1.5 beats late at 0.037 on the right.
      g *= feedback;
      std::vector<Note> shifted = notes;
      for (Note& n : shifted) n.beat += delayBeats * r;
      play(shifted, voice, g, r % 2 ? -0.7f : 0.7f);
    }
  }
  void hit(double beat, const Signal& sound, float gain, float pan = 0.f) { out_.mix(sound, seconds(beat), gain, pan); }

  SoundBuffer& buffer() { return out_; }

 private:
  double bpm_;
  SoundBuffer out_;
};

// Triads and sevenths as semitone offsets from the root.
std::vector<float> chordTones(float root, const std::vector<int>& intervals) {
  std::vector<float> t;
  for (int i : intervals) t.push_back(root + static_cast<float>(i));
  return t;
}
const std::vector<int> kMajor = {0, 4, 7};
const std::vector<int> kMinor = {0, 3, 7};

// Notes on an eighth-note grid: {bar, eighth, length in eighths, note}.
struct GridNote {
  int bar, eighth, eighths;
  float midi;
};
std::vector<Note> fromGrid(const std::vector<GridNote>& grid, float velocity, int beatsPerBar = 4) {
  std::vector<Note> out;
  Noise accent(5);
  for (const GridNote& g : grid) {
    // {1, 6, 2, 69} starts at beat 4 + 3 = 7 and lasts 0.95 beats; the missing twentieth leaves a
    // small gap before the next note.
    const double beat = g.bar * beatsPerBar + g.eighth * 0.5;
    // Downbeats a touch stronger, so the line breathes like a played one.
    const float v = velocity * (g.eighth % 2 == 0 ? 1.f : 0.85f) * (0.95f + 0.05f * accent.unit());
    out.push_back({beat, g.eighths * 0.5 * 0.95, g.midi, v});
  }
  return out;
}

// The music loops play at full volume under effects played at 0.3, so they
// are mastered about 9 dB below the jingles to sit beneath the train.
constexpr float kBedPeak = 0.3f;

// The order matters: reverb changes the level, so it has to come before the peak is set, and
// compress ends by scaling the loudest sample to `peak`. A jingle's fade follows this and can only
// lower samples.
void master(SoundBuffer& b, float room, float wet, float peak) {
  Reverb::apply(b, room, 0.45f, wet);
  b.removeDc();
  b.compress(0.75f, peak);
}

}  // namespace

AudioClipData levelComplete() {
  Song s(150, 4.0, false, 1.6);
  // A quick run up the C major triad into a held top C.
  s.play({{0.0, 0.22, 67, 0.8f}, {0.25, 0.22, 72, 0.85f}, {0.5, 0.22, 76, 0.9f}, {0.75, 0.22, 79, 0.95f},
          {1.0, 2.6, 84, 1.f}},
         brightLead, 0.32f, 0.1f);
  // Spreads the chord by pitch: notes 60, 64, 67 and 72 get pans of about -0.5, -0.17, 0.08 and
  // 0.5, low notes left and high ones right.
  for (float m : chordTones(60, {0, 4, 7, 12})) s.play({{1.0, 2.5, m, 0.85f}}, brass, 0.14f, (m - 66.f) / 12.f);
  s.play({{1.0, 2.4, 36, 1.f}}, pluckBass, 0.4f);
  const float sparkle[] = {84, 88, 91, 96, 91, 96};
  for (int i = 0; i < 6; ++i)
    s.hit(1.0 + 0.25 * i, bell(midiHz(sparkle[i]), 0.6f, 0.6f), 0.12f, i % 2 ? 0.5f : -0.5f);
  s.hit(0.0, snareDrum(0.5f, 3), 0.12f);
  s.hit(0.5, snareDrum(0.6f, 4), 0.12f);
  s.hit(1.0, kickDrum(1.f), 0.5f);
  s.hit(1.0, crashCymbal(0.8f, 7), 0.22f);
  SoundBuffer& b = s.buffer();
  master(b, 0.6f, 0.25f, 0.85f);
  // Brings the last 0.4 seconds down to silence, so that a reverb tail cut off by the end of the
  // buffer does not click.
  b.fadeEdges(0.f, 0.4f);
  return b.toClip("LevelComplete");
}

AudioClipData levelFailed() {
  Song s(112, 5.0, false, 1.0);
  // The classic let-down: four chromatic steps down, the last one sagging.
  s.play({{0.0, 0.85, 67, 0.9f}, {1.0, 0.85, 66, 0.85f}, {2.0, 0.85, 65, 0.85f}}, [](float hz, float g, float v) {
    return wahTrumpet(hz, g, v, 6.f);
  }, 0.5f);
  // The last note is played apart so that its vibrato can be 35 cents instead of 6. The lambda
  // fixes this fourth argument, as a Voice takes only three.
  s.play({{3.0, 2.0, 64, 0.9f}}, [](float hz, float g, float v) { return wahTrumpet(hz, g, v, 35.f); }, 0.5f);
  s.play({{0.0, 0.85, 43, 0.7f}, {1.0, 0.85, 42, 0.7f}, {2.0, 0.85, 41, 0.7f}, {3.0, 1.8, 40, 0.8f}}, pluckBass, 0.3f);
  s.hit(3.0, timpani(midiHz(40), 0.6f), 0.25f);
  SoundBuffer& b = s.buffer();
  master(b, 0.5f, 0.2f, 0.85f);
  b.fadeEdges(0.f, 0.5f);
  return b.toClip("LevelFailed");
}

AudioClipData titleJingle() {
  Song s(120, 7.0, false, 1.6);
  const float t3 = 1.f / 3.f;
  // Pickup triplet, then a I-IV-V-I cadence under a rising line.
  s.play({{0.0, t3 * 0.8, 67, 0.75f}, {t3, t3 * 0.8, 67, 0.8f}, {2 * t3, t3 * 0.8, 67, 0.85f}, {1.0, 0.95, 72, 1.f},
          {2.0, 0.45, 74, 0.85f}, {2.5, 0.45, 76, 0.9f}, {3.0, 0.45, 77, 0.9f}, {3.5, 0.45, 74, 0.85f},
          {4.0, 2.6, 79, 1.f}},
         brass, 0.32f, 0.15f);
  struct Chord {
    double beat, beats;
    float root;
  };
  const Chord chords[] = {{1.0, 0.95, 60}, {2.0, 0.95, 65}, {3.0, 0.95, 67}, {4.0, 2.6, 60}};
  for (const Chord& c : chords) {
    for (float m : chordTones(c.root < 64 ? c.root : c.root - 12.f, kMajor))
      s.play({{c.beat, c.beats, m, 0.8f}}, brass, 0.12f, -0.3f);
    s.play({{c.beat, c.beats, c.root - 24.f, 0.9f}}, pluckBass, 0.35f);
  }
  s.hit(1.0, timpani(midiHz(36), 0.9f), 0.35f);
  s.hit(3.0, timpani(midiHz(43), 0.8f), 0.3f);
  // Timpani roll: six strokes a twelfth of a beat apart, about 42 ms at 120 BPM, growing from
  // velocity 0.3 to 0.7 and leading into the big stroke on beat 4.
  for (int r = 0; r < 6; ++r) s.hit(3.5 + r / 12.0, timpani(midiHz(36), 0.3f + 0.08f * r), 0.25f);
  s.hit(4.0, timpani(midiHz(36), 1.f), 0.4f);
  s.hit(4.0, crashCymbal(0.9f, 9), 0.2f);
  s.hit(4.0, bell(midiHz(84), 0.7f, 1.f), 0.1f, -0.4f);
  s.hit(4.25, bell(midiHz(91), 0.6f, 1.f), 0.08f, 0.4f);
  SoundBuffer& b = s.buffer();
  master(b, 0.7f, 0.28f, 0.85f);
  b.fadeEdges(0.f, 0.5f);
  return b.toClip("TitleJingle");
}

AudioClipData menuLoop() {
  const int bars = 8;
  Song s(105, bars * 4, true);
  // F | Am | Bb | C | F | Dm | Gm | C
  const float roots[bars] = {53, 57, 58, 60, 53, 50, 55, 60};
  // Runs in step with `roots`: the same index in both describes one bar, so a change of harmony
  // has to be made in both, and in the melody.
  const std::vector<int>* kinds[bars] = {&kMajor, &kMinor, &kMajor, &kMajor, &kMajor, &kMinor, &kMinor, &kMajor};
  const std::vector<GridNote> melody = {
      {0, 0, 2, 69}, {0, 2, 2, 72}, {0, 4, 3, 77}, {0, 7, 1, 76},                 // F
      {1, 0, 4, 76}, {1, 4, 2, 72}, {1, 6, 2, 69},                                // Am
      {2, 0, 3, 74}, {2, 3, 1, 72}, {2, 4, 2, 70}, {2, 6, 2, 74},                 // Bb
      {3, 0, 6, 72}, {3, 6, 1, 67}, {3, 7, 1, 69},                                // C
      {4, 0, 1, 69}, {4, 1, 1, 72}, {4, 2, 2, 77}, {4, 4, 4, 81},                 // F
      {5, 0, 2, 79}, {5, 2, 2, 77}, {5, 4, 2, 74}, {5, 6, 2, 77},                 // Dm
      {6, 0, 3, 74}, {6, 3, 1, 70}, {6, 4, 2, 67}, {6, 6, 2, 70},                 // Gm
      {7, 0, 2, 79}, {7, 2, 2, 76}, {7, 4, 4, 72},                                // C
  };
  s.playWithEcho(fromGrid(melody, 0.85f), softLead, 0.3f, 0.15f, 0.75, 0.35f, 2);

  std::vector<Note> bass, pad, keys;
  for (int bar = 0; bar < bars; ++bar) {
    const double b0 = bar * 4.0;
    // The bar goes root, root, fifth, octave, fifth. That fits major and minor chords alike,
    // because both have their fifth at 7.
    const float r = roots[bar] - 12.f;
    bass.push_back({b0, 0.7, r, 0.9f});
    bass.push_back({b0 + 1.5, 0.4, r, 0.6f});
    bass.push_back({b0 + 2.0, 0.7, r + 7.f, 0.75f});
    bass.push_back({b0 + 3.0, 0.4, r + 12.f, 0.7f});
    bass.push_back({b0 + 3.5, 0.4, r + 7.f, 0.6f});
    for (float m : chordTones(roots[bar] + 12.f, *kinds[bar])) {
      // At 3.9 beats the pad lets go just before the next bar, and its 0.6 second release covers
      // the next chord's slow attack. The last bar's release wraps round to cover the first.
      pad.push_back({b0, 3.9, m, 0.6f});
      // Keys on the off-beats give the tune its easy lilt.
      for (double off : {0.5, 1.5, 2.5, 3.5}) keys.push_back({b0 + off, 0.35, m, off == 0.5 ? 0.7f : 0.55f});
    }
  }
  s.play(bass, pluckBass, 0.42f, 0.f);
  s.play(pad, warmPad, 0.07f, -0.2f);
  s.play(keys, electricPiano, 0.09f, -0.35f);

  for (int bar = 0; bar < bars; ++bar) {
    const double b0 = bar * 4.0;
    s.hit(b0, kickDrum(1.f), 0.5f);
    s.hit(b0 + 2.5, kickDrum(0.8f), 0.4f);
    if (bar % 2 == 1) s.hit(b0 + 2.0, kickDrum(0.9f), 0.45f);
    s.hit(b0 + 1.0, snareDrum(0.8f, 100 + bar), 0.22f);
    s.hit(b0 + 3.0, snareDrum(0.85f, 200 + bar), 0.22f);
    // Each hat gets its own seed, here 300 to 363, so that repeated hits do not reuse one noise
    // burst and sound mechanical.
    for (int e = 0; e < 8; ++e) s.hit(b0 + e * 0.5, hiHat(e % 2 ? 0.5f : 0.8f, false, 300 + bar * 8 + e), 0.16f, 0.3f);
    for (int q = 0; q < 16; ++q) s.hit(b0 + q * 0.25, shaker(q % 4 == 2 ? 0.7f : 0.4f, 500 + bar * 16 + q), 0.07f, -0.4f);
    if (bar % 2 == 1) s.hit(b0 + 3.5, hiHat(0.6f, true, 700 + bar), 0.12f, 0.3f);
  }
  // A little snare run at the end of the loop leads back to the top.
  for (int i = 0; i < 4; ++i) s.hit(31.0 + 0.25 * i, snareDrum(0.35f + 0.12f * i, 800 + i), 0.16f);
  SoundBuffer& b = s.buffer();
  // No fade follows, as it would leave a dip at the loop point on each repeat.
  master(b, 0.6f, 0.22f, kBedPeak);
  return b.toClip("MenuMusic");
}

AudioClipData levelLoop() {
  const int bars = 12;
  Song s(126, bars * 4, true);
  // Am | F | C | G | Am | F | C | G | F | G | Am | E
  const float roots[bars] = {57, 53, 60, 55, 57, 53, 60, 55, 53, 55, 57, 52};
  const std::vector<int>* kinds[bars] = {&kMinor, &kMajor, &kMajor, &kMajor, &kMinor, &kMajor,
                                         &kMajor, &kMajor, &kMajor, &kMajor, &kMinor, &kMajor};
  const std::vector<GridNote> melody = {
      {0, 0, 2, 69}, {0, 2, 1, 72}, {0, 3, 2, 76}, {0, 5, 1, 74}, {0, 6, 2, 72},  // Am
      {1, 0, 3, 69}, {1, 3, 1, 72}, {1, 4, 2, 77}, {1, 6, 2, 76},                 // F
      {2, 0, 2, 76}, {2, 2, 2, 79}, {2, 4, 1, 76}, {2, 5, 1, 74}, {2, 6, 2, 72},  // C
      {3, 0, 4, 74}, {3, 4, 2, 71}, {3, 6, 2, 67},                                // G
      {4, 0, 2, 69}, {4, 2, 1, 72}, {4, 3, 2, 76}, {4, 5, 1, 74}, {4, 6, 2, 76},  // Am
      {5, 0, 2, 77}, {5, 2, 1, 76}, {5, 3, 1, 77}, {5, 4, 4, 81},                 // F
      {6, 0, 2, 79}, {6, 2, 2, 76}, {6, 4, 2, 72}, {6, 6, 2, 76},                 // C
      {7, 0, 6, 74},                                                              // G
      {8, 0, 1, 72}, {8, 1, 1, 74}, {8, 2, 2, 76}, {8, 4, 2, 77}, {8, 6, 2, 81},  // F
      {9, 0, 2, 79}, {9, 2, 1, 77}, {9, 3, 1, 76}, {9, 4, 2, 74}, {9, 6, 2, 71},  // G
      {10, 0, 2, 72}, {10, 2, 2, 76}, {10, 4, 4, 81},                             // Am
      {11, 0, 4, 80}, {11, 4, 2, 76}, {11, 6, 2, 68},                             // E
  };
  // The echo comes three sixteenths late, about 0.36 seconds at 126 BPM, so it falls between the
  // eighths of the tune.
  s.playWithEcho(fromGrid(melody, 0.85f), brightLead, 0.3f, 0.1f, 0.75, 0.3f, 2);

  std::vector<Note> bass, pad, arp;
  for (int bar = 0; bar < bars; ++bar) {
    const double b0 = bar * 4.0;
    const float r = roots[bar] - 24.f;
    // Octave-jumping eighths: the engine's chug under the tune.
    for (int e = 0; e < 8; ++e) bass.push_back({b0 + e * 0.5, 0.42, r + (e % 2 ? 12.f : 0.f), e % 2 ? 0.6f : 0.9f});
    const std::vector<float> tones = chordTones(roots[bar], *kinds[bar]);
    for (float m : tones) pad.push_back({b0, 3.9, m, 0.55f});
    // An up-and-down figure that needs three chord tones. For A minor it is 57, 60, 64, 69, 64,
    // 60, 57, 60; the loop below raises it an octave and plays it twice a bar.
    const float up[8] = {tones[0], tones[1], tones[2], tones[0] + 12.f, tones[2], tones[1], tones[0], tones[1]};
    for (int q = 0; q < 16; ++q) arp.push_back({b0 + q * 0.25, 0.2, up[q % 8] + 12.f, q % 4 == 0 ? 0.8f : 0.55f});
  }
  s.play(bass, pluckBass, 0.36f);
  s.play(pad, warmPad, 0.06f, 0.25f);
  s.play(arp, arpPluck, 0.08f, -0.45f);

  for (int bar = 0; bar < bars; ++bar) {
    const double b0 = bar * 4.0;
    s.hit(b0, kickDrum(1.f), 0.5f);
    s.hit(b0 + 2.0, kickDrum(0.95f), 0.48f);
    if (bar % 2 == 1) s.hit(b0 + 3.5, kickDrum(0.7f), 0.4f);
    s.hit(b0 + 1.0, snareDrum(0.85f, 100 + bar), 0.24f);
    s.hit(b0 + 3.0, snareDrum(0.9f, 200 + bar), 0.24f);
    // Hats in the rhythm of wheels: accent, soft, medium, soft.
    const float accents[4] = {0.8f, 0.35f, 0.55f, 0.35f};
    for (int q = 0; q < 16; ++q) s.hit(b0 + q * 0.25, hiHat(accents[q % 4], false, 300 + bar * 16 + q), 0.13f, 0.35f);
    if (bar == 0 || bar == 8) s.hit(b0, crashCymbal(0.7f, 900 + bar), 0.15f, -0.2f);
  }
  // Four rising snare hits fill the last beat and lead back to bar 0. The first falls together
  // with bar 11's own snare on beat 47.
  for (int i = 0; i < 4; ++i) s.hit(47.0 + 0.25 * i, snareDrum(0.4f + 0.12f * i, 800 + i), 0.18f);
  SoundBuffer& b = s.buffer();
  master(b, 0.55f, 0.18f, kBedPeak);
  return b.toClip("LevelMusic");
}

}  // namespace rh::music
