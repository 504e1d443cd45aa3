#include "gameplay/swipe_cue.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/game_object.h"

namespace rolvex {

void SwipeCue::Awake() {
  engine::GameObject* bar = engine::GameObject::Create("SwipeCueBar", &transform());
  // A thin flat strip along its local z, from the ball up the lane.
  bar->transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, -0.5f));
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->kind = engine::Mesh::Kind::Box;
  mesh->size = glm::vec3(1.0f, 0.004f, 1.0f);
  material_ = std::make_shared<engine::Material>();
  material_->name = "swipe_cue";
  // Lit by itself, like the painted rings, so it reads on any theme's lane.
  material_->SetFloat("_Emission", 0.9f);
  auto* renderer = bar->AddComponent<engine::MeshRenderer>();
  renderer->mesh = mesh;
  renderer->material = material_;
  renderer->SetEnabled(false);
  renderer_ = renderer;
}

void SwipeCue::Show(const glm::vec3& ballPosition, float xDelta, float force) {
  force_ = force;
  const float f = std::clamp(force, 0.2f, 1.0f);
  const float length = minLength + (maxLength - minLength) * (f - 0.2f) / 0.8f;
  // It starts just beyond the ball, so the ball never hides it.
  const glm::vec3 along = glm::normalize(glm::vec3(xDelta, std::tan(glm::radians(laneIncline)), -1.0f));
  transform().SetPosition(ballPosition + glm::vec3(0.0f, lift, 0.0f) + along * gap);
  // The launch goes along (xDelta, 0, -1); the mark follows it and the lane's slope.
  const float yaw = std::atan(xDelta);
  transform().SetRotation(glm::quat(glm::vec3(0.0f, -yaw, 0.0f)) * glm::quat(glm::vec3(glm::radians(laneIncline), 0.0f, 0.0f)));
  transform().SetLocalScale(glm::vec3(width, 1.0f, length));
  const glm::vec3 green(0.35f, 0.9f, 0.4f), yellow(1.0f, 0.85f, 0.2f), red(1.0f, 0.3f, 0.2f);
  const glm::vec3 colour = f < sweetSpot ? glm::mix(green, yellow, (f - 0.2f) / (sweetSpot - 0.2f))
                                         : glm::mix(yellow, red, (f - sweetSpot) / (1.0f - sweetSpot));
  material_->SetColor(glm::vec4(colour, 1.0f));
  if (auto* r = renderer_.get()) r->SetEnabled(true);
  shown_ = true;
}

void SwipeCue::Hide() {
  if (auto* r = renderer_.get()) r->SetEnabled(false);
  shown_ = false;
}

}  // namespace rolvex
