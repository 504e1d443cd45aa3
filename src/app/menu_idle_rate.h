#pragma once

namespace app {

// The frame rate the window holds on the main menu: the full rate while the player does something,
// half of it once the menu has been left alone for a while. The menu's slow background animation
// looks the same at half the rate, and a CPU renderer spends half as much on it; any input brings
// the full rate back at once. Elsewhere (a game, a scene change) the rate is always the full one.
class MenuIdleRate {
 public:
  MenuIdleRate(double fullRate, double idleAfterSeconds) : fullRate_(fullRate), idleAfter_(idleAfterSeconds) {}

  // Once a frame: `now` in seconds on a steady clock, whether the main menu is up, and whether the
  // player did anything this frame. Returns the rate to hold.
  double Next(double now, bool inMenu, bool activity) {
    if (!started_ || activity || !inMenu) lastActivity_ = now;
    started_ = true;
    return inMenu && now - lastActivity_ > idleAfter_ ? fullRate_ / 2 : fullRate_;
  }
  // Seconds the main menu has been left alone as of the last Next (0 when it is not up).
  double IdleSeconds(double now) const { return started_ ? now - lastActivity_ : 0.0; }

 private:
  double fullRate_, idleAfter_;
  double lastActivity_ = 0.0;
  bool started_ = false;
};

}  // namespace app
