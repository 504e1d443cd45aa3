#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/rendering.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list_source.h"

namespace engine::ui {

// Something drawn on a canvas. `raycastTarget` makes its rectangle catch pointer input.
class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;
  // Multiplied into the colour by the control that owns the graphic (pressed, disabled looks).
  glm::vec4 tint{1.0f};

  // The colour as drawn: colour, tint and group opacity.
  glm::vec4 DrawColor(const UiNode& node) const;
  // Adds this graphic's quads for the element placed as `node` on a window `windowHeight` tall.
  virtual void AppendQuads(const UiNode& node, int windowHeight, std::vector<UiQuad>& out) const = 0;

 protected:
  // From screen pixels (origin bottom-left) to window pixels (origin top-left).
  static Rect ToWindow(const Rect& screen, int windowHeight);
};

// A picture (or a plain colour when it has none) filling the element's rectangle.
class Image : public Graphic {
 public:
  std::shared_ptr<Texture> sprite;
  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
  bool preserveAspect = false;  // fit the picture inside the rectangle, centred

  void AppendQuads(const UiNode& node, int windowHeight, std::vector<UiQuad>& out) const override;
};

// Small sprites rising from the element's rectangle and fading out; runs on real time so it keeps
// moving under paused menus. Its own seeded generator leaves the game's random sequence alone.
class UiParticleEmitter : public Graphic {
 public:
  UiParticleEmitter() { raycastTarget = false; }

  std::shared_ptr<Texture> sprite;
  float rate = 12.0f;      // particles per second
  float lifetime = 2.0f;   // seconds
  float speed = 60.0f;     // reference units per second
  float size = 12.0f;      // reference units
  glm::vec2 direction{0.0f, 1.0f};
  float spread = 30.0f;    // degrees either side of the direction
  int maxParticles = 200;

  void Update() override;
  void OnDisable() override { particles_.clear(); }
  void AppendQuads(const UiNode& node, int windowHeight, std::vector<UiQuad>& out) const override;

  struct Particle {
    glm::vec2 position;  // own units, relative to the pivot
    glm::vec2 velocity;
    float age, lifetime;
  };
  const std::vector<Particle>& particles() const { return particles_; }

 private:
  std::vector<Particle> particles_;
  float carry_ = 0.0f;
  std::minstd_rand random_{12345u};
};

}  // namespace engine::ui
