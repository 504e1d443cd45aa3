/*
 * Turns graphics into quads for the UI draw list. Positions are worked out in screen pixels, then
 * both the rectangle and its clip are flipped by ToWindow just before the quad is made. Image
 * yields at most one quad; the emitter moves its particles in Update and AppendQuads only reads
 * them, one quad per particle.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/time.h"

namespace engine::ui {

glm::vec4 Graphic::DrawColor(const UiNode& node) const {
  // Multiplied channel by channel: alphas of 0.8 and 0.5 under a group at 0.5 draw at 0.2.
  glm::vec4 c = color * tint;
  c.a *= node.alpha;
  return c;
}

Rect Graphic::ToWindow(const Rect& r, int windowHeight) {
  // The top edge becomes the new y: in a window 600 tall, y 100 with height 50 gives 450.
  return Rect{r.x, windowHeight - (r.y + r.height), r.width, r.height};
}

void Image::AppendQuads(const UiNode& node, int windowHeight, std::vector<UiQuad>& out) const {
  const glm::vec4 color = DrawColor(node);
  if (color.a <= 0.0f) return;
  Rect r = node.placement.ScreenRect();
  bool hasPixels = sprite && sprite->hasPicture();
  if (hasPixels && preserveAspect && sprite->width > 0 && sprite->height > 0 && r.width > 0 && r.height > 0) {
    float aspect = float(sprite->width) / float(sprite->height);
    // The tighter side decides: a 200 by 100 picture in a 100 by 100 rectangle becomes 100 by 50,
    // moved in by 25 at top and bottom.
    float w = std::min(r.width, r.height * aspect), h = w / aspect;
    r = Rect{r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
  }
  out.push_back(MakeUiQuad(ToWindow(r, windowHeight), hasPixels ? sprite : nullptr, uvRect, color,
                           ToWindow(node.clip, windowHeight)));
}

void UiParticleEmitter::Update() {
  float dt = Time::unscaledDeltaTime();
  for (auto& p : particles_) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  auto* rect = GetComponent<RectTransform>();
  if (!rect) return;
  Rect area = rect->rect();
  // Carries fractions of a particle between frames: at 12 per second and 0.05 s a frame, 0.6 then
  // 1.2, so the second frame emits one and keeps 0.2.
  carry_ += rate * dt;
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  float base = std::atan2(direction.y, direction.x);
  while (carry_ >= 1.0f) {
    carry_ -= 1.0f;
    // The carry is still used up while the emitter is full, so no burst follows once room appears.
    if (static_cast<int>(particles_.size()) >= maxParticles) continue;
    float angle = base + glm::radians(spread) * (unit(random_) * 2.0f - 1.0f);
    // Between 0.6 and 1.4 times the set speed, so 36 to 84 for 60.
    float s = speed * (0.6f + 0.8f * unit(random_));
    particles_.push_back(Particle{{area.x + area.width * unit(random_), area.y + area.height * unit(random_)},
                                  {std::cos(angle) * s, std::sin(angle) * s},
                                  0.0f,
                                  lifetime * (0.5f + 0.5f * unit(random_))});
  }
}

void UiParticleEmitter::AppendQuads(const UiNode& node, int windowHeight, std::vector<UiQuad>& out) const {
  glm::vec4 base = DrawColor(node);
  if (base.a <= 0.0f) return;
  bool hasPixels = sprite && sprite->hasPicture();
  for (const auto& p : particles_) {
    float life = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
    glm::vec4 color = base;
    color.a *= 1.0f - life;
    // Particles are stored in the element's own units, so those already in flight follow it when
    // it moves or scales.
    glm::vec2 centre = node.placement.frame.Apply(p.position);
    // A mirrored element has a negative scale; the absolute value keeps the quad's size positive.
    glm::vec2 half = glm::abs(node.placement.frame.scale) * (size * 0.5f);
    out.push_back(MakeUiQuad(ToWindow(Rect{centre.x - half.x, centre.y - half.y, half.x * 2.0f, half.y * 2.0f}, windowHeight),
                             hasPixels ? sprite : nullptr, Rect{0, 0, 1, 1}, color, ToWindow(node.clip, windowHeight)));
  }
}

}  // namespace engine::ui
