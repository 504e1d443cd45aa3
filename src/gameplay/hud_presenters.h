#pragma once

namespace rolvex {

// Makes the scoreboard, HUD and callout components known to panel files (after the framework's
// own presenters, which it registers first). Safe to call more than once.
void RegisterHudPresenters();

}  // namespace rolvex
