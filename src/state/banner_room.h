#pragma once

#include "engine/event.h"

namespace rolvex {

// The strip at the top of the safe area that a shown banner ad covers, in layout units of the 640 x
// 960 reference canvas. The banner's owner reports it; panels that must stay clear of the banner
// follow Changed.
class BannerRoom {
 public:
  // The anchored banner's height on the phone profiles, in layout units.
  static constexpr float kBannerHeight = 96.0f;

  static float Height() { return height; }
  static void Set(float layoutHeight) {
    if (layoutHeight == height) return;
    height = layoutHeight;
    Changed.Invoke(engine::EventArgs::Empty);
  }

  static inline engine::Event<const engine::EventArgs&> Changed;

 private:
  static inline float height = 0.0f;
};

}  // namespace rolvex
