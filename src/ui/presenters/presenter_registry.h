#pragma once

namespace rolvex {

// Makes the game's presenters and UI components available to panel files by class name.
// Safe to call more than once.
void RegisterPresenters();

}  // namespace rolvex
