#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace testing_support {

// Reads and presses the in-game screens by the names in their panel files, as a player sees them.
class HubScreens {
 public:
  // The first element named `element` inside a live object named `panel`, or null.
  static engine::GameObject* Element(const std::string& panel, const std::string& element) {
    for (engine::Scene* scene : engine::Engine::Get().scenes().loadedScenes())
      for (engine::GameObject* root : scene->GetRootGameObjects())
        if (engine::GameObject* p = Named(*root, panel))
          if (engine::GameObject* e = Named(*p, element)) return e;
    return nullptr;
  }

  // The middle of the element in screen pixels when a tap there would reach it: it is active,
  // drawn on top at that point and catches input.
  static std::optional<glm::vec2> Reachable(const std::string& panel, const std::string& element) {
    engine::GameObject* e = Element(panel, element);
    if (!e || !e->activeInHierarchy()) return std::nullopt;
    auto* rect = e->GetComponent<engine::ui::RectTransform>();
    if (!rect) return std::nullopt;
    const engine::Rect r = rect->ScreenRect();
    if (r.width <= 0 || r.height <= 0) return std::nullopt;
    const glm::vec2 middle(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    engine::GameObject* hit = engine::ui::EventSystem::Get().Raycast(middle);
    for (const engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
      if (&t->gameObject() == e) return middle;
    return std::nullopt;
  }

  // Whether the element can be seen: active, and every fade group at or above it opaque.
  static bool Visible(const std::string& panel, const std::string& element) {
    engine::GameObject* e = Element(panel, element);
    if (!e || !e->activeInHierarchy()) return false;
    for (const engine::Transform* t = &e->transform(); t; t = t->parent())
      if (auto* group = t->gameObject().GetComponent<engine::ui::CanvasGroup>(); group && group->alpha <= 0.0f) return false;
    return true;
  }

  // The text a label shows, or nullopt when it is not visible.
  static std::optional<std::string> Text(const std::string& panel, const std::string& element) {
    if (!Visible(panel, element)) return std::nullopt;
    engine::GameObject* e = Element(panel, element);
    auto* text = e->GetComponentInChildren<engine::ui::Text>();
    if (!text) text = e->GetComponent<engine::ui::Text>();
    return text ? std::optional<std::string>(text->text) : std::nullopt;
  }

  // A mouse press and release on the element, a frame each, through the real input path; false
  // when the element cannot be reached.
  template <class RunFrames>
  static bool Click(const std::string& panel, const std::string& element, RunFrames&& frames) {
    const std::optional<glm::vec2> at = Reachable(panel, element);
    if (!at) return false;
    engine::Input::state().MouseMove(*at);
    engine::Input::state().MouseButtonEvent(0, true);
    frames(1);
    engine::Input::state().MouseButtonEvent(0, false);
    frames(1);
    return true;
  }

 private:
  static engine::GameObject* Named(engine::GameObject& object, const std::string& name) {
    if (object.name() == name) return &object;
    for (engine::Transform* child : object.transform().children())
      if (engine::GameObject* found = Named(child->gameObject(), name)) return found;
    return nullptr;
  }
};

}  // namespace testing_support
