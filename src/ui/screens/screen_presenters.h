#pragma once

namespace rolvex {

// Makes the presenters of the menu screens, the overlays and the dialogs available to panel files
// by class name. Safe to call more than once.
void RegisterScreenPresenters();

}  // namespace rolvex
