#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ui/rect_transform.h"

namespace testing_support {

// Presses a UI element the way a player does: the mouse goes down and up over the middle of the
// element found by its object path ("Owner/Canvas/Panel/Button"), a frame each. Fails the test
// when there is no such element on screen.
inline bool ClickElement(engine::Engine& engine, const std::string& path) {
  engine::GameObject* object = engine::GameObject::Find(path);
  EXPECT_NE(object, nullptr) << "no element " << path;
  if (!object) return false;
  auto* rect = object->GetComponent<engine::ui::RectTransform>();
  EXPECT_NE(rect, nullptr) << path << " is not a UI element";
  if (!rect) return false;
  const engine::Rect r = rect->ScreenRect();
  const glm::vec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  auto& input = engine.Service<engine::InputState>();
  input.MouseMove(centre);
  input.MouseButtonEvent(0, true);
  engine.RunFrame(1.0f / 60.0f);
  input.MouseButtonEvent(0, false);
  engine.RunFrame(1.0f / 60.0f);
  return true;
}

// Presses the element a component sits on, by its object.
inline void ClickOn(engine::Engine& engine, const engine::Component* element) {
  auto* rect = element ? element->GetComponent<engine::ui::RectTransform>() : nullptr;
  ASSERT_NE(rect, nullptr);
  const engine::Rect r = rect->ScreenRect();
  auto& input = engine.Service<engine::InputState>();
  input.MouseMove({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  input.MouseButtonEvent(0, true);
  engine.RunFrame(1.0f / 60.0f);
  input.MouseButtonEvent(0, false);
  engine.RunFrame(1.0f / 60.0f);
}

// Runs frames until `done` holds, at most `limit` frames; true when it held.
inline bool RunUntil(engine::Engine& engine, const std::function<bool()>& done, int limit = 600) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    engine.RunFrame(1.0f / 60.0f);
  }
  return done();
}

}  // namespace testing_support
