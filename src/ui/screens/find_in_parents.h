#pragma once

#include "engine/game_object.h"
#include "engine/transform.h"

namespace rolvex {

// The nearest component at or above `start` that is a T (an interface or a class), or null: a
// screen controller finds the navigation of its scene's root this way.
template <class T>
T* FindInParents(engine::Transform& start) {
  for (engine::Transform* t = &start; t; t = t->parent())
    for (const auto& component : t->gameObject().components())
      if (auto* found = dynamic_cast<T*>(component.get())) return found;
  return nullptr;
}

}  // namespace rolvex
