/*
 * Animates object transforms and plain numbers along easing curves, one step per frame. The Tween
 * calls and the parsed JSON animations both end up as tracks, grouped into an entry that one
 * runner per engine keeps in its list. Each frame the runner adds the frame time to a track's
 * clock, turns the clock into an eased fraction and writes the result to the transform or hands it
 * to a callback. An entry whose tracks are all done sends its message first and then calls its
 * completion callback. Stopping only marks an entry dead; the sweep at the end of the frame step
 * removes it.
 */
#include "engine/tween.h"

#include <array>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>
#include <tweeny/easing.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/json_text.h"
#include "engine/random.h"
#include "engine/resources.h"

namespace engine {

// ---- easing ----

namespace {

struct EaseName {
  std::string_view name;
  Ease ease;
};

// The declared size must match the rows. A missing row would leave a value-initialised entry, an
// empty name paired with Linear, and an empty string would then be accepted as an ease.
constexpr std::array<EaseName, 14> kEaseNames{{
    {"linear", Ease::Linear},
    {"inQuad", Ease::InQuad},
    {"outQuad", Ease::OutQuad},
    {"inOutQuad", Ease::InOutQuad},
    {"inCubic", Ease::InCubic},
    {"outCubic", Ease::OutCubic},
    {"inOutCubic", Ease::InOutCubic},
    {"inSine", Ease::InSine},
    {"outSine", Ease::OutSine},
    {"inOutSine", Ease::InOutSine},
    {"inBack", Ease::InBack},
    {"outBack", Ease::OutBack},
    {"outElastic", Ease::OutElastic},
    {"outBounce", Ease::OutBounce},
}};

// Folds ASCII letters only, so the result does not depend on the locale. The size check comes
// first because one index then serves both views.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

// Leaves the choice of fallback to the caller: EaseFromName substitutes a default, while
// ParseAnimation rejects the whole animation.
std::optional<Ease> TryEaseFromName(std::string_view name) {
  for (const auto& entry : kEaseNames) {
    if (SameLetters(entry.name, name)) return entry.ease;
  }
  return std::nullopt;
}

Ease EaseFromName(std::string_view name) {
  if (auto ease = TryEaseFromName(name)) return *ease;
  spdlog::warn("Unknown ease '{}', using outQuad", name);
  return Ease::OutQuad;
}

// The negated comparison also catches NaN, which gives 0. Between the ends each curve runs from 0
// to 1, so the result is a fraction to blend with: InQuad at 0.5 gives 0.25. Callers must accept
// results outside [0, 1] from the overshooting curves.
float Evaluate(Ease ease, float t) {
  // The ends are pinned so a finished tween lands exactly on its values, whatever the curve's rounding.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear: return E::linear.run(t, 0.0f, 1.0f);
    case Ease::InQuad: return E::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuad: return E::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuad: return E::quadraticInOut.run(t, 0.0f, 1.0f);
    case Ease::InCubic: return E::cubicIn.run(t, 0.0f, 1.0f);
    case Ease::OutCubic: return E::cubicOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCubic: return E::cubicInOut.run(t, 0.0f, 1.0f);
    case Ease::InSine: return E::sinusoidalIn.run(t, 0.0f, 1.0f);
    case Ease::OutSine: return E::sinusoidalOut.run(t, 0.0f, 1.0f);
    case Ease::InOutSine: return E::sinusoidalInOut.run(t, 0.0f, 1.0f);
    case Ease::InBack: return E::backIn.run(t, 0.0f, 1.0f);
    case Ease::OutBack: return E::backOut.run(t, 0.0f, 1.0f);
    case Ease::OutElastic: return E::elasticOut.run(t, 0.0f, 1.0f);
    case Ease::OutBounce: return E::bounceOut.run(t, 0.0f, 1.0f);
  }
  // Reached only by a value that is no enumerator, which then behaves as linear.
  return t;
}

// ---- the runner ----

namespace {

// Value touches no transform; it feeds the track's onUpdate. Animation files cannot name Rotation
// or Value, because PropertyFromName never returns them.
enum class Property { LocalPosition, Position, Scale, LocalRotation, Rotation, Value };
// Punch and Shake come only from animation files; the Tween calls build To and By.
enum class Mode { To, By, Punch, Shake };

// Tolerance for the frame clock, which sums float frame times: a tween of 1 s run at 60 frames a second
// must finish on frame 60 whichever way the sum rounds.
constexpr double kClockSlack = 1e-6;
constexpr float kPi = 3.14159265358979323846f;

// The fixed description of a track, with no running state, so a cached animation can be played
// many times by copying its specs.
struct TrackSpec {
  Property property = Property::LocalPosition;
  Mode mode = Mode::To;
  // Its meaning follows the mode: a target for To, a difference for By, an amplitude for Punch and
  // Shake. Rotations give it in degrees.
  glm::vec3 value{0.0f};
  float duration = kTweenDefaultDuration;
  float delay = 0.0f;
  Ease ease = Ease::OutQuad;
  int loops = 0;
  bool pingPong = false;
  bool realTime = false;
};

// A spec together with the progress of one run. Begin fills the start and end values, Advance
// moves the clock, Apply writes the result.
struct Track {
  TrackSpec spec;
  float from = 0.0f, to = 0.0f;  // numbers
  std::function<void(float)> onUpdate;

  double clock = 0.0;  // seconds since the tween was made, its delay included
  // Set once the start values have been read, which happens a single time, so later cycles restart
  // from the same values.
  bool begun = false;
  bool done = false;
  glm::vec3 startVec{0.0f}, endVec{0.0f};
  // glm's constructor takes w first, so both start as the identity.
  glm::quat startRot{1.0f, 0.0f, 0.0f, 0.0f}, endRot{1.0f, 0.0f, 0.0f, 0.0f};
};

// One tween, or one named animation with its tracks; the unit Stop and the callbacks work on.
struct Entry {
  TweenId id = 0;
  // Tested for null before use, since the object may be destroyed between frames or by a callback
  // in the middle of one.
  Ref<GameObject> target;
  std::vector<Track> tracks;
  std::string message;  // sent to the object's components when every track is done
  std::function<void()> onComplete;
  // Lets Step pass over an entry in the frame that created it.
  std::int64_t madeInFrame = 0;
  bool dead = false;
};

struct Animation {
  std::vector<TrackSpec> tracks;
  std::string onComplete;
};

// The counter is static rather than a runner member, so it carries on when a new engine makes a
// new runner. Incrementing before returning makes the first id 1 and leaves 0 free for "none".
TweenId NextTweenId() {
  static TweenId last = 0;
  return ++last;
}

// The weighted sum yields exactly a at 0 and exactly b at 1, which a + (b - a) * e may miss by
// rounding. Fractions past 1 extrapolate: from 10 to 20 at 1.1 gives 21.
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float e) { return a * (1.0f - e) + b * e; }
glm::quat EulerQuat(const glm::vec3& degrees) { return glm::quat(glm::radians(degrees)); }
bool IsRotation(Property p) { return p == Property::LocalRotation || p == Property::Rotation; }

glm::vec3 ShakeOffset(const glm::vec3& amplitude) {
  // Three separate statements fix the order of the draws. As arguments of one call they could be
  // evaluated in any order, and the same seed could then give different shakes on different
  // compilers.
  const float x = Random::Range(-1.0f, 1.0f);
  const float y = Random::Range(-1.0f, 1.0f);
  const float z = Random::Range(-1.0f, 1.0f);
  return amplitude * glm::vec3(x, y, z);
}

// Unlike ease names, property and mode names must match in case. "rotation" means the local one.
std::optional<Property> PropertyFromName(const std::string& name) {
  if (name == "position") return Property::Position;
  if (name == "localPosition") return Property::LocalPosition;
  if (name == "scale") return Property::Scale;
  if (name == "rotation") return Property::LocalRotation;
  return std::nullopt;
}

std::optional<Mode> ModeFromName(const std::string& name) {
  if (name == "to") return Mode::To;
  if (name == "by") return Mode::By;
  if (name == "punch") return Mode::Punch;
  if (name == "shake") return Mode::Shake;
  return std::nullopt;
}

// All or nothing: one bad track rejects the whole animation, so the caller gets either a complete
// animation or null with the reason logged.
std::shared_ptr<const Animation> ParseAnimation(const std::string& name, const std::string& text) {
  using nlohmann::json;
  const json doc = ParseJson(text);
  if (doc.is_discarded()) {
    spdlog::error("Animation '{}' is not valid JSON or nests too deep", name);
    return nullptr;
  }
  auto fail = [&name](const std::string& why) {
    spdlog::error("Animation '{}' is malformed: {}", name, why);
    return nullptr;
  };
  auto animation = std::make_shared<Animation>();
  // at(), get() and value() throw on a missing key or a wrong type; the single catch below turns
  // those into the same logged failure as the explicit checks.
  try {
    // The top level may also be a bare list of tracks, which then has no completion message.
    const json* tracks = &doc;
    if (doc.is_object()) {
      if (!doc.contains("tracks")) return fail("no \"tracks\" list");
      tracks = &doc.at("tracks");
      animation->onComplete = doc.value("onComplete", std::string());
    }
    if (!tracks->is_array() || tracks->empty()) return fail("\"tracks\" must be a non-empty list");
    for (const json& t : *tracks) {
      if (!t.is_object()) return fail("a track is not an object");
      TrackSpec spec;
      const std::string property = t.at("property").get<std::string>();
      auto p = PropertyFromName(property);
      if (!p) return fail("unknown property '" + property + "'");
      spec.property = *p;
      const std::string mode = t.value("mode", std::string("to"));
      auto m = ModeFromName(mode);
      if (!m) return fail("unknown mode '" + mode + "'");
      spec.mode = *m;
      const json& value = t.at("value");
      if (!value.is_array() || value.size() < 2 || value.size() > 3) return fail("\"value\" must be [x, y] or [x, y, z]");
      // A missing third number keeps the spec's initial 0, so [3, 4] becomes (3, 4, 0). With "by"
      // that leaves z unchanged; with "to" it drives z to 0.
      for (std::size_t i = 0; i < value.size(); ++i) spec.value[static_cast<int>(i)] = value.at(i).get<float>();
      spec.duration = t.value("duration", kTweenDefaultDuration);
      spec.delay = t.value("delay", 0.0f);
      // Written as negated comparisons so that NaN would be refused too. Zero passes and means an
      // immediate snap.
      if (!(spec.duration >= 0.0f) || !(spec.delay >= 0.0f)) return fail("negative duration or delay");
      const std::string ease = t.value("ease", std::string("outQuad"));
      auto e = TryEaseFromName(ease);
      if (!e) return fail("unknown ease '" + ease + "'");
      spec.ease = *e;
      spec.loops = t.value("loops", 0);
      // Stricter than MakeTrack, which turns values below -1 into -1 instead of failing.
      if (spec.loops < -1) return fail("\"loops\" below -1");
      spec.pingPong = t.value("pingPong", false);
      spec.realTime = t.value("realTime", false);
      animation->tracks.push_back(spec);
    }
  } catch (const json::exception& ex) {
    return fail(ex.what());
  }
  return animation;
}

// Owned by the Engine as a service, so every engine gets its own tweens and nothing outlives it.
class TweenRunner {
 public:
  TweenRunner() : engine_(Engine::Get()) {
    // The engine drops its frame hooks before its services, so this never runs on a dead runner.
    engine_.AddFrameHook([this] { Step(); });
  }
  // The frame hook holds this object's address, so a copy would have no hook and its tweens would
  // stand still.
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // Takes ownership of the tracks and callbacks and returns the id under which the entry can be
  // stopped. The new entry goes to the end of the list, so it writes after the older ones.
  TweenId Add(GameObject& object, std::vector<Track> tracks, std::string message, std::function<void()> onComplete) {
    auto entry = std::make_unique<Entry>();
    entry->id = NextTweenId();
    entry->target = Ref<GameObject>(&object);
    entry->tracks = std::move(tracks);
    entry->message = std::move(message);
    entry->onComplete = std::move(onComplete);
    entry->madeInFrame = engine_.time().frameCount;
    for (Track& track : entry->tracks) {
      // Undelayed tracks read their start values during the call, not in the next frame, so a move
      // made by other code in between does not shift the start. Delayed tracks are begun by
      // Advance.
      if (track.spec.delay <= 0.0f) Begin(object, track);
    }
    TweenId id = entry->id;
    entries_.push_back(std::move(entry));
    return id;
  }

  // Successful parses are cached by name for the runner's lifetime and shared between plays.
  // Failures are not cached, so each further attempt loads, parses and logs again.
  std::shared_ptr<const Animation> FindAnimation(const std::string& name) {
    if (auto it = animations_.find(name); it != animations_.end()) return it->second;
    auto asset = engine_.resources().Load<TextAsset>("Animations/" + name);
    if (!asset) {
      spdlog::error("Animation '{}' not found (Animations/{}.json)", name, name);
      return nullptr;
    }
    auto animation = ParseAnimation(name, asset->text);
    if (animation) animations_[name] = animation;
    return animation;
  }

  // Only marks the entry, because this may be called from a callback while Step is walking the
  // list. The id of a finished or unknown tween matches nothing and has no effect.
  void Stop(TweenId id) {
    for (auto& e : entries_) {
      if (e->id == id) e->dead = true;
    }
  }

  void StopAll(const GameObject& object) {
    for (auto& e : entries_) {
      if (e->target.get() == &object) e->dead = true;
    }
  }

  // A track still waiting out its delay counts as tweening. Dead entries are skipped because they
  // stay in the list until the next sweep.
  bool IsTweening(const GameObject& object) const {
    for (const auto& e : entries_) {
      if (!e->dead && e->target.get() == &object) return true;
    }
    return false;
  }

  bool IsRunning(TweenId id) const {
    for (const auto& e : entries_) {
      // Ids are unique, so the first match settles it. A tween whose object is gone reports false
      // even before Step has noticed.
      if (e->id == id) return !e->dead && e->target;
    }
    return false;
  }

 private:
  void Step() {
    const TimeState& time = engine_.time();
    // Callbacks may add entries (not advanced before next frame) or stop any of them (only marked
    // here), so entries are reached by index and swept once the pass is over.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      // A callback that adds a tween can make the vector reallocate. The entry itself lives on the
      // heap, so this pointer stays valid through the pass.
      Entry* entry = entries_[i].get();
      if (entry->dead || entry->madeInFrame == time.frameCount) continue;
      bool allDone = true;
      for (Track& track : entry->tracks) {
        // Fetched again for each track, since an earlier track's callback may have destroyed the
        // object.
        GameObject* object = entry->target.get();
        if (!object) break;
        if (!track.done) Advance(*object, track, track.spec.realTime ? time.unscaledDeltaTime : time.deltaTime);
        // A callback that stopped this entry also keeps its remaining tracks from moving in this
        // frame.
        if (entry->dead) break;
        allDone = allDone && track.done;
      }
      if (entry->dead) continue;
      // Must come before the allDone test: leaving the loop early for a lost object can leave
      // allDone true.
      if (!entry->target) {
        entry->dead = true;  // the object went away: end without a word
        continue;
      }
      if (allDone) Finish(*entry);
    }
    // Keeps the survivors in creation order, on which the rule that the newest tween writes last
    // depends.
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->dead; });
  }

  // Marks the entry dead before running foreign code, so callbacks no longer see this tween as
  // running and may start a new one on the same object. The message and callback are moved out,
  // and so are used once.
  void Finish(Entry& entry) {
    entry.dead = true;
    std::string message = std::move(entry.message);
    std::function<void()> onComplete = std::move(entry.onComplete);
    if (!message.empty()) {
      if (GameObject* object = entry.target.get()) {
        // Straight to this object's components: other objects may share its name.
        std::vector<Ref<Component>> receivers;
        // Collects references first because a handler may add or remove components, which would
        // disturb a loop over the live list. A component destroyed meanwhile reads as null and is
        // skipped.
        for (const auto& c : object->components()) receivers.emplace_back(c.get());
        bool handled = false;
        for (auto& ref : receivers) {
          // The call stands left of the || so that it is made for every component. The other way
          // round, the first one to handle the message would silence the rest.
          if (Component* c = ref.get()) handled = c->HandleMessage(message, "") || handled;
        }
        if (!handled) spdlog::debug("Animation end message '{}' has no receiver on '{}'", message, object->name());
      }
    }
    if (onComplete) onComplete();
  }

  // Reads the start values and derives absolute end values from them. Punch and Shake get no end
  // values, as they return to the start; a Value track already carries its numbers.
  static void Begin(GameObject& object, Track& track) {
    track.begun = true;
    const TrackSpec& s = track.spec;
    Transform& t = object.transform();
    switch (s.property) {
      case Property::Position: track.startVec = t.position(); break;
      case Property::LocalPosition: track.startVec = t.localPosition(); break;
      case Property::Scale: track.startVec = t.localScale(); break;
      case Property::Rotation: track.startRot = t.rotation(); break;
      case Property::LocalRotation: track.startRot = t.localRotation(); break;
      case Property::Value: return;
    }
    // Both end values are computed whatever the property; Apply reads only the one that fits it.
    if (s.mode == Mode::To) {
      track.endVec = s.value;
      track.endRot = EulerQuat(s.value);
    } else if (s.mode == Mode::By) {
      // For scale this is a sum, not a factor: scale 1 by 0.5 ends at 1.5.
      track.endVec = track.startVec + s.value;
      // Multiplying on the left turns about the world axes, on the right about the object's own.
      // Apply must use the same sides, or the last step would jump.
      track.endRot = s.property == Property::Rotation ? EulerQuat(s.value) * track.startRot
                                                      : track.startRot * EulerQuat(s.value);
    }
  }

  // Adds the frame time and works out the position from the total clock rather than in increments,
  // so errors do not build up in the animated value. With delay 0.5 and duration 2, a clock of 1.5
  // gives a linear fraction of 0.5.
  static void Advance(GameObject& object, Track& track, float dt) {
    const TrackSpec& s = track.spec;
    track.clock += static_cast<double>(dt);
    if (!track.begun) {
      if (track.clock + kClockSlack < s.delay) return;
      // The clock is not reset here, so time beyond the delay counts towards the motion: a delay
      // of 0.5 passed at 0.52 starts 0.02 s in.
      Begin(object, track);
    }
    const double active = track.clock - s.delay;
    const double duration = s.duration;
    const bool endless = s.loops < 0;
    // loops counts repeats after the first cycle, so 2 means three cycles. For endless tracks this
    // comes to 0 or less and is not used.
    const double cycles = static_cast<double>(s.loops) + 1.0;
    // A zero duration finishes at once even when endless, which also keeps the division below from
    // dividing by zero.
    if (duration <= 0.0 || (!endless && active + kClockSlack >= cycles * duration)) {
      track.done = true;
      // An even number of ping-pong cycles comes back to the start.
      const bool backAtStart = s.pingPong && !endless && s.loops % 2 == 1;
      // Bypasses the curve, so the end does not depend on how far the last frame overshot. With
      // pingPong and loops 1 there are two cycles, and the fraction is 0.
      Apply(object, track, backAtStart ? 0.0f : 1.0f, true);
      return;
    }
    const double position = active / duration;
    const double cycle = std::floor(position);
    // The whole part counts finished cycles and the rest is progress in the current one: 5 s at
    // duration 2 is position 2.5, so cycle 2 at 0.5.
    float linear = static_cast<float>(position - cycle);
    // Odd cycles are mirrored before easing, so the way back retraces the same curve: position
    // 1.75 becomes 0.25.
    if (s.pingPong && std::fmod(cycle, 2.0) >= 1.0) linear = 1.0f - linear;
    Apply(object, track, Evaluate(s.ease, linear), false);
  }

  // e is the eased fraction; `final` lands exactly on the end values (punch and shake: the start).
  static void Apply(GameObject& object, Track& track, float e, bool final) {
    const TrackSpec& s = track.spec;
    if (s.property == Property::Value) {
      const float v = track.from * (1.0f - e) + track.to * e;
      // The callback may stop tweens or destroy the object, so nothing here uses the object
      // afterwards.
      if (track.onUpdate) track.onUpdate(v);
      return;
    }
    glm::vec3 offset{0.0f};
    // Half a sine wave over the eased fraction, peaking at the full value when e is 0.5. With
    // OutQuad that comes early, at about 0.29 of the duration. The final step skips it because the
    // sine of a float pi is not exactly 0.
    if (!final && s.mode == Mode::Punch) offset = s.value * std::sin(kPi * e);
    // The amplitude shrinks with the eased fraction: OutQuad at half time has e = 0.75, leaving a
    // quarter of it. The final step draws no random numbers.
    if (!final && s.mode == Mode::Shake) offset = ShakeOffset(s.value * (1.0f - e));

    Transform& t = object.transform();
    if (IsRotation(s.property)) {
      glm::quat r;
      if (s.mode == Mode::To || s.mode == Mode::By) {
        // The stored ends are used as they are, which avoids rounding in the interpolation.
        if (e == 0.0f) {
          r = track.startRot;
        } else if (e == 1.0f) {
          r = track.endRot;
        } else if (s.mode == Mode::To) {
          r = glm::slerp(track.startRot, track.endRot, e);
        } else {
          // Built from the angle rather than slerped, so whole turns turn.
          const glm::quat step = EulerQuat(s.value * e);
          // A turn of 360 degrees at 0.5 gives a step of 180, whereas its start and end
          // orientations are the same and interpolating them would show no motion.
          r = s.property == Property::Rotation ? step * track.startRot : track.startRot * step;
        }
      } else {
        const glm::quat step = EulerQuat(offset);
        r = s.property == Property::Rotation ? step * track.startRot : track.startRot * step;
        if (final) r = track.startRot;
      }
      if (s.property == Property::Rotation) {
        t.SetRotation(r);
      } else {
        t.SetLocalRotation(r);
      }
      return;
    }

    // By shares this path with To because Begin already made its end value absolute.
    glm::vec3 v = (s.mode == Mode::To || s.mode == Mode::By) ? Lerp(track.startVec, track.endVec, e)
                                                             : track.startVec + offset;
    switch (s.property) {
      case Property::Position: t.SetPosition(v); break;
      case Property::LocalPosition: t.SetLocalPosition(v); break;
      case Property::Scale: t.SetLocalScale(v); break;
      // Rotations and Value have returned above.
      default: break;
    }
  }

  Engine& engine_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::unordered_map<std::string, std::shared_ptr<const Animation>> animations_;
};

// ---- facade ----

TweenRunner& Runner() { return Engine::Get().Service<TweenRunner>(); }

// Queries and stops need no runner of their own: without one there is nothing to find.
TweenRunner* ExistingRunner() {
  Engine* engine = Engine::TryGet();
  return engine ? engine->FindService<TweenRunner>() : nullptr;
}

// Copies the options that describe motion. Two are left out: local is already resolved into the
// property by the caller, and onComplete belongs to the entry.
Track MakeTrack(Property property, Mode mode, glm::vec3 value, const TweenOptions& options) {
  Track track;
  track.spec.property = property;
  track.spec.mode = mode;
  track.spec.value = value;
  track.spec.duration = options.duration;
  track.spec.delay = options.delay;
  track.spec.ease = options.ease;
  track.spec.loops = options.loops < -1 ? -1 : options.loops;
  track.spec.pingPong = options.pingPong;
  track.spec.realTime = options.realTime;
  return track;
}

// Takes the options by reference to move onComplete out of them. MakeTrack has finished reading
// them by then, since arguments are evaluated before the body runs.
TweenId Single(GameObject& object, Track track, TweenOptions& options) {
  std::vector<Track> tracks;
  tracks.push_back(std::move(track));
  return Runner().Add(object, std::move(tracks), {}, std::move(options.onComplete));
}

Property PositionProperty(const TweenOptions& o) { return o.local ? Property::LocalPosition : Property::Position; }
Property RotationProperty(const TweenOptions& o) { return o.local ? Property::LocalRotation : Property::Rotation; }

}  // namespace

TweenId Tween::MoveTo(GameObject& object, glm::vec3 target, TweenOptions options) {
  return Single(object, MakeTrack(PositionProperty(options), Mode::To, target, options), options);
}

TweenId Tween::MoveBy(GameObject& object, glm::vec3 delta, TweenOptions options) {
  return Single(object, MakeTrack(PositionProperty(options), Mode::By, delta, options), options);
}

TweenId Tween::ScaleTo(GameObject& object, glm::vec3 target, TweenOptions options) {
  return Single(object, MakeTrack(Property::Scale, Mode::To, target, options), options);
}

TweenId Tween::ScaleBy(GameObject& object, glm::vec3 delta, TweenOptions options) {
  return Single(object, MakeTrack(Property::Scale, Mode::By, delta, options), options);
}

TweenId Tween::RotateTo(GameObject& object, glm::vec3 eulerDegrees, TweenOptions options) {
  return Single(object, MakeTrack(RotationProperty(options), Mode::To, eulerDegrees, options), options);
}

TweenId Tween::RotateBy(GameObject& object, glm::vec3 eulerDegrees, TweenOptions options) {
  return Single(object, MakeTrack(RotationProperty(options), Mode::By, eulerDegrees, options), options);
}

// The owner only limits the tween's lifetime; its transform is left alone. onUpdate is not called
// here but from the first advance on, so the first value reported is normally already past `from`:
// 0 to 10 in 1 s, linear, at 60 frames a second starts at about 0.17.
TweenId Tween::ValueTo(GameObject& owner, float from, float to, std::function<void(float)> onUpdate,
                       TweenOptions options) {
  Track track = MakeTrack(Property::Value, Mode::To, glm::vec3(0.0f), options);
  track.from = from;
  track.to = to;
  track.onUpdate = std::move(onUpdate);
  return Single(owner, std::move(track), options);
}

TweenId Tween::Play(GameObject& object, const std::string& animationName, std::function<void()> onComplete) {
  TweenRunner& runner = Runner();
  auto animation = runner.FindAnimation(animationName);
  // Nothing was started, so onComplete is dropped without being called.
  if (!animation) return 0;
  std::vector<Track> tracks;
  tracks.reserve(animation->tracks.size());
  for (const TrackSpec& spec : animation->tracks) {
    Track track;
    // Copied because the cached animation is shared and const, while each play needs its own
    // clocks and start values.
    track.spec = spec;
    tracks.push_back(std::move(track));
  }
  return runner.Add(object, std::move(tracks), animation->onComplete, std::move(onComplete));
}

void Tween::Stop(TweenId id) {
  if (TweenRunner* runner = ExistingRunner()) runner->Stop(id);
}

void Tween::StopAll(GameObject& object) {
  if (TweenRunner* runner = ExistingRunner()) runner->StopAll(object);
}

bool Tween::IsTweening(GameObject& object) {
  TweenRunner* runner = ExistingRunner();
  return runner && runner->IsTweening(object);
}

bool Tween::IsRunning(TweenId id) {
  TweenRunner* runner = ExistingRunner();
  return runner && runner->IsRunning(id);
}

// Goes straight to the parser, so it needs no runner and neither reads nor fills the animation
// cache.
bool IsPlayableAnimation(const std::string& name, const std::string& text) { return ParseAnimation(name, text) != nullptr; }

}  // namespace engine
