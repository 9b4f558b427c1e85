#include "content/sound/SoundEffects.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/Noise.h"
#include "content/sound/Biquad.h"
#include "content/sound/Instruments.h"
#include "content/sound/Reverb.h"
#include "content/sound/SoundBuffer.h"
#include "content/sound/StateVariableFilter.h"
#include "content/sound/SynthMath.h"

namespace rh::sounds {

using namespace synth;

namespace {

float timeOf(size_t i) { return static_cast<float>(i) / kRate; }

// A sine whose frequency follows `hz(t)`, accumulating phase so sweeps stay smooth.
template <class Freq>
struct Sweep {
  Freq hz;
  double phase = 0;
  float next(float t) {
    phase += hz(t) / kRate;
    phase -= std::floor(phase);
    return std::sin(kTwoPi * static_cast<float>(phase));
  }
};
template <class Freq>
Sweep(Freq) -> Sweep<Freq>;

}  // namespace

AudioClipData buttonClick() {
  SoundBuffer b(0.09, 1, false);
  Noise noise(11);
  Biquad snap = Biquad::bandPass(4200.f, 1.4f);
  Sweep tick{[](float t) { return 1500.f + 1300.f * std::exp(-t / 0.008f); }};
  for (size_t i = 0; i < b.frames(); ++i) {
    const float t = timeOf(i);
    const float tone = tick.next(t) * std::exp(-t / 0.012f);
    const float transient = snap.process(noise.white()) * std::exp(-t / 0.0025f);
    const float body = std::sin(kTwoPi * 320.f * t) * std::exp(-t / 0.018f);
    b.at(i, 0) = (0.55f * tone + 1.2f * transient + 0.35f * body) * std::min(1.f, t / 0.0004f);
  }
  b.fadeEdges(0.f, 0.02f);
  b.normalize(0.8f);
  return b.toClip("ButtonClick");
}

AudioClipData buttonClick2() {
  SoundBuffer b(0.16, 1, false);
  Noise noise(12);
  Biquad tap = Biquad::bandPass(2500.f, 1.f);
  // A water-drop pop: the pitch jumps up as the bubble closes.
  Sweep pop{[](float t) { return 520.f + 680.f * smoothstep(0.f, 0.035f, t); }};
  for (size_t i = 0; i < b.frames(); ++i) {
    const float t = timeOf(i);
    const float env = smoothstep(0.f, 0.003f, t) * std::exp(-t / 0.045f);
    const float tone = pop.next(t);
    const float transient = tap.process(noise.white()) * std::exp(-t / 0.002f);
    b.at(i, 0) = (tone + 0.15f * tone * tone * tone) * env + 0.5f * transient;
  }
  b.fadeEdges(0.f, 0.03f);
  b.normalize(0.8f);
  return b.toClip("ButtonClick2");
}

namespace {

// Three reeds a major sixth chord apart, each doubled and slightly detuned,
// through the bell's formants. `looped` makes the steady chord only, every
// partial fitted to the loop's length.
SoundBuffer hornChord(double seconds, bool looped) {
  SoundBuffer b(seconds, 1, looped);
  const std::array<float, 3> notes = {midiHz(61.f) * cents(3.f), midiHz(64.f) * cents(-4.f), midiHz(69.f) * cents(2.f)};
  const std::array<float, 2> detune = {cents(-5.f), cents(6.f)};
  const float vibratoHz = looped ? fitToLoop(5.5f, seconds) : 5.5f;
  Noise noise(21);
  for (int n = 0; n < 3; ++n) {
    for (int v = 0; v < 2; ++v) {
      const float hz = looped ? fitToLoop(notes[n] * detune[v], seconds) : notes[n] * detune[v];
      double phase = noise.unit();
      for (size_t i = 0; i < b.frames(); ++i) {
        const float t = timeOf(i);
        float f = hz * (1.f + 0.0022f * std::sin(kTwoPi * vibratoHz * t + n));
        // Air horns start flat and blat up to pitch as the diaphragm settles.
        if (!looped) f *= cents(-80.f * std::exp(-t / 0.045f));
        const float dt = f / kRate;
        const float p = static_cast<float>(phase);
        b.at(i, 0) += 0.6f * saw(p, dt) + 0.4f * square(p, dt, 0.42f);
        phase += dt;
        phase -= std::floor(phase);
      }
    }
  }
  SoundBuffer air(seconds, 1, looped);
  for (size_t i = 0; i < air.frames(); ++i) air.at(i, 0) = noise.white();
  air.process([] { return [bp = Biquad::bandPass(1400.f, 0.8f)](float x) mutable { return bp.process(x); }; });
  b.mix(air.samples(), 0.0, 0.6f);
  b.process([] {
    return [f1 = Biquad::bandPass(720.f, 1.1f), f2 = Biquad::peaking(2100.f, 1.2f, 6.f),
            lp = Biquad::lowPass(4200.f, 0.6f), hp = Biquad::highPass(180.f)](float x) mutable {
      const float shaped = 2.2f * f1.process(x) + 0.25f * x;
      return lp.process(f2.process(hp.process(softClip(0.35f * shaped))));
    };
  });
  return b;
}

}  // namespace

AudioClipData horn() {
  SoundBuffer b = hornChord(1.5, false);
  for (size_t i = 0; i < b.frames(); ++i) {
    const float t = timeOf(i);
    const float attack = smoothstep(0.f, 0.06f, t);
    const float release = 1.f - smoothstep(1.15f, 1.5f, t);
    b.at(i, 0) *= attack * release * release;
  }
  b.normalize(0.85f);
  return b.toClip("Horn");
}

AudioClipData hornLoop() {
  SoundBuffer b = hornChord(1.0, true);
  b.normalize(0.85f);
  return b.toClip("HornLoop");
}

AudioClipData brakeSqueal() {
  const double L = 1.2;
  SoundBuffer b(L, 1, true);
  Noise noise(31);
  auto lfo = [L](float cycles, float t, float phase = 0.f) {
    return std::sin(kTwoPi * cycles / static_cast<float>(L) * t + phase);
  };
  const float f0 = fitToLoop(3150.f, L), f1 = fitToLoop(4730.f, L);
  double p0 = 0, p1 = 0.3;
  for (size_t i = 0; i < b.frames(); ++i) {
    const float t = timeOf(i);
    const float wobble = 0.006f * lfo(5, t) + 0.003f * lfo(11, t, 1.3f);
    p0 += f0 * (1.f + wobble) / kRate;
    p1 += f1 * (1.f + 0.8f * wobble) / kRate;
    const float amp = 0.65f + 0.25f * lfo(3, t) + 0.1f * lfo(7, t, 0.5f);
    const float squeal = std::sin(kTwoPi * static_cast<float>(p0 - std::floor(p0))) +
                         0.45f * std::sin(kTwoPi * static_cast<float>(p1 - std::floor(p1))) * (0.6f + 0.4f * lfo(2, t));
    b.at(i, 0) = 0.5f * squeal * amp;
  }
  // Grinding: shoe on wheel, in the same bands as the squeal.
  SoundBuffer grind(L, 1, true);
  for (size_t i = 0; i < grind.frames(); ++i) grind.at(i, 0) = noise.white() * (0.7f + 0.3f * lfo(4, timeOf(i)));
  grind.process([] {
    return [a = Biquad::bandPass(2500.f, 0.8f), c = Biquad::bandPass(5600.f, 1.2f),
            low = Biquad::lowPass(220.f)](float x) mutable {
      return 0.9f * a.process(x) + 0.5f * c.process(x) + 1.3f * low.process(x);
    };
  });
  b.mix(grind.samples(), 0.0, 0.5f);
  b.normalize(0.85f);
  return b.toClip("BrakeSqueal");
}

AudioClipData trainIdle() {
  // Voiced five times higher and faster than it should sound: the train's
  // idle plays it at pitch 0.2, which brings the 125 Hz firing down to a slow
  // diesel chug and the resonances down into the engine's body and knock.
  const double L = 2.0;
  const float firingHz = 125.f;
  const int firings = static_cast<int>(firingHz * L);
  SoundBuffer excite(L, 1, true);
  Noise noise(41);
  const float cylinders[6] = {1.0f, 0.8f, 0.95f, 0.75f, 1.08f, 0.85f};
  for (int k = 0; k < firings; ++k) {
    const double at = (k + 0.05 * noise.white()) / firingHz;
    const float amp = cylinders[k % 6] * (1.f + 0.15f * noise.white());
    const long start = std::lround(at * kRate);
    for (int j = 0; j < 120; ++j) {
      const float t = static_cast<float>(j) / kRate;
      const float burst = (j == 0 ? 2.f : 0.f) + noise.white() * std::exp(-t / 0.0008f);
      excite.add(start + j, 0, amp * burst);
    }
  }
  // Block and exhaust resonances (heard at a fifth of these frequencies).
  SoundBuffer chug(L, 1, true);
  chug.mix(excite.samples(), 0.0, 1.f);
  chug.process([] {
    return [r1 = Biquad::bandPass(700.f, 2.5f), r2 = Biquad::bandPass(1400.f, 3.f), r3 = Biquad::bandPass(2700.f, 2.5f),
            r4 = Biquad::bandPass(5000.f, 2.f), body = Biquad::lowPass(600.f, 0.8f)](float x) mutable {
      return 0.5f * body.process(x) + 1.2f * r1.process(x) + 1.1f * r2.process(x) + 0.8f * r3.process(x) +
             0.5f * r4.process(x);
    };
  });
  chug.normalizeRms(0.16f);
  // Injector knock: bright ticks on every firing, a clatter once pitched down.
  SoundBuffer knock(L, 1, true);
  knock.mix(excite.samples(), 0.0, 1.f);
  knock.process([] {
    return [hp = Biquad::highPass(7000.f), band = Biquad::peaking(9000.f, 1.f, 6.f)](float x) mutable {
      return band.process(hp.process(x));
    };
  });
  knock.normalizeRms(0.035f);
  SoundBuffer b(L, 1, true);
  b.mix(chug.samples(), 0.0, 1.f);
  b.mix(knock.samples(), 0.0, 1.f);
  // The firing fundamental and its first harmonics: the weight under the chug.
  const float f = fitToLoop(firingHz, L);
  for (size_t i = 0; i < b.frames(); ++i) {
    const float t = timeOf(i);
    const float hum = std::sin(kTwoPi * f * t) + 0.7f * std::sin(kTwoPi * 2.f * f * t + 0.7f) +
                      0.5f * std::sin(kTwoPi * 3.f * f * t + 1.9f) + 0.3f * std::sin(kTwoPi * 4.f * f * t + 0.4f);
    // The idle lopes a little: five slow swells per loop.
    const float lope = 1.f + 0.12f * std::sin(kTwoPi * 5.f / static_cast<float>(L) * t);
    b.at(i, 0) = (b.at(i, 0) + 0.07f * hum) * lope;
  }
  b.removeDc();
  b.compress(0.4f, 0.85f);
  return b.toClip("TrainIdle");
}

namespace {

// One wheel striking a rail joint: a low thud and the rail ringing, peak 1.
Signal wheelClick(Noise& noise, float brightness) {
  Signal out(framesFor(0.14), 0.f);
  struct Mode {
    float hz, amp, decay;
  };
  const Mode modes[] = {{870.f, 0.45f, 0.022f}, {1530.f, 0.35f, 0.016f}, {2340.f, 0.25f, 0.011f}, {3710.f, 0.15f, 0.007f}};
  float detune[4], phase[4];
  for (int m = 0; m < 4; ++m) {
    detune[m] = 1.f + 0.025f * noise.white();
    phase[m] = noise.unit();
  }
  Biquad thudBand = Biquad::bandPass(240.f, 1.5f);
  Biquad snap = Biquad::highPass(2500.f);
  Biquad clack = Biquad::bandPass(1800.f, 0.9f);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = timeOf(i);
    float metal = 0.f;
    for (int m = 0; m < 4; ++m)
      metal += modes[m].amp * std::exp(-t / modes[m].decay) * std::sin(kTwoPi * (modes[m].hz * detune[m] * t + phase[m]));
    const float n = noise.white();
    const float thud = std::sin(kTwoPi * 115.f * t) * std::exp(-t / 0.03f) + 1.5f * thudBand.process(n) * std::exp(-t / 0.02f);
    const float transient = snap.process(n) * std::exp(-t / 0.0015f) + 1.2f * clack.process(n) * std::exp(-t / 0.008f);
    out[i] = (thud + brightness * (metal + 0.6f * transient)) * std::min(1.f, t / 0.0005f);
  }
  float p = 0.f;
  for (float s : out) p = std::max(p, std::fabs(s));
  for (float& s : out) s /= p;
  return out;
}

// Wheels over rail joints (two axles of one bogie, then two of the next car)
// over a bed of rolling rumble. Every part repeats inside the loop.
SoundBuffer railLoop(double seconds, int cycles, double axleGap, float rumbleRms, float hissRms, uint64_t seed,
                     float brightness) {
  SoundBuffer b(seconds, 1, true);
  Noise noise(seed);
  const double cycle = seconds / cycles;
  for (int c = 0; c < cycles; ++c) {
    const double t0 = c * cycle;
    const double hits[4] = {0.0, axleGap, 0.5 * cycle, 0.5 * cycle + axleGap};
    const float weights[4] = {1.0f, 0.8f, 0.85f, 0.7f};
    for (int h = 0; h < 4; ++h) {
      const float w = weights[h] * (1.f + 0.1f * noise.white());
      b.mix(wheelClick(noise, brightness), t0 + hits[h] + 0.002 * noise.white(), 0.6f * w);
    }
  }
  // Rolling rumble; its load swells as each bogie crosses a joint.
  SoundBuffer rumble(seconds, 1, true);
  for (size_t i = 0; i < rumble.frames(); ++i) {
    const float swell = 1.f + 0.2f * std::sin(kTwoPi * static_cast<float>(2 * cycles / seconds) * timeOf(i));
    rumble.at(i, 0) = noise.white() * swell;
  }
  rumble.process([] {
    return [low = Biquad::lowPass(160.f, 0.8f), low2 = Biquad::lowPass(220.f, 0.7f),
            mid = Biquad::bandPass(420.f, 1.2f)](float x) mutable {
      return low2.process(low.process(x)) + 0.08f * mid.process(x);
    };
  });
  rumble.normalizeRms(rumbleRms);
  b.mix(rumble.samples(), 0.0, 1.f);
  // Steel on steel: a soft hiss of the wheels on the rail.
  SoundBuffer hiss(seconds, 1, true);
  for (size_t i = 0; i < hiss.frames(); ++i) hiss.at(i, 0) = noise.white();
  hiss.process([] {
    return [band = Biquad::bandPass(2600.f, 0.7f), lp = Biquad::lowPass(7000.f)](float x) mutable {
      return lp.process(band.process(x));
    };
  });
  hiss.normalizeRms(hissRms);
  b.mix(hiss.samples(), 0.0, 1.f);
  // Traction motor hum, fitted to the loop.
  const float hum = fitToLoop(98.f, seconds);
  for (size_t i = 0; i < b.frames(); ++i) {
    const float t = timeOf(i);
    b.at(i, 0) += 0.5f * rumbleRms * (std::sin(kTwoPi * hum * t) + 0.5f * std::sin(kTwoPi * 2.f * hum * t));
  }
  return b;
}

}  // namespace

AudioClipData trainSlow() {
  SoundBuffer b = railLoop(4.0, 4, 0.13, 0.07f, 0.012f, 51, 0.8f);
  b.removeDc();
  b.compress(0.5f, 0.85f);
  return b.toClip("TrainSlow");
}

AudioClipData trainFast() {
  SoundBuffer b = railLoop(4.0, 9, 0.06, 0.11f, 0.035f, 52, 1.f);
  // Wind along the body, rising and falling twice a loop.
  Noise noise(53);
  SoundBuffer wind(4.0, 1, true);
  for (size_t i = 0; i < wind.frames(); ++i)
    wind.at(i, 0) = noise.white() * (0.7f + 0.3f * std::sin(kTwoPi * 0.5f * timeOf(i)));
  wind.process([] {
    return [bp = Biquad::bandPass(900.f, 0.5f), lp = Biquad::lowPass(2500.f)](float x) mutable {
      return lp.process(bp.process(x));
    };
  });
  wind.normalizeRms(0.04f);
  b.mix(wind.samples(), 0.0, 1.f);
  b.removeDc();
  b.compress(0.5f, 0.85f);
  return b.toClip("TrainFast");
}

AudioClipData crash() {
  SoundBuffer b(2.6, 1, false);
  Noise noise(61);
  // The impact: a falling thump and a burst of noise that darkens as it fades.
  {
    StateVariableFilter burstFilter;
    Sweep thump{[](float t) { return 35.f + 60.f * std::exp(-t / 0.08f); }};
    for (size_t i = 0; i < b.frames(); ++i) {
      const float t = timeOf(i);
      const float cutoff = 700.f + 7500.f * std::exp(-t / 0.12f);
      const float burst = burstFilter.lowPass(noise.white(), cutoff, 0.1f) * std::exp(-t / 0.2f);
      b.at(i, 0) += 1.3f * thump.next(t) * std::exp(-t / 0.25f) + 0.9f * burst;
    }
  }
  // Two metal clangs: a bent steel body ringing at inharmonic modes.
  auto clang = [&](double at, float base, float level) {
    const float ratios[] = {1.f, 1.58f, 2.31f, 2.94f, 3.73f, 4.58f, 5.95f, 7.42f, 9.1f};
    Signal s(framesFor(2.0), 0.f);
    for (float r : ratios) {
      const float amp = (0.5f + 0.5f * noise.unit()) / std::sqrt(r);
      const float decay = 0.12f + 0.45f * noise.unit() / std::sqrt(r);
      const float hz = base * r * (1.f + 0.01f * noise.white());
      // Each mode is a close pair, so the ring beats like bent metal.
      const float beat = 1.f + 0.004f * (0.5f + noise.unit());
      for (size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        s[i] += amp * std::exp(-t / decay) * (std::sin(kTwoPi * hz * t) + 0.6f * std::sin(kTwoPi * hz * beat * t));
      }
    }
    b.mix(s, at, level);
  };
  clang(0.0, 163.f, 0.5f);
  clang(0.17, 241.f, 0.35f);
  // Debris: many small pieces landing, thinning out over a second and a half.
  for (int k = 0; k < 70; ++k) {
    const double at = 0.1 + 1.7 * std::pow(noise.unit(), 1.8f);
    const float level = 1.2f * std::exp(-static_cast<float>(at) / 0.7f) * (0.4f + 0.6f * noise.unit());
    const bool heavy = noise.unit() < 0.2f;
    const float hz = heavy ? noise.range(120.f, 260.f) : noise.range(1800.f, 7000.f);
    const float decay = heavy ? 0.05f : noise.range(0.004f, 0.02f);
    Biquad band = Biquad::bandPass(hz, heavy ? 2.f : 6.f);
    Signal s(framesFor(decay * 6.f), 0.f);
    for (size_t i = 0; i < s.size(); ++i) {
      const float t = timeOf(i);
      s[i] = band.process((i == 0 ? 3.f : 0.f) + noise.white() * std::exp(-t / 0.001f)) * std::exp(-t / decay);
    }
    b.mix(s, at, heavy ? 3.f * level : level);
  }
  Reverb::apply(b, 0.5f, 0.5f, 0.25f);
  b.fadeEdges(0.f, 0.3f);
  b.normalize(1.f);
  b.softLimit(0.7f);
  b.normalize(0.9f);
  return b.toClip("Crash");
}

AudioClipData stationChime() {
  SoundBuffer b(3.0, 1, false);
  const float notes[3] = {79.f, 76.f, 72.f};  // G5, E5, C5
  for (int n = 0; n < 3; ++n) {
    const double at = 0.02 + 0.45 * n;
    const float hz = midiHz(notes[n]);
    b.mix(bell(hz, 1.f, n == 2 ? 1.2f : 0.9f), at, 0.6f);
    b.mix(bell(hz * 0.5f, 1.f, 0.8f), at, 0.12f);
  }
  Reverb::apply(b, 0.65f, 0.4f, 0.3f);
  b.fadeEdges(0.f, 0.25f);
  b.normalize(0.85f);
  return b.toClip("StationChime");
}

AudioClipData haltWhistle() {
  SoundBuffer b(1.3, 1, false);
  Noise noise(71);
  Biquad breath = Biquad::bandPass(2900.f, 3.f);
  Biquad air = Biquad::highPass(6000.f);
  struct Blast {
    float start, end;
  };
  const Blast blasts[2] = {{0.02f, 0.24f}, {0.34f, 1.18f}};
  double phase = 0;
  for (size_t i = 0; i < b.frames(); ++i) {
    const float t = timeOf(i);
    float gate = 0.f;
    for (const Blast& bl : blasts) gate += smoothstep(bl.start, bl.start + 0.015f, t) * (1.f - smoothstep(bl.end - 0.04f, bl.end, t));
    // The pea spinning in the chamber chops the tone about thirty times a second.
    const float trill = std::sin(kTwoPi * 31.f * t);
    const float hz = 2850.f * (1.f + 0.035f * trill) * (1.f + 0.02f * smoothstep(0.f, 0.1f, t));
    phase += hz / kRate;
    phase -= std::floor(phase);
    const float p = static_cast<float>(phase);
    const float tone = sine(p) + 0.1f * sine(wrapPhase(2.f * p));
    const float am = 0.65f + 0.35f * (0.5f + 0.5f * trill);
    const float hiss = 0.3f * breath.process(noise.white()) + 0.05f * air.process(noise.white());
    b.at(i, 0) = gate * (tone * am + hiss);
  }
  b.normalize(0.8f);
  return b.toClip("HaltWhistle");
}

}  // namespace rh::sounds
