#pragma once

namespace rolvex {

// Makes the house banner's and house interstitial's presenters available to panel files.
// Safe to call more than once.
void RegisterHouseAdPresenters();

}  // namespace rolvex
