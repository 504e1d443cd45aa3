/*
 * Checks how mouse events become the phases of a single touch, and how a game area of fixed shape
 * is fitted into a window. Events are fed in between calls to NextFrame, which reports at most one
 * touch for the frame.
 */
#include <gtest/gtest.h>

#include "platform/desktop/mouse_finger.h"
#include "platform/desktop/sdl_window.h"

namespace {

using engine::TouchPhase;

TEST(MouseFinger, APressMoveHoldAndReleaseGoThroughThePhasesOfOneFinger) {
  platform::MouseFinger finger;
  EXPECT_FALSE(finger.NextFrame()) << "no finger before a press";
  finger.Press({100, 50});
  auto t = finger.NextFrame();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->phase, TouchPhase::Began);
  const int id = t->fingerId;
  t = finger.NextFrame();
  EXPECT_EQ(t->phase, TouchPhase::Stationary);
  finger.Move({110, 90});
  t = finger.NextFrame();
  EXPECT_EQ(t->phase, TouchPhase::Moved);
  // The delta is measured from the press: {110, 90} minus {100, 50} gives {10, 40}.
  EXPECT_EQ(t->deltaPosition, glm::vec2(10, 40));
  finger.Release({112, 95});
  t = finger.NextFrame();
  EXPECT_EQ(t->phase, TouchPhase::Ended);
  EXPECT_EQ(t->position, glm::vec2(112, 95));
  EXPECT_EQ(t->fingerId, id);
  EXPECT_FALSE(finger.NextFrame()) << "the finger is gone after it ended";

  // A tap within one frame is seen as the lift, under a new finger id.
  finger.Press({5, 5});
  finger.Release({5, 5});
  t = finger.NextFrame();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->phase, TouchPhase::Ended);
  EXPECT_NE(t->fingerId, id);
}

TEST(GameWindow, LetterboxKeepsTheGameShapeCentredInAnyWindow) {
  struct Case {
    glm::ivec2 window;
    float aspect;
    glm::ivec4 area;
  };
  // At 1920x1080 the height limits: 1080 * 2/3 = 720 wide, leaving (1920 - 720) / 2 = 600 on the
  // left. At 640x1400 the width limits, and (1400 - 960) / 2 = 220 remains above and below.
  for (const Case& c : {Case{{640, 960}, 640.0f / 960, {0, 0, 640, 960}},
                        Case{{1920, 1080}, 640.0f / 960, {600, 0, 720, 1080}},
                        Case{{640, 1400}, 640.0f / 960, {0, 220, 640, 960}},
                        Case{{443, 960}, 1080.0f / 2340, {0, 0, 443, 960}}}) {
    EXPECT_EQ(platform::SdlWindow::Letterbox(c.window, c.aspect), c.area)
        << c.window.x << "x" << c.window.y << " at " << c.aspect;
  }
}

}  // namespace
