#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Material;
}

namespace rolvex {

class Hole;

// A hole's lamp: a glow around its rim that flares when the hole counts a ball and dies away. It
// sits on the hole as a child and follows that hole's Counted event.
class HoleLamp : public engine::Component {
 public:
  float idle = 0.2f;    // glow at rest
  float lit = 1.0f;     // glow the moment a ball drops in
  float fade = 1.2f;    // seconds back to rest
  float blinks = 0.0f;  // times it flickers on its way back, so a lit hole catches the eye
  float grow = 0.25f;   // how much wider it is when lit
  glm::vec3 colour{1.0f};
  std::shared_ptr<engine::Material> material;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Light();
  // The glow now, 0 to 1: what the lamp shows.
  float glow() const { return glow_; }

 private:
  engine::Ref<Hole> hole_;
  std::uint64_t counted_ = 0;
  float glow_ = 0.0f;
  float sinceLit_ = 1e9f;
};

// The painted values on the board, one or two beside each hole. They are laid on the board's
// surface where a ray from above the hole's frame meets it, so they follow the board's shape
// (its V, its slope) wherever the holes are.
class HoleValueMarks : public engine::Component {
 public:
  nlohmann::json marks;  // the "labels" list of the marks data
  std::string surface = "target_board";
  float lift = 0.003f;

  void Start() override;
  // The marks laid down, for tests and tools: one object per printed value.
  const std::vector<engine::Ref<engine::GameObject>>& placed() const { return placed_; }

 private:
  std::vector<engine::Ref<engine::GameObject>> placed_;
};

// Lamps on every hole that has a rim, and the value marks, from the "holeMarks" data.
void BuildHoleMarks(const nlohmann::json& data, engine::Transform* table);

}  // namespace rolvex
