/*
 * Drives coroutines by polling: awaiting stores a wait or a child in the promise, and Step checks
 * these before resuming. The wait factories capture their deadline or frame when called, not when
 * first checked.
 */
#include "engine/routine.h"

#include <spdlog/spdlog.h>

#include "engine/engine.h"

namespace engine {

namespace {
void ReportError(Routine::Handle h) {
  try {
    std::rethrow_exception(h.promise().error);
  } catch (const std::exception& e) {
    spdlog::error("Routine ended by an error: {}", e.what());
  } catch (...) {
    spdlog::error("Routine ended by an unknown error");
  }
}
}  // namespace

bool Routine::Step(Handle h) {
  for (;;) {
    auto& p = h.promise();
    if (p.child) {
      if (!Step(p.child)) return false;
      // The child stays suspended at its end, so its frame must be freed here. Its error was
      // already logged by its own Step, and the parent carries on.
      p.child.destroy();
      p.child = {};
    } else if (p.wait) {
      if (!p.wait()) return false;
      p.wait = nullptr;
    }
    h.resume();
    if (h.done()) {
      if (h.promise().error) ReportError(h);
      return true;
    }
    // A nested routine starts at once; a wait is checked from the next frame on.
    if (!h.promise().child) return false;
  }
}

WaitCondition NextFrame() {
  auto frame = Time::frameCount();
  return {[frame] { return Time::frameCount() > frame; }};
}

WaitCondition WaitForSeconds(float gameSeconds) {
  // The deadline is in game time, so this wait does not end while the time scale is 0.
  double until = Time::time() + gameSeconds;
  return {[until] { return Time::time() >= until; }};
}

WaitCondition WaitForSecondsRealtime(float realSeconds) {
  double until = Time::realtimeSinceStartup() + realSeconds;
  return {[until] { return Time::realtimeSinceStartup() >= until; }};
}

WaitCondition WaitUntil(std::function<bool()> predicate) { return {std::move(predicate)}; }

WaitCondition WaitFor(AsyncOperationPtr operation) {
  // A null operation counts as done.
  return {[operation] { return !operation || operation->isDone(); }};
}

}  // namespace engine
