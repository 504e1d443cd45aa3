#pragma once

// A small offline synthesiser for the game's sound effects and jingles: oscillators, envelopes,
// filtered noise, modal (struck-object) tones, reverb and the finishing steps every clip needs.
// Everything is deterministic: noise comes from seeded generators, nothing reads a clock.

#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen::sound {

constexpr int kRate = 44100;
constexpr float kPi = 3.14159265358979f;

using Samples = std::vector<float>;
// A value over time, in seconds from the start of the note or effect.
using Curve = std::function<float(float t)>;

Samples Silence(float seconds);
inline std::size_t SampleAt(float seconds) { return seconds <= 0.0f ? 0 : static_cast<std::size_t>(seconds * kRate + 0.5f); }
inline float Seconds(const Samples& s) { return static_cast<float>(s.size()) / kRate; }

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float Note(float midi);

// Seeded white noise (xorshift), so the same seed always gives the same sound.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float White();                      // uniform in [-1, 1]
  float Uniform(float lo, float hi);  // uniform in [lo, hi]

 private:
  std::uint32_t state_;
};

// State-variable filter (trapezoidal integration), cheap to sweep sample by sample.
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  void Set(float cutoffHz, float q);
  Out Process(float x);

 private:
  float a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1;
  float ic1_ = 0, ic2_ = 0;
};

// Envelopes.
// Attack-decay-sustain-release of a note held for `hold` seconds (release starts at `hold`).
struct Adsr {
  float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.2f;
  float At(float t, float hold) const;
  float Length(float hold) const { return hold + release; }
};
// A percussive envelope: a short linear attack, then exponential decay with time constant `tau`.
Curve Strike(float attack, float tau);

// Sources, mixed into `out` starting at `at` seconds (the buffer grows when needed).
enum class FilterMode { Low, Band, High };
struct NoiseSpec {
  Curve envelope;
  Curve cutoff;  // Hz over time
  float q = 0.7f;
  FilterMode mode = FilterMode::Low;
  int stages = 1;  // cascaded filters for a steeper slope
};
void AddNoise(Samples& out, float at, float seconds, Noise& noise, const NoiseSpec& spec, float gain);

// A sine whose frequency follows `frequency` over time (glides, vibrato, drops).
void AddSine(Samples& out, float at, float seconds, const Curve& frequency, const Curve& envelope, float gain);

// Harmonic tone: harmonics 1..n with amplitude 1/n^rolloff (odd ones only for a hollow square-ish
// timbre), band-limited below Nyquist, with vibrato; a brass-like tone brightens with `brightness`.
struct ToneSpec {
  int harmonics = 12;
  float rolloff = 1.0f;
  bool oddOnly = false;
  float vibratoHz = 0.0f, vibratoCents = 0.0f;
  Curve brightness;  // 0..1 over time: fraction of the harmonics that sound (null: all)
};
void AddTone(Samples& out, float at, float hold, float frequency, const Adsr& env, const ToneSpec& spec, float gain);

// Two-operator FM: bells and electric pianos. The modulation index decays with `indexTau`.
void AddFm(Samples& out, float at, float seconds, float frequency, float ratio, float index, float indexTau,
           const Curve& envelope, float gain);

// A struck object: damped sine partials at the given frequency ratios.
struct Partial {
  float ratio, gain, tau;  // tau: decay time constant in seconds
};
void AddModal(Samples& out, float at, float frequency, const std::vector<Partial>& partials, float gain);

// Effects and finishing.
void Reverb(Samples& s, float roomSize, float damping, float wet);
void Echo(Samples& s, float delaySeconds, float feedback, float wet);
void Lowpass(Samples& s, float cutoffHz);
void Highpass(Samples& s, float cutoffHz);
void RemoveDc(Samples& s);
void SoftClip(Samples& s, float drive);
// Raised-cosine fades, so a clip starts and ends at rest.
void FadeEdges(Samples& s, float inSeconds, float outSeconds);
// Scales so that the largest magnitude is `peak`.
void Normalize(Samples& s, float peak);
// Turns a rendering longer than `loopSeconds` into a seamless loop of that length: the part beyond
// the loop end is cross-faded (equal power) into its beginning, so the last sample leads into the first.
Samples MakeLoop(const Samples& rendered, float loopSeconds, float crossfadeSeconds);

// Measurements, for checking rendered clips.
float Peak(const Samples& s);
float Rms(const Samples& s, std::size_t from = 0, std::size_t count = static_cast<std::size_t>(-1));

}  // namespace assetgen::sound
