#include "platform/desktop/controller_keys.h"

#include <SDL.h>

#include <gtest/gtest.h>

namespace {

using engine::KeyCode;

TEST(ControllerKeys, ButtonsAreTheKeysTheMenusAnswerTo) {
  const std::pair<int, KeyCode> buttons[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::UpArrow},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::DownArrow},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::LeftArrow}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::RightArrow},
      {SDL_CONTROLLER_BUTTON_A, KeyCode::Return},            {SDL_CONTROLLER_BUTTON_B, KeyCode::Escape},
      {SDL_CONTROLLER_BUTTON_START, KeyCode::Escape},        {SDL_CONTROLLER_BUTTON_X, KeyCode::None},
  };
  for (auto [button, key] : buttons) EXPECT_EQ(platform::ControllerKeys::KeyForButton(button), key) << button;
}

// The stick's positions frame by frame and the arrow held after each.
TEST(ControllerKeys, TheLeftStickPressesOneArrowAndIgnoresItsWobble) {
  struct Sample {
    glm::vec2 stick;
    KeyCode held;  // None: no arrow held
  } samples[] = {
      {{0.0f, 0.2f}, KeyCode::None},         // resting wobble
      {{0.1f, 0.55f}, KeyCode::None},        // not far enough yet
      {{0.2f, 0.7f}, KeyCode::UpArrow},
      {{0.1f, 0.4f}, KeyCode::UpArrow},      // on the way back, still held
      {{0.0f, 0.1f}, KeyCode::None},
      {{-0.9f, -0.3f}, KeyCode::LeftArrow},  // the main direction wins
      {{0.2f, -0.8f}, KeyCode::DownArrow},   // swung round without resting: the new arrow
      {{0.0f, 0.0f}, KeyCode::None},
  };
  platform::ControllerKeys keys;
  engine::InputState input;
  for (const auto& s : samples) {
    keys.Stick(s.stick, input);
    input.BeginFrame();
    for (KeyCode arrow : {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow})
      EXPECT_EQ(input.GetKey(arrow), arrow == s.held) << s.stick.x << "," << s.stick.y;
  }
}

}  // namespace
