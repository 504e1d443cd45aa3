#pragma once

#include <string>

#include "engine/transform.h"

namespace rolvex {

// What a screen needs of the application around it: the select sound, the sound switch, the
// version text, and whether its scene's menus are settled. The scene roots of the flow layer (the
// front end, the in-game hub) implement it; a screen controller finds it among its parents.
class ScreenHost {
 public:
  virtual ~ScreenHost() = default;
  virtual void PlaySelectSfx() = 0;
  virtual bool IsAudioEnabled() const = 0;
  virtual void EnableAudio(bool enabled) = 0;
  virtual const std::string& AppVersion() const = 0;
  virtual bool IsClassicEdition() const = 0;
  // True while the scene's own menu state holds (the front end's FE, the hub's pause), false while
  // a scene change runs; sounds that confirm a setting and every navigation wait for it.
  virtual bool IsMenuState() const = 0;
};

// The nearest component at or above `start` that is a T (an interface or a class), or null.
template <class T>
T* FindInParents(engine::Transform& start) {
  for (engine::Transform* t = &start; t; t = t->parent())
    for (const auto& component : t->gameObject().components())
      if (auto* found = dynamic_cast<T*>(component.get())) return found;
  return nullptr;
}

}  // namespace rolvex
