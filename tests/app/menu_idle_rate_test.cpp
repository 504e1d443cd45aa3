#include <gtest/gtest.h>

#include "app/menu_idle_rate.h"

namespace {

TEST(MenuIdleRate, AMenuLeftAloneHalvesItsRateUntilThePlayerComesBack) {
  struct Step {
    double at;
    bool inMenu, activity;
    double rate;
  };
  // Idle after 3 s at 60 frames a second.
  const Step steps[] = {
      {0.0, true, false, 60},   // the menu just came up
      {2.9, true, false, 60},
      {3.1, true, false, 30},   // left alone
      {9.0, true, false, 30},
      {9.1, true, true, 60},    // a key, a tap or the pointer moving
      {12.0, true, false, 60},
      {12.2, true, false, 30},
      {12.3, false, false, 60}, // a game (or a scene change) always runs at the full rate...
      {16.0, false, false, 60},
      {16.1, true, false, 60},  // ...and the menu after it counts its quiet time afresh
      {19.2, true, false, 30},
  };
  app::MenuIdleRate rate(60, 3.0);
  for (const Step& s : steps) EXPECT_EQ(rate.Next(s.at, s.inMenu, s.activity), s.rate) << "at " << s.at << " s";
}

}  // namespace
