#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/screen.h"

namespace engine {

// A perspective camera. It looks along its object's local +z with local +y up and local +x to the
// right of the picture (a left-handed view, as the game's world is laid out); the viewport is a
// rectangle in fractions of the screen (origin bottom-left).
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.05f;
  float farClipPlane = 100.0f;
  Rect rect{0, 0, 1, 1};
  glm::vec4 backgroundColor{0.05f, 0.05f, 0.08f, 1.0f};

  // The viewport in pixels.
  Rect pixelRect() const;
  float aspect() const;
  glm::mat4 viewMatrix() const;        // world -> camera space (camera looks down -z there)
  glm::vec3 screenRight() const;       // the world direction that points to the screen's right
  glm::mat4 projectionMatrix() const;  // OpenGL clip space

  // Screen point (pixels, z = distance in front of the camera along its view axis) to world.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

  // The camera on the object named "Main Camera", if any.
  static Camera* main();
};

}  // namespace engine
