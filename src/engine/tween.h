#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

class GameObject;

// Standard easing curves (Penner's). Each maps 0 to 0 and 1 to 1; Back and Elastic overshoot on the way.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  OutElastic,
  OutBounce,
};

// Names as the animation files spell them ("outBack", "inOutQuad", "linear"; case does not matter).
std::optional<Ease> TryEaseFromName(std::string_view name);
// Like TryEaseFromName; an unknown name logs a warning and gives the default ease, OutQuad.
Ease EaseFromName(std::string_view name);
// The eased fraction for a linear fraction t; t is clamped to [0, 1].
float Evaluate(Ease ease, float t);

// Whether the text of an animation file (resources/Animations/<name>.json) describes a playable animation;
// what is wrong is logged. For tools that check animation files without playing them.
bool IsPlayableAnimation(const std::string& name, const std::string& text);

// Identifies a running tween or named animation; 0 is "none". Ids are never reused, not even by a
// later Engine, so a stale id can never stop somebody else's tween.
using TweenId = std::uint64_t;

// How long a tween runs when its options name no duration, in seconds.
inline constexpr float kTweenDefaultDuration = 1.0f;

struct TweenOptions {
  float duration = kTweenDefaultDuration;  // seconds of one cycle; 0 or less snaps at once
  float delay = 0.0f;                      // seconds before the start values are read and it begins
  Ease ease = Ease::OutQuad;
  bool local = true;      // positions and rotations: relative to the parent, else in world space
  bool realTime = false;  // runs on real time, so it keeps going while the game is paused
  int loops = 0;          // cycles played again after the first; -1 repeats forever
  bool pingPong = false;  // every other cycle plays backwards
  std::function<void()> onComplete = nullptr;  // after the last cycle; never for Stop/StopAll or a destroyed object
};

// Moves, scales, rotates and fades objects over time. Tweens advance once per frame right after the
// components' Update, on game time (frozen at time scale 0) unless realTime is set. A tween begins
// advancing in the frame after the one it was made in, so a tween of duration d made between frames
// lands on its target in the frame that takes the clock past d.
//
// Start values are read when the tween begins (after its delay), so a delayed MoveBy moves from wherever
// the object is then. A tween on an object that is destroyed ends silently; one on an inactive object
// goes on. Callbacks may start or stop tweens on any object, including the one that just finished.
// Several tweens on the same property of one object all write it, the newest last.
class Tween {
 public:
  static constexpr float defaultDuration = kTweenDefaultDuration;

  static TweenId MoveTo(GameObject& object, glm::vec3 target, TweenOptions options = {});
  static TweenId MoveBy(GameObject& object, glm::vec3 delta, TweenOptions options = {});
  // Scale is always the local scale.
  static TweenId ScaleTo(GameObject& object, glm::vec3 target, TweenOptions options = {});
  static TweenId ScaleBy(GameObject& object, glm::vec3 delta, TweenOptions options = {});
  // Turns along the shortest way to the orientation given by the Euler angles.
  static TweenId RotateTo(GameObject& object, glm::vec3 eulerDegrees, TweenOptions options = {});
  // Turns by the Euler angles, whole turns included (0, 0, 360 spins once around z). Local rotations
  // turn about the object's own axes, world ones about the world axes.
  static TweenId RotateBy(GameObject& object, glm::vec3 eulerDegrees, TweenOptions options = {});
  // Runs a number from `from` to `to`, handing each value to onUpdate (alphas, volumes, counters).
  // The tween belongs to `owner`: it ends with it and StopAll(owner) stops it.
  static TweenId ValueTo(GameObject& owner, float from, float to, std::function<void(float)> onUpdate,
                         TweenOptions options = {});

  // Plays resources/Animations/<animationName>.json on the object: its tracks run together, and when
  // the last one ends the animation's "onComplete" message goes to the components of this object and
  // then onComplete is called. A missing or malformed animation logs an error and returns 0.
  //
  //   { "onComplete": "MessageName",            (optional)
  //     "tracks": [ { "property": "position" | "localPosition" | "scale" | "rotation" (local),
  //                   "mode": "to" | "by" | "punch" | "shake",          (default "to")
  //                   "value": [x, y, z],   (rotation: Euler degrees; punch/shake: the amplitude)
  //                   "duration": s, "delay": s, "ease": "outBack", "loops": n, "pingPong": bool,
  //                   "realTime": bool } ] }    (defaults as in TweenOptions)
  //
  // "punch" goes out by the value and comes back; "shake" jumps randomly around the start (from the
  // game's seeded Random) by up to the value, fading out. Both end exactly on the start.
  static TweenId Play(GameObject& object, const std::string& animationName, std::function<void()> onComplete = {});

  // Stops where it is, without completion callbacks.
  static void Stop(TweenId id);
  // Stops every tween and animation on the object, without completion callbacks.
  static void StopAll(GameObject& object);
  static bool IsTweening(GameObject& object);
  static bool IsRunning(TweenId id);
};

}  // namespace engine
