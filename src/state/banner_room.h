#pragma once

#include <algorithm>

#include "engine/event.h"

namespace rolvex {

// The strip at the top of the safe area that a shown banner ad covers, in layout units of the 640 x
// 960 reference canvas. The banner's owner reports it; panels that must stay clear of the banner
// follow Changed.
class BannerRoom {
 public:
  // The anchored banner's height on the phone profiles, in layout units.
  static constexpr float kBannerHeight = 96.0f;

  static float Height() { return std::max(network, house ? kBannerHeight : 0.0f); }
  // The network banner's room, reported by its owner.
  static void Set(float layoutHeight) { Change(network, layoutHeight); }
  // The house banner, which stands in when no network banner fills, takes the same strip. The two
  // are reported apart so one stepping aside does not clear the other's room.
  static void SetHouseShown(bool shown) { Change(house, shown); }

  static inline engine::Event<const engine::EventArgs&> Changed;

 private:
  template <class T>
  static void Change(T& value, T to) {
    const float before = Height();
    value = to;
    if (Height() != before) Changed.Invoke(engine::EventArgs::Empty);
  }

  static inline float network = 0.0f;
  static inline bool house = false;
};

}  // namespace rolvex
