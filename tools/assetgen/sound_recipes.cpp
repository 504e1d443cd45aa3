#include "sound_recipes.h"

#include "sound_music.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace assetgen::sound {

namespace {

Curve Constant(float v) {
  return [v](float) { return v; };
}
// An exponential glide from `from` to `to` Hz with time constant `tau`.
Curve Glide(float from, float to, float tau) {
  return [=](float t) { return to + (from - to) * std::exp(-t / tau); };
}
// A geometric sweep from `from` to `to` Hz over `seconds`, then holding `to`.
Curve Sweep(float from, float to, float seconds) {
  return [=](float t) { return from * std::pow(to / from, std::clamp(t / seconds, 0.0f, 1.0f)); };
}
Curve Held(Adsr env, float hold) {
  return [env, hold](float t) { return env.At(t, hold); };
}

// One-shots start and end at rest and leave headroom for the mix: several sounds overlap in play.
Samples Finish(Samples s, float seconds, float peak, float fadeOut = 0.03f) {
  RemoveDc(s);
  s.resize(SampleAt(seconds), 0.0f);
  FadeEdges(s, 0.002f, fadeOut);
  Normalize(s, peak);
  return s;
}

Samples FinishLoop(Samples rendered, float seconds, float crossfade, float peak) {
  RemoveDc(rendered);
  Samples loop = MakeLoop(rendered, seconds, crossfade);
  Normalize(loop, peak);
  return loop;
}

// ---- instruments of the jingles ----

// The arcade lead: a hollow, rounded square-like tone with a touch of vibrato. Its upper
// harmonics fall away steeply, so a jingle sits in the middle of the range, not in the sharp
// band the ear is most sensitive to.
void Pulse(Samples& s, float at, float midi, float hold, float gain) {
  ToneSpec spec;
  spec.harmonics = 7;
  spec.rolloff = 1.6f;
  spec.oddOnly = true;
  spec.vibratoHz = 5.5f;
  spec.vibratoCents = 9.0f;
  AddTone(s, at, hold, Note(midi), Adsr{0.004f, 0.06f, 0.55f, 0.09f}, spec, gain);
}

// A soft FM chime over the lead, for the sparkle on scores: a gentle index and a whole-number
// ratio keep it sweet rather than piercing.
void Bell(Samples& s, float at, float midi, float gain, float tau = 0.45f) {
  AddFm(s, at, tau * 6.0f, Note(midi), 2.0f, 1.1f, tau * 0.3f, Strike(0.003f, tau), gain * 0.8f);
}

// A brass-like section tone whose harmonics open up after the attack, as a horn's do.
void Brass(Samples& s, float at, float midi, float hold, float gain) {
  ToneSpec spec;
  spec.harmonics = 18;
  spec.rolloff = 1.1f;
  spec.vibratoHz = 5.0f;
  spec.vibratoCents = 12.0f;
  spec.brightness = [](float t) { return std::min(1.0f, 0.25f + t * 7.0f) * (1.0f - 0.35f * std::min(1.0f, t / 0.6f)); };
  AddTone(s, at, hold, Note(midi), Adsr{0.025f, 0.12f, 0.8f, 0.18f}, spec, gain);
}

// A soft electric-piano tone for the calmer tunes.
void Keys(Samples& s, float at, float midi, float hold, float gain) {
  const Adsr env{0.003f, 0.4f, 0.45f, 0.25f};
  AddFm(s, at, env.Length(hold), Note(midi), 1.0f, 1.6f, 0.25f, Held(env, hold), gain);
  AddFm(s, at, env.Length(hold), Note(midi + 12), 1.0f, 0.6f, 0.1f, Held(env, hold), gain * 0.25f);
}

// A round bass: odd harmonics falling off steeply (a triangle-like tone).
void Bass(Samples& s, float at, float midi, float hold, float gain) {
  ToneSpec spec;
  spec.harmonics = 9;
  spec.rolloff = 2.0f;
  spec.oddOnly = true;
  AddTone(s, at, hold, Note(midi), Adsr{0.006f, 0.15f, 0.7f, 0.1f}, spec, gain);
}

// Tiny high pings scattered over a stretch: coins, sparkles.
void Sparkle(Samples& s, Noise& n, float from, float to, int count, float lowMidi, float highMidi, float gain) {
  for (int i = 0; i < count; ++i) {
    const float at = n.Uniform(from, to);
    const float midi = std::round(n.Uniform(lowMidi, highMidi));
    AddFm(s, at, 0.25f, Note(midi), 2.0f, 1.2f, 0.03f, Strike(0.001f, 0.04f), gain * n.Uniform(0.4f, 1.0f));
  }
}

// Short bursts of band-limited noise at random moments: crackle of fire, debris, grit.
void Crackles(Samples& s, Noise& n, float from, float to, int count, float lowHz, float highHz, float gain,
              const Curve& density = nullptr) {
  for (int i = 0; i < count; ++i) {
    const float at = n.Uniform(from, to);
    if (density && n.Uniform(0.0f, 1.0f) > density(at)) continue;
    const float tau = n.Uniform(0.0008f, 0.004f);
    NoiseSpec spec{Strike(0.0003f, tau), Constant(n.Uniform(lowHz, highHz)), 1.5f, FilterMode::Band, 1};
    const float g = gain * std::pow(n.Uniform(0.1f, 1.0f), 2.0f);
    AddNoise(s, at, tau * 8.0f, n, spec, g);
  }
}

// ---- the ball on the table ----

// The rolling loops sound under every flight at full volume, so they sit below the one-shots.
Samples Roll() {
  const float length = 2.0f, fade = 0.3f, total = length + fade;
  Noise n(101);
  Samples s;
  // A heavy ball on wooden lanes: a low rumble that swells with each turn of the ball (5 turns a
  // second, a whole number over the loop so the loop keeps the beat).
  AddNoise(s, 0, total, n,
           {[](float t) { return 0.78f + 0.22f * std::sin(2 * kPi * 5.0f * t); }, Constant(150.0f), 0.8f,
            FilterMode::Low, 2},
           1.0f);
  // The hollow lane under it resonates a little.
  AddNoise(s, 0, total, n, {Constant(1.0f), Constant(380.0f), 5.0f, FilterMode::Band, 1}, 0.22f);
  // Board joints, passed about twelve times a second with a little irregularity.
  for (float at = 0.0f; at < total; at += 1.0f / 12.0f)
    AddModal(s, at + n.Uniform(0.0f, 0.01f), 170.0f, {{1.0f, 1.0f, 0.018f}, {2.4f, 0.4f, 0.009f}}, 0.12f);
  // Fine grit of the lane surface.
  AddNoise(s, 0, total, n, {Constant(1.0f), Constant(2200.0f), 0.9f, FilterMode::Band, 1}, 0.035f);
  Lowpass(s, 3500.0f);
  return FinishLoop(s, length, fade, 0.42f);
}

Samples RollBackboard() {
  const float length = 1.5f, fade = 0.25f, total = length + fade;
  Noise n(102);
  Samples s;
  // On the backboard's hard wood the roll is brighter and quicker, with a woody ring.
  AddNoise(s, 0, total, n,
           {[](float t) { return 0.7f + 0.3f * std::sin(2 * kPi * 8.0f * t); }, Constant(260.0f), 0.8f,
            FilterMode::Low, 2},
           0.6f);
  AddNoise(s, 0, total, n, {Constant(1.0f), Constant(1150.0f), 3.0f, FilterMode::Band, 1}, 0.35f);
  AddNoise(s, 0, total, n, {Constant(1.0f), Constant(2600.0f), 4.0f, FilterMode::Band, 1}, 0.15f);
  for (float at = 0.0f; at < total; at += 1.0f / 18.0f)
    AddModal(s, at + n.Uniform(0.0f, 0.006f), 620.0f,
             {{1.0f, 1.0f, 0.012f}, {2.6f, 0.5f, 0.006f}, {4.3f, 0.25f, 0.003f}}, 0.1f);
  Lowpass(s, 6000.0f);
  return FinishLoop(s, length, fade, 0.42f);
}

Samples Launch() {
  Noise n(103);
  Samples s;
  // The push: a short low thump whose pitch drops.
  AddSine(s, 0.0f, 0.3f, Glide(120.0f, 48.0f, 0.05f), Strike(0.002f, 0.05f), 0.8f);
  // The whoosh of the ball leaving fast: band noise sweeping up, then away.
  AddNoise(s, 0.005f, 0.7f, n,
           {[](float t) { return std::min(1.0f, t / 0.06f) * std::exp(-std::max(0.0f, t - 0.06f) / 0.14f); },
            [](float t) { return t < 0.2f ? 350.0f * std::pow(10.0f, t / 0.2f) : 3500.0f - 4000.0f * (t - 0.2f); },
            1.4f, FilterMode::Band, 2},
           1.4f);
  // The first rumble of the roll.
  AddNoise(s, 0.0f, 0.5f, n, {Strike(0.01f, 0.12f), Constant(220.0f), 0.7f, FilterMode::Low, 2}, 0.6f);
  Reverb(s, 0.3f, 0.4f, 0.12f);
  return Finish(s, 0.65f, 0.7f, 0.08f);
}

Samples FireLaunch() {
  Noise n(104);
  Samples s;
  AddSine(s, 0.0f, 0.4f, Glide(100.0f, 40.0f, 0.08f), Strike(0.003f, 0.08f), 0.9f);
  // A deep, fiery whoosh: wider and longer than the plain launch, with a growl.
  AddNoise(s, 0.0f, 1.1f, n,
           {[](float t) {
              return std::min(1.0f, t / 0.08f) * std::exp(-std::max(0.0f, t - 0.08f) / 0.3f) *
                     (0.8f + 0.2f * std::sin(2 * kPi * 23.0f * t));
            },
            Sweep(250.0f, 2500.0f, 0.35f), 0.9f, FilterMode::Band, 2},
           1.5f);
  AddNoise(s, 0.0f, 1.1f, n, {Strike(0.04f, 0.35f), Constant(500.0f), 0.7f, FilterMode::Low, 2}, 0.9f);
  SoftClip(s, 1.8f);
  // Flames crackle after it.
  Crackles(s, n, 0.03f, 0.95f, 70, 1800.0f, 6500.0f, 0.9f, [](float t) { return std::exp(-t / 0.5f); });
  // A rising tone of the flare.
  AddSine(s, 0.02f, 0.5f, Sweep(300.0f, 1200.0f, 0.4f), Strike(0.05f, 0.15f), 0.12f);
  Reverb(s, 0.5f, 0.35f, 0.2f);
  return Finish(s, 1.1f, 0.75f, 0.15f);
}

Samples AlleyBank() {
  Noise n(105);
  Samples s;
  // A wooden knock: the side rail's modes, the high ones dying fastest.
  AddModal(s, 0.0f, 235.0f, {{1.0f, 1.0f, 0.035f}, {2.57f, 0.6f, 0.02f}, {4.1f, 0.35f, 0.011f}, {6.3f, 0.2f, 0.006f}},
           1.0f);
  AddNoise(s, 0.0f, 0.03f, n, {Strike(0.0004f, 0.004f), Constant(3200.0f), 1.2f, FilterMode::Band, 1}, 0.5f);
  AddSine(s, 0.0f, 0.2f, Glide(110.0f, 85.0f, 0.02f), Strike(0.001f, 0.03f), 0.35f);
  Reverb(s, 0.2f, 0.5f, 0.1f);
  return Finish(s, 0.3f, 0.7f, 0.05f);
}

Samples HitRubber() {
  Noise n(106);
  Samples s;
  // A rubber bumper: the ball bounces off with a springy "boing" whose pitch drops and wobbles.
  auto boing = [](float base) {
    return [base](float t) {
      return base * (1.0f + 0.7f * std::exp(-t / 0.025f)) *
             (1.0f + 0.07f * std::sin(2 * kPi * 16.0f * t) * std::exp(-t / 0.12f));
    };
  };
  AddSine(s, 0.0f, 0.45f, boing(170.0f), Strike(0.002f, 0.11f), 1.0f);
  AddSine(s, 0.0f, 0.3f, boing(340.0f * 1.01f), Strike(0.002f, 0.05f), 0.3f);
  AddNoise(s, 0.0f, 0.05f, n, {Strike(0.001f, 0.008f), Constant(900.0f), 0.8f, FilterMode::Low, 1}, 0.4f);
  return Finish(s, 0.45f, 0.7f, 0.06f);
}

Samples HitBacking() {
  Noise n(107);
  Samples s;
  // The heavy backboard: a low thud with a dull board resonance.
  AddSine(s, 0.0f, 0.45f, Glide(85.0f, 55.0f, 0.05f), Strike(0.003f, 0.09f), 1.0f);
  AddModal(s, 0.0f, 130.0f, {{1.0f, 0.8f, 0.06f}, {1.7f, 0.5f, 0.04f}, {2.9f, 0.3f, 0.02f}, {4.6f, 0.15f, 0.01f}},
           0.7f);
  AddNoise(s, 0.0f, 0.12f, n, {Strike(0.001f, 0.02f), Constant(500.0f), 0.7f, FilterMode::Low, 2}, 0.8f);
  Reverb(s, 0.4f, 0.5f, 0.15f);
  return Finish(s, 0.5f, 0.75f, 0.08f);
}

Samples HitGuard() {
  Noise n(108);
  Samples s;
  // A small plastic guard: a hard, short tick.
  AddModal(s, 0.0f, 1900.0f, {{1.0f, 1.0f, 0.012f}, {1.63f, 0.6f, 0.008f}, {2.7f, 0.4f, 0.005f}, {4.2f, 0.2f, 0.003f}},
           1.0f);
  AddNoise(s, 0.0f, 0.01f, n, {Strike(0.0003f, 0.0015f), Constant(4000.0f), 0.7f, FilterMode::High, 1}, 0.5f);
  return Finish(s, 0.12f, 0.6f, 0.03f);
}

Samples BallClack() {
  Noise n(109);
  Samples s;
  // Two hard balls meeting: a sharp click and a glassy, inharmonic ring.
  AddModal(s, 0.0f, 2900.0f,
           {{1.0f, 1.0f, 0.03f}, {1.52f, 0.7f, 0.025f}, {2.33f, 0.5f, 0.018f}, {3.41f, 0.3f, 0.012f}}, 1.0f);
  AddNoise(s, 0.0f, 0.01f, n, {Strike(0.0002f, 0.002f), Constant(5500.0f), 1.0f, FilterMode::Band, 1}, 0.8f);
  Reverb(s, 0.2f, 0.3f, 0.08f);
  return Finish(s, 0.25f, 0.7f, 0.05f);
}

Samples Hole() {
  Noise n(110);
  Samples s;
  // The ball catches the rim, drops with a hollow "bloop" and settles in the cup with two bounces.
  AddModal(s, 0.0f, 520.0f, {{1.0f, 1.0f, 0.02f}, {2.2f, 0.5f, 0.01f}}, 0.45f);
  AddSine(s, 0.02f, 0.3f, Glide(560.0f, 170.0f, 0.06f), Strike(0.004f, 0.07f), 0.8f);
  const float bounces[][2] = {{0.13f, 1.0f}, {0.31f, 0.45f}, {0.42f, 0.22f}, {0.49f, 0.1f}};
  for (const auto& [at, g] : bounces) {
    AddSine(s, at, 0.25f, Glide(120.0f, 80.0f, 0.03f), Strike(0.002f, 0.05f), 0.7f * g);
    AddModal(s, at, 330.0f, {{1.0f, 1.0f, 0.04f}, {1.9f, 0.5f, 0.02f}, {3.1f, 0.25f, 0.01f}}, 0.4f * g);
    AddNoise(s, at, 0.05f, n, {Strike(0.001f, 0.01f), Constant(700.0f), 0.8f, FilterMode::Low, 1}, 0.3f * g);
  }
  Reverb(s, 0.5f, 0.4f, 0.25f);
  return Finish(s, 0.85f, 0.7f, 0.15f);
}

// ---- scores and bonuses ----

// The rising score jingles share a lead and a chime; more points, more notes, higher and longer.
Samples ScoreRun(const std::vector<float>& notes, float step, float lastHold, float peak, bool fanfare) {
  Noise n(200 + static_cast<std::uint32_t>(notes.size()));
  Samples s;
  float at = 0.0f;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const bool last = i + 1 == notes.size();
    const float hold = last ? lastHold : step * 0.8f;
    Pulse(s, at, notes[i], hold, 0.55f);
    Bell(s, at, notes[i], 0.22f, last ? 0.5f : 0.25f);
    at += step;
  }
  if (fanfare) {
    // The top scores end on a sparkle of chimes over the last note.
    Sparkle(s, n, at - step, at + lastHold, 10, notes.back() + 7.0f, notes.back() + 24.0f, 0.12f);
  }
  Echo(s, 0.09f, 0.25f, 0.18f);
  Reverb(s, 0.4f, 0.4f, 0.15f);
  Lowpass(s, 3200.0f);
  return Finish(s, at - step + lastHold + 0.35f, peak, 0.12f);
}

Samples Score10() {
  Samples s;
  Pulse(s, 0.0f, 79.0f, 0.05f, 0.55f);
  Bell(s, 0.0f, 79.0f, 0.2f, 0.08f);
  Reverb(s, 0.2f, 0.5f, 0.08f);
  Lowpass(s, 3200.0f);
  return Finish(s, 0.2f, 0.55f, 0.06f);
}
// Each ends a step above the one before: G, A, C, E, G, and the fanfare's C.
Samples Score20() { return ScoreRun({76, 81}, 0.07f, 0.1f, 0.58f, false); }
Samples Score30() { return ScoreRun({76, 79, 84}, 0.07f, 0.13f, 0.6f, false); }
Samples Score40() { return ScoreRun({76, 79, 84, 88}, 0.07f, 0.16f, 0.62f, false); }
Samples Score50() { return ScoreRun({72, 76, 79, 84, 91}, 0.065f, 0.3f, 0.65f, true); }

Samples Score100() {
  Noise n(210);
  Samples s;
  // A short fanfare: three pick-up notes into a held top note, then the full chord over a drum roll.
  const float beat = 0.11f;
  const float line[][3] = {{67, 0, 0.09f}, {67, 1, 0.09f}, {67, 2, 0.09f}, {72, 3, 0.35f}, {67, 6.5f, 0.08f},
                           {72, 7.5f, 0.8f}};
  for (const auto& [midi, beatAt, hold] : line) {
    Brass(s, beatAt * beat, midi, hold, 0.45f);
    Brass(s, beatAt * beat, midi - 5.0f, hold, 0.25f);
  }
  const float chordAt = 7.5f * beat;
  for (float midi : {60.0f, 64.0f, 67.0f, 76.0f}) Brass(s, chordAt, midi, 0.8f, 0.22f);
  Bass(s, chordAt, 48.0f, 0.8f, 0.5f);
  // Timpani-like boom under the chord, and a snare roll leading into it.
  AddSine(s, chordAt, 0.9f, Glide(75.0f, 65.0f, 0.05f), Strike(0.003f, 0.25f), 0.6f);
  for (int i = 0; i < 12; ++i) {
    const float at = 3.5f * beat + i * (3.5f * beat / 12.0f);
    AddNoise(s, at, 0.06f, n, {Strike(0.001f, 0.012f), Constant(3000.0f), 0.6f, FilterMode::High, 1},
             0.12f + 0.02f * i);
  }
  Sparkle(s, n, chordAt, chordAt + 0.7f, 14, 84.0f, 96.0f, 0.08f);
  Reverb(s, 0.6f, 0.35f, 0.22f);
  Lowpass(s, 4000.0f);
  return Finish(s, chordAt + 1.2f, 0.75f, 0.25f);
}

Samples BonusBall() {
  Samples s;
  // The extra ball: a quick, bouncy run up to a high note, the arcade's "one more life".
  const float notes[] = {76, 79, 88, 84, 86, 91};
  float at = 0.0f;
  for (float midi : notes) {
    Pulse(s, at, midi, 0.06f, 0.5f);
    at += 0.08f;
  }
  Pulse(s, at, 96.0f, 0.35f, 0.5f);
  Bell(s, at, 96.0f, 0.25f, 0.5f);
  Bass(s, 0.0f, 52.0f, 0.3f, 0.35f);
  Bass(s, at, 60.0f, 0.35f, 0.35f);
  Echo(s, 0.12f, 0.3f, 0.25f);
  Reverb(s, 0.4f, 0.4f, 0.15f);
  return Finish(s, at + 0.75f, 0.72f, 0.2f);
}

Samples BonusMultiplier() {
  Noise n(220);
  Samples s;
  // The multiplier: a power-up that climbs, triads stepping up a semitone at a time, faster and
  // faster, landing on a bright held chord.
  float at = 0.0f, step = 0.075f;
  for (int k = 0; k < 10; ++k) {
    const float root = 67.0f + k;
    for (float offset : {0.0f, 4.0f, 7.0f}) {
      Keys(s, at, root + offset, step * 0.7f, 0.22f);
      at += step / 3.0f;
    }
    step *= 0.93f;
  }
  for (float midi : {79.0f, 83.0f, 86.0f, 91.0f}) Brass(s, at, midi, 0.4f, 0.25f);
  AddSine(s, 0.0f, at, Sweep(200.0f, 800.0f, at), [at](float t) { return 0.5f * t / at; }, 0.2f);
  Sparkle(s, n, at, at + 0.4f, 8, 91.0f, 103.0f, 0.12f);
  Reverb(s, 0.5f, 0.35f, 0.2f);
  return Finish(s, at + 0.8f, 0.72f, 0.2f);
}

Samples BonusTickets() {
  Noise n(230);
  Samples s;
  // Tickets: the ring of a prize counter, a metallic "ka-ching" and a shower of coin chimes.
  AddNoise(s, 0.0f, 0.12f, n, {Strike(0.002f, 0.03f), Constant(2500.0f), 1.0f, FilterMode::Band, 1}, 0.35f);
  AddModal(s, 0.02f, 1250.0f, {{1.0f, 1.0f, 0.05f}, {1.41f, 0.7f, 0.04f}, {2.76f, 0.4f, 0.03f}}, 0.35f);
  for (auto [at, midi] : {std::pair{0.1f, 95.0f}, std::pair{0.22f, 100.0f}}) {
    AddFm(s, at, 1.2f, Note(midi), 1.4f, 3.0f, 0.15f, Strike(0.001f, 0.35f), 0.45f);
    AddFm(s, at, 1.2f, Note(midi - 12.0f), 1.4f, 2.0f, 0.15f, Strike(0.001f, 0.3f), 0.25f);
  }
  Sparkle(s, n, 0.3f, 1.1f, 36, 96.0f, 108.0f, 0.22f);
  Keys(s, 0.22f, 76.0f, 0.5f, 0.2f);
  Keys(s, 0.22f, 80.0f, 0.5f, 0.16f);
  Reverb(s, 0.5f, 0.3f, 0.2f);
  return Finish(s, 1.45f, 0.72f, 0.25f);
}

Samples BonusExplosion() {
  Noise n(240);
  Samples s;
  // A big, round explosion: sub boom, a blast whose brightness falls away, then debris.
  AddSine(s, 0.0f, 1.2f, Glide(70.0f, 30.0f, 0.25f), Strike(0.005f, 0.28f), 1.0f);
  AddNoise(s, 0.0f, 1.5f, n,
           {Strike(0.003f, 0.35f), [](float t) { return 200.0f + 5000.0f * std::exp(-t / 0.12f); }, 0.8f,
            FilterMode::Low, 2},
           1.3f);
  SoftClip(s, 1.6f);
  Crackles(s, n, 0.08f, 1.2f, 90, 800.0f, 5000.0f, 0.45f, [](float t) { return std::exp(-t / 0.45f); });
  Reverb(s, 0.7f, 0.3f, 0.3f);
  return Finish(s, 1.6f, 0.8f, 0.3f);
}

// A glide of a rich tone with a swept noise breath: the slow-motion swooshes.
Samples Swoosh(float fromHz, float toHz, float seconds, std::uint32_t seed, bool falling) {
  Noise n(seed);
  Samples s;
  const float total = seconds + 0.4f;
  const Curve env = [seconds, falling](float t) {
    const float attack = falling ? 0.05f : seconds * 0.7f;
    const float up = std::min(1.0f, t / attack);
    const float down = t < attack ? 1.0f : std::exp(-(t - attack) / (falling ? seconds * 0.45f : 0.12f));
    return up * down;
  };
  for (int h = 1; h <= 6; ++h) {
    const Curve f = Sweep(fromHz * h, toHz * h, seconds);
    AddSine(s, 0.0f, total, f, env, 0.5f / h);
  }
  AddNoise(s, 0.0f, total, n, {env, Sweep(fromHz * 4.0f, toHz * 4.0f, seconds), 2.0f, FilterMode::Band, 2}, 0.9f);
  Reverb(s, 0.8f, 0.3f, 0.35f);
  return Finish(s, total, 0.65f, 0.2f);
}
Samples SlowStart() { return Swoosh(900.0f, 110.0f, 1.0f, 250, true); }
Samples SlowEnd() { return Swoosh(130.0f, 900.0f, 0.75f, 251, false); }

Samples FireLoop() {
  const float length = 2.5f, fade = 0.3f, total = length + fade;
  Noise n(260);
  Samples s;
  // The roar of the flames, breathing slowly (whole cycles over the loop), with hiss and crackle.
  AddNoise(s, 0.0f, total, n,
           {[](float t) {
              return 0.7f + 0.15f * std::sin(2 * kPi * 0.8f * t) + 0.1f * std::sin(2 * kPi * 1.2f * t + 1.0f) +
                     0.05f * std::sin(2 * kPi * 3.2f * t);
            },
            Constant(480.0f), 0.7f, FilterMode::Low, 2},
           0.8f);
  AddNoise(s, 0.0f, total, n, {Constant(1.0f), Constant(3200.0f), 0.8f, FilterMode::Band, 1}, 0.06f);
  Crackles(s, n, 0.0f, total, static_cast<int>(total * 30.0f), 1500.0f, 7000.0f, 0.3f);
  // Now and then a bigger pop of a bursting ember.
  for (int i = 0; i < 7; ++i) {
    const float at = n.Uniform(0.0f, total);
    AddModal(s, at, n.Uniform(180.0f, 320.0f), {{1.0f, 1.0f, 0.015f}, {2.3f, 0.4f, 0.006f}}, 0.12f);
  }
  return FinishLoop(s, length, fade, 0.55f);
}

Samples FireFoom() {
  Noise n(270);
  Samples s;
  // Flames bursting out at the sides: a swelling "foom" that opens up and dies down.
  const Curve env = [](float t) { return std::min(1.0f, t / 0.07f) * std::exp(-std::max(0.0f, t - 0.07f) / 0.3f); };
  AddNoise(s, 0.0f, 1.3f, n,
           {env, [](float t) { return t < 0.1f ? 200.0f + 23000.0f * t : 300.0f + 2000.0f * std::exp(-(t - 0.1f) / 0.25f); },
            0.9f, FilterMode::Low, 2},
           1.4f);
  AddSine(s, 0.0f, 1.0f, Glide(60.0f, 38.0f, 0.2f), Strike(0.03f, 0.25f), 0.8f);
  SoftClip(s, 2.0f);
  Crackles(s, n, 0.05f, 1.0f, 40, 1500.0f, 6000.0f, 0.5f, [](float t) { return std::exp(-t / 0.4f); });
  Reverb(s, 0.6f, 0.3f, 0.25f);
  return Finish(s, 1.3f, 0.75f, 0.25f);
}

// ---- the game's own moments ----

// A bell with the partials of a cast bell (hum, prime, tierce, quint, nominal, and above).
void StartBell(Samples& s, float at, float frequency, float gain) {
  AddModal(s, at, frequency,
           {{0.5f, 0.35f, 0.5f}, {1.0f, 1.0f, 0.45f}, {1.19f, 0.45f, 0.35f}, {1.5f, 0.3f, 0.3f}, {2.0f, 0.45f, 0.25f},
            {2.74f, 0.22f, 0.15f}, {3.76f, 0.14f, 0.09f}, {5.1f, 0.08f, 0.05f}},
           gain);
}

Samples GameBegin() {
  Samples s;
  // The cabinet's start bell: ding-ding-ding, the last one left to ring.
  StartBell(s, 0.0f, 1320.0f, 0.6f);
  StartBell(s, 0.16f, 1320.0f, 0.6f);
  StartBell(s, 0.32f, 1760.0f, 0.75f);
  Reverb(s, 0.5f, 0.3f, 0.2f);
  return Finish(s, 1.9f, 0.7f, 0.5f);
}

Samples GameStart() {
  Samples s;
  // "Ready": a quick upbeat pick-up into a bright chord.
  const float notes[] = {79, 84, 88};
  float at = 0.0f;
  for (float midi : notes) {
    Pulse(s, at, midi, 0.07f, 0.45f);
    at += 0.09f;
  }
  for (float midi : {84.0f, 88.0f, 91.0f}) Pulse(s, at, midi, 0.28f, 0.3f);
  Bell(s, at, 103.0f, 0.2f, 0.4f);
  Bass(s, at, 48.0f, 0.28f, 0.45f);
  Reverb(s, 0.4f, 0.4f, 0.15f);
  return Finish(s, at + 0.6f, 0.7f, 0.2f);
}

Samples GameEnd() {
  Samples s;
  // The game is over: a gentle falling phrase that settles home.
  const float line[][3] = {{76, 0.0f, 0.2f}, {74, 0.22f, 0.2f}, {72, 0.44f, 0.2f}, {67, 0.66f, 0.25f},
                           {72, 0.95f, 0.7f}};
  for (const auto& [midi, at, hold] : line) Keys(s, at, midi, hold, 0.4f);
  for (float midi : {60.0f, 64.0f, 67.0f}) Keys(s, 0.95f, midi, 0.7f, 0.2f);
  Bass(s, 0.0f, 48.0f, 0.6f, 0.35f);
  Bass(s, 0.66f, 43.0f, 0.25f, 0.35f);
  Bass(s, 0.95f, 36.0f, 0.7f, 0.4f);
  Reverb(s, 0.6f, 0.35f, 0.25f);
  return Finish(s, 2.1f, 0.7f, 0.4f);
}

Samples PerfectTune() {
  Noise n(280);
  Samples s;
  // A perfect game: a short, triumphant melody with bass, chords and chimes (eighths at 150 bpm).
  const float e = 0.2f;
  const float melody[][3] = {{72, 0, 1}, {76, 1, 1}, {79, 2, 1}, {84, 3, 1}, {83, 4, 1}, {79, 5, 1}, {76, 6, 1},
                             {79, 7, 1}, {81, 8, 1}, {77, 9, 1}, {81, 10, 1}, {84, 11, 1}, {83, 12, 1}, {86, 13, 1},
                             {88, 14, 0.5f}, {86, 14.5f, 0.5f}, {84, 15, 2.5f}};
  for (const auto& [midi, at, len] : melody) {
    Pulse(s, at * e, midi, len * e * 0.85f, 0.42f);
    Bell(s, at * e, midi + 12.0f, 0.1f, 0.3f);
  }
  const float bass[][2] = {{48, 0}, {48, 2}, {52, 4}, {52, 6}, {53, 8}, {53, 10}, {55, 12}, {55, 14}, {48, 15}};
  for (const auto& [midi, at] : bass) Bass(s, at * e, midi, (at == 15 ? 2.5f : 1.6f) * e, 0.45f);
  const float chords[][4] = {{0, 60, 64, 67}, {4, 59, 64, 67}, {8, 60, 65, 69}, {12, 59, 62, 67}, {15, 60, 64, 67}};
  for (const auto& c : chords)
    for (int i = 1; i < 4; ++i) Keys(s, c[0] * e, c[i], (c[0] == 15 ? 2.5f : 3.6f) * e, 0.12f);
  Sparkle(s, n, 15.0f * e, 15.0f * e + 0.6f, 16, 96.0f, 108.0f, 0.1f);
  Reverb(s, 0.55f, 0.35f, 0.2f);
  return Finish(s, 15.0f * e + 0.9f, 0.72f, 0.4f);
}

Samples Cheer() {
  Noise n(290);
  Samples s;
  const float total = 2.6f;
  // A crowd: many voices, each a breathy vowel (noise through two formants) on a sung pitch,
  // swelling in and falling away at its own moments.
  for (int v = 0; v < 40; ++v) {
    const float start = n.Uniform(0.0f, 0.35f);
    const float hold = n.Uniform(1.0f, 1.7f);
    const float pitch = n.Uniform(170.0f, 380.0f);
    const float f1 = n.Uniform(550.0f, 850.0f), f2 = n.Uniform(1050.0f, 1700.0f);
    const Adsr env{n.Uniform(0.12f, 0.35f), 0.3f, 0.75f, n.Uniform(0.3f, 0.6f)};
    Samples voice;
    ToneSpec spec;
    spec.harmonics = 30;
    spec.rolloff = 1.0f;
    spec.vibratoHz = n.Uniform(4.0f, 7.0f);
    spec.vibratoCents = n.Uniform(20.0f, 60.0f);
    AddTone(voice, 0.0f, hold, pitch, env, spec, 0.5f);
    AddNoise(voice, 0.0f, env.Length(hold), n, {Held(env, hold), nullptr, 0.7f, FilterMode::Low, 1}, 0.25f);
    Svf a, b;
    a.Set(f1, 4.0f);
    b.Set(f2, 5.0f);
    Samples shaped(voice.size());
    for (std::size_t i = 0; i < voice.size(); ++i) shaped[i] = a.Process(voice[i]).band + 0.6f * b.Process(voice[i]).band;
    const std::size_t at = SampleAt(start);
    if (s.size() < at + shaped.size()) s.resize(at + shaped.size(), 0.0f);
    const float g = n.Uniform(0.5f, 1.0f);
    for (std::size_t i = 0; i < shaped.size(); ++i) s[at + i] += g * shaped[i];
  }
  // Clapping: a dozen clappers at their own pace.
  for (int c = 0; c < 12; ++c) {
    const float period = n.Uniform(0.16f, 0.26f);
    for (float at = n.Uniform(0.1f, 0.4f); at < 2.1f; at += period * n.Uniform(0.9f, 1.1f)) {
      const float g = 0.25f * (at < 1.6f ? 1.0f : (2.1f - at) / 0.5f);
      AddNoise(s, at, 0.05f, n, {Strike(0.0005f, 0.007f), Constant(n.Uniform(1200.0f, 2200.0f)), 1.2f,
                                 FilterMode::Band, 1},
               g);
    }
  }
  // And someone whistles.
  AddSine(s, 0.45f, 0.6f, [](float t) { return 1900.0f + 900.0f * std::min(1.0f, t / 0.25f) + 40.0f * std::sin(2 * kPi * 6 * t); },
          Strike(0.06f, 0.18f), 0.12f);
  Reverb(s, 0.8f, 0.3f, 0.3f);
  return Finish(s, total, 0.7f, 0.5f);
}

Samples Select() {
  Samples s;
  // A soft, short click of a menu button: a rounded tick with a little body.
  AddSine(s, 0.0f, 0.08f, Glide(1500.0f, 1050.0f, 0.01f), Strike(0.0008f, 0.012f), 1.0f);
  AddModal(s, 0.0f, 2600.0f, {{1.0f, 1.0f, 0.004f}, {1.7f, 0.4f, 0.002f}}, 0.25f);
  Lowpass(s, 6000.0f);
  return Finish(s, 0.08f, 0.45f, 0.02f);
}

const std::map<std::string, Recipe, std::less<>>& Recipes() {
  static const std::map<std::string, Recipe, std::less<>> recipes = {
      {"gameBeginClip", {false, GameBegin}},
      {"gameStartClip", {false, GameStart}},
      {"gameEndClip", {false, GameEnd}},
      {"perfectGameTune", {false, PerfectTune}},
      {"gameCheer", {false, Cheer}},
      {"score10Clip", {false, Score10}},
      {"score20Clip", {false, Score20}},
      {"score30Clip", {false, Score30}},
      {"score40Clip", {false, Score40}},
      {"score50Clip", {false, Score50}},
      {"score100Clip", {false, Score100}},
      {"bonusLong1Clip", {false, BonusBall}},
      {"bonusLong2Clip", {false, BonusMultiplier}},
      {"bonusLong3Clip", {false, BonusTickets}},
      {"bonusExplosionClip", {false, BonusExplosion}},
      {"slowStartClip", {false, SlowStart}},
      {"slowEndClip", {false, SlowEnd}},
      {"fireLoopClip", {true, FireLoop}},
      {"fireFoomClip", {false, FireFoom}},
      {"launchClip", {false, Launch}},
      {"fireLaunchClip", {false, FireLaunch}},
      {"rollClip", {true, Roll}},
      {"rollBackboardClip", {true, RollBackboard}},
      {"holeClip", {false, Hole}},
      {"ballClackClip", {false, BallClack}},
      {"alleyBankClip", {false, AlleyBank}},
      {"hitRubberClip", {false, HitRubber}},
      {"hitBackingClip", {false, HitBacking}},
      {"hitGuardClip", {false, HitGuard}},
      {"selectClip", {false, Select}},
      {"menuMusicClip", {true, MenuMusic}},
      {"gameMusicClip", {true, GameMusic}},
  };
  return recipes;
}

}  // namespace

const Recipe* RecipeFor(std::string_view role) {
  const auto& recipes = Recipes();
  auto it = recipes.find(role);
  return it == recipes.end() ? nullptr : &it->second;
}

Samples RenderPlaceholder() {
  Samples s;
  Keys(s, 0.0f, 76.0f, 0.08f, 0.5f);
  return Finish(s, 0.3f, 0.5f, 0.1f);
}

}  // namespace assetgen::sound
