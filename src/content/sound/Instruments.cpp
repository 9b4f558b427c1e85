/*
 * Synthesizes the notes and drum hits of the music one sample at a time. Each voice sizes its
 * signal first, then loops over it: oscillators or noise, in most voices shaped by a filter, are
 * multiplied by an envelope and the velocity. Phases, filters and noise sources live inside the
 * call, so notes share no running state and can be rendered in any order. The held voices take a
 * gate and add a release to it, while the drums and the bell have lengths of their own.
 */
#include "content/sound/Instruments.h"

#include <algorithm>
#include <cmath>

#include "content/Noise.h"
#include "content/sound/Biquad.h"
#include "content/sound/StateVariableFilter.h"
#include "content/sound/SynthMath.h"

namespace rh::synth {

namespace {

// The voices loop over the size set here, so for held notes it has to cover the gate plus the
// release or the end is cut off.
Signal makeSignal(float seconds) { return Signal(framesFor(seconds), 0.f); }

float timeOf(size_t i) { return static_cast<float>(i) / kRate; }

// Vibrato that fades in after `delay` seconds, as a frequency ratio.
float vibrato(float t, float delay, float rateHz, float depthCents) {
  // Until `delay` the fade is zero and the pitch stays true, so short notes get no wobble. With a
  // delay of 0.18 the vibrato starts at 0.18 s and is full at 0.48 s.
  const float fade = smoothstep(delay, delay + 0.3f, t);
  return cents(depthCents * fade * std::sin(kTwoPi * rateHz * t));
}

}  // namespace

Signal electricPiano(float hz, float gate, float velocity) {
  const float release = 0.3f;
  Signal out = makeSignal(gate + release);
  // Higher notes die sooner: 300 Hz decays over 1.9 s, while 1200 Hz would give 0.4 and is held at
  // 0.6.
  const float decay = std::clamp(2.4f - hz / 600.f, 0.6f, 2.2f);
  const float tineHz = hz * 14.f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = timeOf(i);
    // FM with the modulator at the note's own frequency. The index falls from 1.78 at velocity 0.7
    // towards 0.2, so the strike is bright and the rest is nearly a sine; harder hits start
    // brighter.
    const float index = (0.6f + 1.4f * velocity) * std::exp(-t / 0.3f) + 0.2f;
    const float mod = std::sin(kTwoPi * hz * t);
    float y = std::sin(kTwoPi * hz * t + index * mod);
    if (tineHz < 16000.f) y += 0.12f * velocity * std::exp(-t / 0.015f) * std::sin(kTwoPi * tineHz * t);
    const float amp = std::exp(-t / decay) * adsr(t, gate, 0.002f, 0.1f, 1.f, release);
    out[i] = y * amp * velocity;
  }
  return out;
}

Signal pluckBass(float hz, float gate, float velocity) {
  const float release = 0.07f;
  Signal out = makeSignal(gate + release);
  StateVariableFilter filter;
  float phase = 0.f;
  const float dt = hz / kRate;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = timeOf(i);
    const float raw = 0.55f * saw(phase, dt) + 0.6f * sine(phase);
    phase = wrapPhase(phase + dt);
    // This sweep makes the pluck: note 36 (about 65 Hz) at velocity 0.9 falls from about 2120 Hz
    // to 320 Hz. The hz term moves the cutoff up with the pitch, so high notes are not muffled.
    const float cutoff = 160.f + 2000.f * velocity * std::exp(-t / 0.07f) + 2.5f * hz;
    const float y = filter.lowPass(raw, cutoff, 0.25f);
    // Clipping comes before the envelope, so the drive does not weaken as the note fades.
    out[i] = softClip(1.4f * y) * adsr(t, gate, 0.003f, 0.25f, 0.65f, release) * velocity;
  }
  return out;
}

Signal softLead(float hz, float gate, float velocity) {
  const float release = 0.15f;
  Signal out = makeSignal(gate + release);
  // Seeding from the pitch gives notes of the same pitch the same breath noise, echoes included.
  Noise noise(static_cast<uint64_t>(hz * 100));
  Biquad breathBand = Biquad::bandPass(hz * 2.f, 2.f);
  Biquad tone = Biquad::lowPass(3200.f);
  float phase = 0.f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = timeOf(i);
    const float f = hz * vibrato(t, 0.18f, 5.2f, 14.f);
    // The phase is summed step by step because the vibrato keeps changing the frequency;
    // multiplying the changing f by t would bend the pitch more and more as t grows.
    phase = wrapPhase(phase + f / kRate);
    const float body = 0.8f * triangle(phase) + 0.45f * sine(phase) + 0.12f * sine(wrapPhase(2.f * phase));
    const float breath = breathBand.process(noise.white()) * (0.25f + 0.6f * std::exp(-t / 0.05f));
    const float env = adsr(t, gate, 0.025f, 0.35f, 0.8f, release);
    out[i] = tone.process(body + breath) * env * velocity;
  }
  return out;
}

Signal brightLead(float hz, float gate, float velocity) {
  const float release = 0.12f;
  Signal out = makeSignal(gate + release);
  StateVariableFilter filter;
  // The second oscillator starts at another phase and runs 8 cents sharp, so the two drift against
  // each other, about 2 beats a second at 440 Hz.
  float p1 = 0.f, p2 = 0.3f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = timeOf(i);
    const float f = hz * vibrato(t, 0.22f, 5.8f, 12.f);
    const float d1 = f / kRate, d2 = f * cents(8.f) / kRate;
    const float raw = 0.5f * square(p1, d1, 0.3f) + 0.45f * saw(p2, d2);
    p1 = wrapPhase(p1 + d1);
    p2 = wrapPhase(p2 + d2);
    const float cutoff = 1100.f + 3200.f * std::exp(-t / 0.25f) * velocity;
    const float env = adsr(t, gate, 0.006f, 0.3f, 0.65f, release);
    out[i] = filter.lowPass(raw, cutoff, 0.2f) * env * velocity;
  }
  return out;
}

Signal warmPad(float hz, float gate, float velocity) {
  const float release = 0.6f;
  Signal out = makeSignal(gate + release);
  Biquad lp1 = Biquad::lowPass(1100.f, 0.6f);
  Biquad lp2 = Biquad::lowPass(1400.f, 0.6f);
  const float detune[3] = {cents(-11.f), 1.f, cents(9.f)};
  float phases[3] = {0.f, 0.37f, 0.71f};
  float sub = 0.f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = timeOf(i);
    float raw = 0.f;
    for (int v = 0; v < 3; ++v) {
      const float dt = hz * detune[v] / kRate;
      raw += saw(phases[v], dt);
      phases[v] = wrapPhase(phases[v] + dt);
    }
    raw = raw / 3.f + 0.35f * sine(sub);
    sub = wrapPhase(sub + 0.5f * hz / kRate);
    const float env = adsr(t, gate, 0.3f, 0.6f, 0.8f, release);
    out[i] = lp2.process(lp1.process(raw)) * env * velocity;
  }
  return out;
}

Signal arpPluck(float hz, float gate, float velocity) {
  const float release = 0.05f;
  Signal out = makeSignal(gate + release + 0.1f);
  StateVariableFilter filter;
  float phase = 0.f;
  const float dt = hz / kRate;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = timeOf(i);
    const float raw = square(phase, dt, 0.5f);
    phase = wrapPhase(phase + dt);
    const float cutoff = 500.f + 4500.f * std::exp(-t / 0.04f);
    const float env = std::exp(-t / 0.16f) * adsr(t, gate, 0.002f, 0.05f, 1.f, release);
    out[i] = filter.lowPass(raw, cutoff, 0.35f) * env * velocity;
  }
  return out;
}

Signal bell(float hz, float velocity, float ring) {
  struct Partial {
    float ratio, amp, decay;
  };
  // A tuned bar: a strong fundamental, a quiet octave and the bar's high
  // inharmonic modes, which give the strike its colour and die first.
  const Partial partials[] = {{1.f, 1.f, 1.6f}, {2.f, 0.18f, 0.8f}, {3.93f, 0.22f, 0.35f},
                              {9.24f, 0.07f, 0.09f}, {0.5f, 0.06f, 1.2f}};
  Signal out = makeSignal(2.2f * ring + 0.1f);
  Noise noise(static_cast<uint64_t>(hz));
  Biquad clickBand = Biquad::bandPass(hz * 6.f, 1.2f);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = timeOf(i);
    float y = 0.f;
    for (const Partial& p : partials) {
      // Leaves out partials so high that they risk aliasing: note 96, about 2093 Hz, loses its
      // 9.24 partial at 19.3 kHz, while note 91 keeps it at 14.5 kHz.
      if (hz * p.ratio > 18000.f) continue;
      y += p.amp * std::exp(-t / (p.decay * ring)) * std::sin(kTwoPi * hz * p.ratio * t);
    }
    y += 0.25f * clickBand.process(noise.white()) * std::exp(-t / 0.004f);
    const float attack = std::min(1.f, t / 0.0015f);
    // At twice `ring` the fundamental still has about 29 percent of its starting level, so without
    // this fade to zero the signal would end in a click.
    const float tail = 1.f - smoothstep(2.0f * ring, 2.2f * ring, t);
    out[i] = y * attack * tail * velocity;
  }
  return out;
}

Signal brass(float hz, float gate, float velocity) {
  const float release = 0.18f;
  Signal out = makeSignal(gate + release);
  StateVariableFilter filter;
  float p1 = 0.f, p2 = 0.5f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = timeOf(i);
    const float env = adsr(t, gate, 0.035f, 0.25f, 0.8f, release);
    // Lips start slightly flat and settle onto the note.
    const float f = hz * cents(-45.f * std::exp(-t / 0.03f)) * vibrato(t, 0.3f, 5.f, 8.f);
    const float d1 = f / kRate, d2 = f * cents(6.f) / kRate;
    const float raw = 0.5f * saw(p1, d1) + 0.5f * saw(p2, d2);
    p1 = wrapPhase(p1 + d1);
    p2 = wrapPhase(p2 + d2);
    // The envelope also opens the filter, so louder means brighter. At velocity 0.8 the cutoff
    // peaks at 3650 Hz and settles near 2710 Hz at the 0.8 sustain level.
    const float cutoff = 350.f + (900.f + 3000.f * velocity) * std::pow(env, 1.5f);
    out[i] = softClip(1.6f * filter.lowPass(raw, cutoff, 0.15f)) * env * velocity;
  }
  return out;
}

Signal wahTrumpet(float hz, float gate, float velocity, float vibratoCents) {
  const float release = 0.2f;
  Signal out = makeSignal(gate + release);
  StateVariableFilter wah, body;
  float phase = 0.f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = timeOf(i);
    // Position within the gate from 0 to 1, staying at 1 through the release. The floor of 0.05 s
    // prevents a division by zero for an empty gate.
    const float u = std::clamp(t / std::max(gate, 0.05f), 0.f, 1.f);
    const float f = hz * cents(-30.f * std::exp(-t / 0.04f)) * vibrato(t, 0.15f, 4.5f, vibratoCents);
    const float dt = f / kRate;
    const float raw = saw(phase, dt);
    phase = wrapPhase(phase + dt);
    // The mute opens quickly after the attack and closes towards the end of the note.
    const float open = std::sin(kPi * std::pow(u, 0.6f));
    // The centre starts at 450 Hz, peaks at 1950 Hz about 31 percent into the gate and is back at
    // 450 Hz for the release.
    const float centre = 450.f + 1500.f * open;
    const float y = 0.8f * wah.bandPass(raw, centre, 0.75f) + 0.35f * body.lowPass(raw, 900.f, 0.1f);
    out[i] = softClip(1.5f * y) * adsr(t, gate, 0.03f, 0.2f, 0.85f, release) * velocity;
  }
  return out;
}

Signal kickDrum(float velocity) {
  Signal out = makeSignal(0.45f);
  float phase = 0.f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = timeOf(i);
    // The falling pitch makes the thud: 168 Hz at the strike, about 55 Hz after a tenth of a
    // second, then on towards 48 Hz.
    const float f = 48.f + 120.f * std::exp(-t / 0.035f);
    phase = wrapPhase(phase + f / kRate);
    const float body = sine(phase) * std::exp(-t / 0.22f);
    const float click = std::sin(kTwoPi * 1800.f * t) * std::exp(-t / 0.003f) * 0.3f;
    out[i] = softClip(1.5f * (body + click)) * std::min(1.f, t / 0.001f) * velocity;
  }
  return out;
}

Signal snareDrum(float velocity, uint64_t seed) {
  Signal out = makeSignal(0.3f);
  Noise noise(seed);
  Biquad hp = Biquad::highPass(1200.f);
  Biquad colour = Biquad::peaking(4500.f, 1.f, 5.f);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = timeOf(i);
    const float tone = (std::sin(kTwoPi * 185.f * t) + 0.5f * std::sin(kTwoPi * 330.f * t)) * std::exp(-t / 0.045f);
    // High-passing the noise leaves the low range to the two drum tones, and the rattle's decay
    // time is twice theirs.
    const float rattle = colour.process(hp.process(noise.white())) * std::exp(-t / 0.09f);
    out[i] = (0.6f * tone + 0.8f * rattle) * std::min(1.f, t / 0.0008f) * velocity;
  }
  return out;
}

Signal hiHat(float velocity, bool open, uint64_t seed) {
  // Open and closed hats differ only in decay and length. The closed hat's 0.12 s is over four
  // decay times, so it is down to about 1 percent at the cut.
  const float decay = open ? 0.16f : 0.028f;
  Signal out = makeSignal(open ? 0.5f : 0.12f);
  Noise noise(seed);
  Biquad hp = Biquad::highPass(7000.f, 0.8f);
  Biquad band = Biquad::peaking(10000.f, 1.5f, 4.f);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = timeOf(i);
    out[i] = band.process(hp.process(noise.white())) * std::exp(-t / decay) * std::min(1.f, t / 0.0005f) * velocity;
  }
  return out;
}

Signal shaker(float velocity, uint64_t seed) {
  Signal out = makeSignal(0.12f);
  Noise noise(seed);
  Biquad band = Biquad::bandPass(6500.f, 1.2f);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = timeOf(i);
    // A smooth 12 ms rise in place of the other drums' near-instant attack makes this a swish, not
    // a hit.
    const float env = smoothstep(0.f, 0.012f, t) * std::exp(-t / 0.035f);
    out[i] = band.process(noise.white()) * env * velocity;
  }
  return out;
}

Signal crashCymbal(float velocity, uint64_t seed) {
  Signal out = makeSignal(2.2f);
  Noise noise(seed);
  Biquad hp = Biquad::highPass(3500.f, 0.7f);
  Biquad shimmer = Biquad::peaking(8000.f, 0.8f, 3.f);
  // A metallic cluster under the noise, as real cymbals ring at many close modes.
  const float modes[] = {1187.f, 1583.f, 2214.f, 2961.f, 3473.f, 4421.f};
  // One running phase per mode; this size and the 6 in the inner loop must follow the length of
  // `modes`.
  float phases[6] = {};
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = timeOf(i);
    float metal = 0.f;
    for (int m = 0; m < 6; ++m) {
      const float dt = modes[m] / kRate;
      metal += square(phases[m], dt);
      phases[m] = wrapPhase(phases[m] + dt);
    }
    const float x = noise.white() + 0.15f * metal;
    const float env = std::exp(-t / 0.55f) * std::min(1.f, t / 0.002f);
    out[i] = shimmer.process(hp.process(x)) * env * velocity;
  }
  return out;
}

Signal timpani(float hz, float velocity) {
  Signal out = makeSignal(1.4f);
  Noise noise(static_cast<uint64_t>(hz * 7));
  Biquad thump = Biquad::lowPass(400.f);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = timeOf(i);
    // Starts 3 percent sharp, about half a semitone, and settles onto the note. Using f times t
    // without summing a phase works here because the offset dies away faster than t grows.
    const float f = hz * (1.f + 0.03f * std::exp(-t / 0.05f));
    const float y = std::sin(kTwoPi * f * t) * std::exp(-t / 0.6f) +
                    0.4f * std::sin(kTwoPi * f * 1.5f * t) * std::exp(-t / 0.3f) +
                    0.25f * std::sin(kTwoPi * f * 1.99f * t) * std::exp(-t / 0.25f) +
                    0.5f * thump.process(noise.white()) * std::exp(-t / 0.03f);
    out[i] = y * std::min(1.f, t / 0.002f) * velocity;
  }
  return out;
}

}  // namespace rh::synth
