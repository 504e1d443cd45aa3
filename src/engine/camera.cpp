#include "engine/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/game_object.h"

namespace engine {

Rect Camera::pixelRect() const {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  return Rect{rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

glm::mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  glm::vec3 eye = t.position();
  // The game's world is left-handed as seen: a camera looking along +z has +x on its right, so the
  // right-handed look-at is mirrored across its x axis.
  return glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)) * glm::lookAt(eye, eye + t.forward(), t.up());
}

glm::vec3 Camera::screenRight() const {
  const Transform& t = transform();
  return glm::normalize(glm::cross(t.up(), t.forward()));
}

glm::mat4 Camera::projectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  Rect r = pixelRect();
  // Normalised device position of the pixel inside the viewport.
  float nx = r.width > 0 ? ((screen.x - r.x) / r.width) * 2.0f - 1.0f : 0.0f;
  float ny = r.height > 0 ? ((screen.y - r.y) / r.height) * 2.0f - 1.0f : 0.0f;
  float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const Transform& t = transform();
  glm::vec3 local(nx * tanHalf * aspect() * screen.z, ny * tanHalf * screen.z, screen.z);
  // Camera space: +z forward, +y up, +x to the screen's right.
  return t.position() + screenRight() * local.x + t.up() * local.y + t.forward() * local.z;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const Transform& t = transform();
  glm::vec3 d = world - t.position();
  glm::vec3 forward = t.forward();
  glm::vec3 up = t.up();
  glm::vec3 right = screenRight();
  float z = glm::dot(d, forward);
  float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  if (z <= 1e-6f) return glm::vec3(0, 0, z);
  float nx = glm::dot(d, right) / (z * tanHalf * aspect());
  float ny = glm::dot(d, up) / (z * tanHalf);
  Rect r = pixelRect();
  return glm::vec3(r.x + (nx + 1.0f) * 0.5f * r.width, r.y + (ny + 1.0f) * 0.5f * r.height, z);
}

Camera* Camera::main() {
  GameObject* object = GameObject::Find("Main Camera");
  return object ? object->GetComponent<Camera>() : nullptr;
}

}  // namespace engine
