#pragma once

namespace rolvex {

// Makes the in-game menus' panel presenters known to the panel files (the pause, game-over and
// games-played panels). Safe to call more than once.
void RegisterHubPresenters();

}  // namespace rolvex
