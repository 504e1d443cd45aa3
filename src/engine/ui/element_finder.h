#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace engine::ui {

// Every live object of that name in the loaded scenes, active or not, in scene and hierarchy order.
std::vector<GameObject*> FindAllNamed(const std::string& name);

// The middle of the named element in screen pixels (origin bottom-left), when a tap there would
// reach it: it is active, drawn on top at that point and catches input. Of several elements with
// the name, the first one that can be reached.
std::optional<glm::vec2> ReachablePoint(const std::string& name);

// Taps the named element the way a finger's click is delivered (to the nearest click handler at or
// above what the tap hits). False, and nothing happens, when it cannot be reached.
bool Tap(const std::string& name);

}  // namespace engine::ui
