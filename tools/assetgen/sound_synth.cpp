/*
 * Builds clips by layering: each Add function places its sound at a start time, lengthens the
 * buffer if needed and sums onto what is already there, so layers may overlap. The effects then
 * rewrite the whole buffer in place without lengthening it, so room for a reverb or echo tail has
 * to exist beforehand. Filters and delay lines start at rest in each call. The one state carried
 * between calls is that of the Noise passed in, which makes noise layers depend on the order they
 * are added.
 */
#include "sound_synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen::sound {

namespace {

// Only ever lengthens, filling with silence, so a short layer added late cannot cut off a longer
// one already mixed.
void Grow(Samples& out, std::size_t size) {
  if (out.size() < size) out.resize(size, 0.0f);
}

}  // namespace

Samples Silence(float seconds) { return Samples(SampleAt(seconds), 0.0f); }

// Twelve semitones double the frequency, and fractional notes are fine for detuning: 60 gives
// about 261.6 Hz.
float Note(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

// The shifts never turn a non-zero state into zero, and the constructor rules out a zero start,
// from which the generator could not leave.
float Noise::White() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // Dividing by 2^31 maps the 32-bit state to 0..2, then to -1..1; a state of 2^31 gives 0.
  return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

float Noise::Uniform(float lo, float hi) { return lo + (hi - lo) * (White() * 0.5f + 0.5f); }

// Changes the coefficients but keeps the integrator memories, so a sweep can retune a running
// filter without restarting it. The cutoff stops at 0.45 of the sample rate (19845 Hz) because the
// tangent runs off to infinity at half the rate.
void Svf::Set(float cutoffHz, float q) {
  const float fc = std::clamp(cutoffHz, 10.0f, kRate * 0.45f);
  const float g = std::tan(kPi * fc / kRate);
  k_ = 1.0f / std::max(q, 0.05f);
  a1_ = 1.0f / (1.0f + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

Svf::Out Svf::Process(float x) {
  const float v3 = x - ic2_;
  const float v1 = a1_ * ic1_ + a2_ * v3;
  const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0f * v1 - ic1_;
  ic2_ = 2.0f * v2 - ic2_;
  return {v2, v1, x - k_ * v1 - v2};
}

float Adsr::At(float t, float hold) const {
  if (t < 0.0f) return 0.0f;
  auto held = [this](float u) {
    if (u < attack) return attack > 0.0f ? u / attack : 1.0f;
    u -= attack;
    if (u < decay) return 1.0f + (sustain - 1.0f) * (u / decay);
    return sustain;
  };
  if (t < hold) return held(t);
  if (release <= 0.0f) return 0.0f;
  const float r = (t - hold) / release;
  // Released from wherever the note was, curving down like a struck string rather than a ramp.
  return r >= 1.0f ? 0.0f : held(hold) * (1.0f - r) * (1.0f - r);
}

// With a zero attack the division is never reached and the envelope starts at 1. One tau after the
// attack it is down to about 0.37.
Curve Strike(float attack, float tau) {
  return [attack, tau](float t) {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
  };
}

void AddNoise(Samples& out, float at, float seconds, Noise& noise, const NoiseSpec& spec, float gain) {
  const std::size_t start = SampleAt(at), count = SampleAt(seconds);
  Grow(out, start + count);
  // Every stage needs its own filter memory. A stage count below one still gives one filter.
  std::vector<Svf> filters(std::max(1, spec.stages));
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    float x = noise.White();
    // Without a cutoff curve the noise stays white, and q, mode and stages have no effect. With
    // one, the first sample already tunes the filters, which would otherwise output no low or band
    // signal.
    if (spec.cutoff) {
      // Retuning every few samples is inaudible and keeps long sweeps cheap.
      if (i % 8 == 0)
        for (auto& f : filters) f.Set(spec.cutoff(t), spec.q);
      for (auto& f : filters) {
        const Svf::Out o = f.Process(x);
        x = spec.mode == FilterMode::Low ? o.low : spec.mode == FilterMode::Band ? o.band : o.high;
      }
    }
    out[start + i] += gain * x * (spec.envelope ? spec.envelope(t) : 1.0f);
  }
}

void AddSine(Samples& out, float at, float seconds, const Curve& frequency, const Curve& envelope, float gain) {
  const std::size_t start = SampleAt(at), count = SampleAt(seconds);
  Grow(out, start + count);
  double phase = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    out[start + i] += gain * envelope(t) * static_cast<float>(std::sin(phase));
    // Adding up the phase keeps the wave continuous while the pitch moves. Computing sin(2 pi f(t)
    // t) instead would bend a glide to the wrong pitch: for f = a + bt it would sound at a + 2bt.
    phase += 2.0 * kPi * frequency(t) / kRate;
  }
}

void AddTone(Samples& out, float at, float hold, float frequency, const Adsr& env, const ToneSpec& spec, float gain) {
  const float seconds = env.Length(hold);
  const std::size_t start = SampleAt(at), count = SampleAt(seconds);
  Grow(out, start + count);
  std::vector<int> numbers;
  std::vector<float> weights;
  float total = 0.0f;
  for (int n = 1; n <= spec.harmonics; ++n) {
    if (spec.oddOnly && n % 2 == 0) continue;
    // Harmonics above 16 kHz are left out so they cannot fold back as false tones: a 1000 Hz note
    // gets at most 16. A fundamental above the limit leaves the list empty, and the note is
    // silent.
    if (frequency * n > 16000.0f) break;
    numbers.push_back(n);
    weights.push_back(1.0f / std::pow(static_cast<float>(n), spec.rolloff));
    // Dividing by the sum of all weights keeps the tone within the gain however many harmonics it
    // has. The sum ignores brightness, so a darker tone is also quieter.
    total += weights.back();
  }
  if (numbers.empty()) return;
  const int step = spec.oddOnly ? 2 : 1;
  double phase = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float e = env.At(t, hold);
    const float bright = spec.brightness ? std::clamp(spec.brightness(t), 0.0f, 1.0f) : 1.0f;
    // A fractional count of harmonics, so brightness moves without steps: 12 harmonics at 0.3 give
    // 3.6, meaning three in full, the fourth at 0.6 and the rest silent. The fundamental sounds in
    // full even at zero.
    const float reach = bright * static_cast<float>(numbers.size());
    // The harmonics are evenly spaced, so sin(n x) follows from the two below it; three library
    // calls per sample instead of one per harmonic.
    const double twoCos = 2.0 * std::cos(phase * step);
    // Seeds for the recurrence: sin(0) and sin(x) when all harmonics sound, sin(-x) and sin(x)
    // when only the odd ones do.
    double below = std::sin(phase * (numbers[0] - step)), here = std::sin(phase * numbers[0]);
    float v = 0.0f;
    for (std::size_t h = 0; h < numbers.size(); ++h) {
      const float w = std::clamp(reach - static_cast<float>(h), 0.0f, 1.0f);
      if (h > 0 && w <= 0.0f) break;
      v += (h == 0 ? 1.0f : w) * weights[h] * static_cast<float>(here);
      const double above = twoCos * here - below;
      below = here;
      here = above;
    }
    out[start + i] += gain * e * v / total;
    // Vibrato fades in, as a player would add it to a held note.
    const float vib = spec.vibratoHz > 0.0f
                          ? std::pow(2.0f, spec.vibratoCents / 1200.0f * std::sin(2.0f * kPi * spec.vibratoHz * t) *
                                               std::min(1.0f, t / 0.15f))
                          : 1.0f;
    phase += 2.0 * kPi * frequency * vib / kRate;
  }
}

void AddFm(Samples& out, float at, float seconds, float frequency, float ratio, float index, float indexTau,
           const Curve& envelope, float gain) {
  const std::size_t start = SampleAt(at), count = SampleAt(seconds);
  Grow(out, start + count);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The decaying index makes the strike bright and lets it settle towards a plain sine at the
    // carrier frequency.
    const double mod = index * std::exp(-t / indexTau) * std::sin(2.0 * kPi * frequency * ratio * t);
    out[start + i] += gain * envelope(static_cast<float>(t)) * static_cast<float>(std::sin(2.0 * kPi * frequency * t + mod));
  }
}

void AddModal(Samples& out, float at, float frequency, const std::vector<Partial>& partials, float gain) {
  float longest = 0.0f;
  for (const auto& p : partials) longest = std::max(longest, p.tau);
  // After seven time constants a partial has fallen to about 0.0009 of its level, so stopping
  // there is not heard as a cut.
  const std::size_t start = SampleAt(at), count = SampleAt(longest * 7.0f);
  Grow(out, start + count);
  for (const auto& p : partials) {
    const double w = 2.0 * kPi * frequency * p.ratio;
    if (frequency * p.ratio > kRate * 0.45f) continue;
    for (std::size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / kRate;
      // A 1 ms onset keeps the strike crisp without a step at its first sample.
      const double onset = std::min(1.0, t / 0.001);
      out[start + i] += gain * p.gain * static_cast<float>(onset * std::exp(-t / p.tau) * std::sin(w * t));
    }
  }
}

// Eight damped combs run side by side to build the decaying tail, then four allpasses in series
// blur their separate echoes.
void Reverb(Samples& s, float roomSize, float damping, float wet) {
  static constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static constexpr int kAllpasses[] = {556, 441, 341, 225};
  // Stays between 0.7 and 0.98; at 1 or more the tail would not die away.
  const float feedback = 0.7f + 0.28f * std::clamp(roomSize, 0.0f, 1.0f);
  struct Comb {
    std::vector<float> line;
    std::size_t at = 0;
    float store = 0.0f;
  };
  std::vector<Comb> combs;
  for (int n : kCombs) combs.push_back({std::vector<float>(n, 0.0f)});
  std::vector<std::vector<float>> allpass;
  std::vector<std::size_t> allpassAt(4, 0);
  for (int n : kAllpasses) allpass.emplace_back(n, 0.0f);
  for (float& x : s) {
    const float in = x * 0.015f;
    float acc = 0.0f;
    for (auto& c : combs) {
      const float y = c.line[c.at];
      // A one-pole lowpass inside the feedback loop: more damping makes the tail lose its highs
      // faster with each pass.
      c.store = y * (1.0f - damping) + c.store * damping;
      c.line[c.at] = in + c.store * feedback;
      c.at = (c.at + 1) % c.line.size();
      acc += y;
    }
    for (std::size_t a = 0; a < allpass.size(); ++a) {
      auto& line = allpass[a];
      const float b = line[allpassAt[a]];
      line[allpassAt[a]] = acc + b * 0.5f;
      acc = b - acc;
      allpassAt[a] = (allpassAt[a] + 1) % line.size();
    }
    x = x * (1.0f - wet * 0.5f) + acc * wet * 3.0f;
  }
}

// For a single click with feedback 0.5 and wet 0.4, repeats come at 0.4, 0.2 and 0.1. The delay is
// at least one sample, since the line cannot be empty.
void Echo(Samples& s, float delaySeconds, float feedback, float wet) {
  const std::size_t d = std::max<std::size_t>(1, SampleAt(delaySeconds));
  std::vector<float> line(d, 0.0f);
  std::size_t at = 0;
  for (float& x : s) {
    const float y = line[at];
    line[at] = x + y * feedback;
    at = (at + 1) % d;
    x += y * wet;
  }
}

void Lowpass(Samples& s, float cutoffHz) {
  Svf f;
  f.Set(cutoffHz, 0.707f);
  for (float& x : s) x = f.Process(x).low;
}

void Highpass(Samples& s, float cutoffHz) {
  Svf f;
  f.Set(cutoffHz, 0.707f);
  for (float& x : s) x = f.Process(x).high;
}

void RemoveDc(Samples& s) {
  // One-pole DC blocker at about 10 Hz.
  float prevIn = 0.0f, prevOut = 0.0f;
  // About 0.9986: a constant input cancels in the difference, and what it left behind leaks away.
  const float r = 1.0f - 2.0f * kPi * 10.0f / kRate;
  for (float& x : s) {
    const float y = x - prevIn + r * prevOut;
    prevIn = x;
    prevOut = y;
    x = y;
  }
}

// Full scale stays at full scale while quiet parts rise, by about 2.07 times at a drive of 2. The
// drive must not be zero, which would divide zero by zero.
void SoftClip(Samples& s, float drive) {
  const float norm = std::tanh(drive);
  for (float& x : s) x = std::tanh(x * drive) / norm;
}

// Fades are cut to the clip length; where the two overlap, both apply.
void FadeEdges(Samples& s, float inSeconds, float outSeconds) {
  const std::size_t in = std::min(s.size(), SampleAt(inSeconds));
  const std::size_t out = std::min(s.size(), SampleAt(outSeconds));
  for (std::size_t i = 0; i < in; ++i) s[i] *= 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / in);
  for (std::size_t i = 0; i < out; ++i)
    s[s.size() - 1 - i] *= 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / out);
}

void Normalize(Samples& s, float peak) {
  const float p = Peak(s);
  // Silence has no peak to scale from and stays as it is.
  if (p <= 0.0f) return;
  const float k = peak / p;
  for (float& x : s) x *= k;
}

Samples MakeLoop(const Samples& rendered, float loopSeconds, float crossfadeSeconds) {
  const std::size_t n = SampleAt(loopSeconds);
  // The fade can use only what was rendered past the loop end: 2.3 s for a 2 s loop allows 0.3 s.
  // With nothing to spare, the loop is a plain copy.
  const std::size_t x = std::min(SampleAt(crossfadeSeconds), rendered.size() > n ? rendered.size() - n : 0);
  Samples loop(rendered.begin(), rendered.begin() + static_cast<std::ptrdiff_t>(std::min(n, rendered.size())));
  for (std::size_t i = 0; i < x; ++i) {
    // At i = 0 the head is the very sample that followed the loop's last one, so the seam is the
    // rendering's own continuation; over the fade the original head takes over.
    const float u = static_cast<float>(i) / x;
    // The squares of the two gains add up to 1, which holds the loudness steady when head and tail
    // are unrelated, as with noise.
    const float head = std::sin(0.5f * kPi * u), tail = std::cos(0.5f * kPi * u);
    loop[i] = rendered[i] * head + rendered[n + i] * tail;
  }
  return loop;
}

float Peak(const Samples& s) {
  float p = 0.0f;
  for (float x : s) p = std::max(p, std::fabs(x));
  return p;
}

float Rms(const Samples& s, std::size_t from, std::size_t count) {
  // The default count means up to the end and is handled apart, because adding it to a start
  // position would wrap around.
  const std::size_t end = std::min(s.size(), count == static_cast<std::size_t>(-1) ? s.size() : from + count);
  if (from >= end) return 0.0f;
  double sum = 0.0;
  for (std::size_t i = from; i < end; ++i) sum += static_cast<double>(s[i]) * s[i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(end - from)));
}

}  // namespace assetgen::sound
