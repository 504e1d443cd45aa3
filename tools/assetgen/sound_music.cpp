#include "sound_music.h"

#include <algorithm>
#include <cmath>

namespace assetgen::sound {

namespace {

// A mellow electric piano: a low modulation index, so the tone stays round; no high partials
// to compete with the score jingles.
void Piano(Samples& s, float at, float midi, float hold, float gain) {
  const Adsr env{0.006f, 0.6f, 0.4f, 0.5f};
  AddFm(s, at, env.Length(hold), Note(midi), 1.0f, 0.9f, 0.3f, [env, hold](float t) { return env.At(t, hold); }, gain);
}

// A soft pad: a few harmonics, slow attack, gentle vibrato.
void Pad(Samples& s, float at, float midi, float hold, float gain) {
  ToneSpec spec;
  spec.harmonics = 5;
  spec.rolloff = 2.2f;
  spec.vibratoHz = 4.5f;
  spec.vibratoCents = 6.0f;
  AddTone(s, at, hold, Note(midi), Adsr{0.35f, 0.4f, 0.8f, 0.6f}, spec, gain);
}

void Bass(Samples& s, float at, float midi, float hold, float gain) {
  ToneSpec spec;
  spec.harmonics = 4;
  spec.rolloff = 2.5f;
  AddTone(s, at, hold, Note(midi), Adsr{0.01f, 0.2f, 0.6f, 0.15f}, spec, gain);
}

// A chord progression, one chord per bar: the notes of each chord (lowest is the bass's root).
struct Bar {
  float root;
  float chord[4];
};

Samples Render(const Bar* bars, int count, float bpm, bool lively, std::uint32_t seed) {
  const float beat = 60.0f / bpm;
  const float bar = beat * 4.0f;
  const float length = bar * static_cast<float>(count);
  const float tail = 1.5f;
  Samples s;
  Noise n(seed);
  // Rendered twice over, so the second pass's start carries the first pass's ringing tails and the
  // loop joins without a gap.
  for (int pass = 0; pass < 2; ++pass) {
    for (int b = 0; b < count; ++b) {
      const float at = pass * length + b * bar;
      const Bar& c = bars[b];
      for (float midi : c.chord) Pad(s, at, midi, bar * 0.92f, 0.07f);
      if (lively) {
        // Bass on one and three, a light arpeggio in eighths.
        Bass(s, at, c.root, beat * 1.6f, 0.32f);
        Bass(s, at + 2.0f * beat, c.root + 7.0f, beat * 1.4f, 0.26f);
        for (int e = 0; e < 8; ++e) {
          const float midi = c.chord[(e * 3 + b) % 4] + 12.0f;
          Piano(s, at + e * beat * 0.5f, midi, beat * 0.3f, 0.08f * (e % 2 == 0 ? 1.0f : 0.7f));
        }
        // A soft shaker on the off-beats keeps it moving.
        for (int e = 0; e < 8; ++e)
          AddNoise(s, at + (e + 0.5f) * beat * 0.5f, 0.08f, n,
                   {Strike(0.004f, 0.025f), [](float) { return 3800.0f; }, 0.8f, FilterMode::Band, 1}, 0.05f);
      } else {
        // Bass held through the bar, the piano spelling the chord slowly.
        Bass(s, at, c.root, bar * 0.9f, 0.3f);
        for (int q = 0; q < 4; ++q) Piano(s, at + q * beat, c.chord[q] + 12.0f, beat * 0.8f, 0.09f);
      }
    }
  }
  Lowpass(s, lively ? 4200.0f : 3000.0f);
  Reverb(s, 0.6f, 0.45f, 0.22f);
  RemoveDc(s);
  // Keep the second pass: its start already rings with the end of the first.
  Samples loop(s.begin() + static_cast<std::ptrdiff_t>(SampleAt(length)),
               s.begin() + static_cast<std::ptrdiff_t>(std::min(s.size(), SampleAt(length * 2.0f + tail))));
  loop = MakeLoop(loop, length, tail);
  // The player turns it down to a bed under the table's sounds (its volume in the start scene).
  Normalize(loop, 0.5f);
  return loop;
}

}  // namespace

Samples MenuMusic() {
  // Cmaj7, Am7, Fmaj7, G6 twice, slowly.
  static const Bar bars[] = {{36, {60, 64, 67, 71}}, {33, {57, 60, 64, 67}}, {41, {57, 60, 64, 65}},
                             {43, {55, 59, 62, 64}}, {36, {60, 64, 67, 71}}, {33, {57, 60, 64, 67}},
                             {41, {57, 60, 64, 65}}, {43, {55, 59, 62, 65}}};
  return Render(bars, 8, 80.0f, false, 901);
}

Samples GameMusic() {
  // F, G, Em7, Am7 with a turn to Dm7, G: bright but unhurried.
  static const Bar bars[] = {{41, {60, 65, 69, 72}}, {43, {62, 67, 71, 74}}, {40, {59, 62, 64, 67}},
                             {45, {60, 64, 67, 69}}, {41, {60, 65, 69, 72}}, {43, {62, 67, 71, 74}},
                             {38, {60, 62, 65, 69}}, {43, {59, 62, 65, 67}}};
  return Render(bars, 8, 104.0f, true, 902);
}

}  // namespace assetgen::sound
