/*
 * Builds quads on the CPU for particles, trails and world canvases, then draws them blended, one
 * draw call for each pair of picture and blend mode. DrawEffectsPass gathers all three kinds into
 * a local Batches before it touches GL state, and the batches are drawn in the order their picture
 * was first asked for. RenderParts supplies the textures, the sprite program and its vertex
 * buffer, and takes the statistics and the draw states met.
 */
#include "engine/backends/gl/effects_pass.h"

// Has to come before the GL headers, or glext.h leaves out the prototypes of calls such as
// glUseProgram.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/backends/gl/render_parts.h"
#include "engine/game_object.h"
#include "engine/rendering.h"
#include "engine/ui/draw_list_source.h"

namespace engine::gl {

namespace {

struct Batch {
  const GpuTexture* texture;
  bool additive;
  std::vector<SpriteVertex> vertices;
};

class Batches {
 public:
  // The reference holds only until the next call that adds a batch, because growing the vector
  // moves the batches. Callers finish one picture before asking for another.
  std::vector<SpriteVertex>& For(const GpuTexture& picture, bool additive) {
    const GpuTexture* texture = &picture;
    for (auto& b : all)
      if (b.texture == texture && b.additive == additive) return b.vertices;
    all.push_back({texture, additive, {}});
    return all.back().vertices;
  }
  std::vector<Batch> all;
};

void AddParticles(RenderParts& parts, Batches& batches, const glm::vec3& right, const glm::vec3& up) {
  for (const ParticleSystem* system : ParticleSystem::All()) {
    if (system->particles().empty() || !system->enabled() || !system->gameObject().activeInHierarchy()) continue;
    auto& out = batches.For(parts.textures.ByPath(system->texture, parts.frame), system->additive);
    for (const auto& particle : system->particles()) {
      // A particle without a lifetime counts as at its end, which makes it fully transparent below
      // instead of dividing by zero.
      const float life = particle.lifetime > 0 ? particle.age / particle.lifetime : 1.0f;
      // Half the side, as corners are measured from the centre. It grows from 0.7 to 1.3 times the
      // start size: with startSize 2 the half side goes from 0.7 to 1.3.
      const float size = system->startSize * (0.7f + 0.6f * life) * 0.5f;
      glm::vec4 c = system->startColor;
      // Full alpha for the first third of the life, then a straight fade to nothing: at life 0.5
      // the factor is 0.75.
      c.a *= std::clamp((1.0f - life) * 1.5f, 0.0f, 1.0f);
      // Each particle turns a little as it lives, so bursts do not look stamped.
      const float spin = (particle.velocity.x * 7.0f + particle.velocity.z * 5.0f) + life * 2.0f;
      // The camera's axes turned by spin radians within their own plane, so the quad still faces
      // the camera.
      const glm::vec3 rx = (right * std::cos(spin) + up * std::sin(spin)) * size;
      const glm::vec3 ry = (-right * std::sin(spin) + up * std::cos(spin)) * size;
      const glm::vec3 p = particle.position;
      AppendQuad(out, p - rx + ry, p + rx + ry, p + rx - ry, p - rx - ry, c, c, c, c, {0, 0, 1, 1});
      ++parts.stats.particles;
    }
  }
}

void AddTrails(RenderParts& parts, Batches& batches, const glm::vec3& eye) {
  for (const TrailRenderer* trail : TrailRenderer::All()) {
    if (trail->points.size() < 2 || !trail->isVisible()) continue;
    const Material* m = trail->material.get();
    const std::string texture = m && m->GetTexture("_MainTex") ? m->GetTexturePath("_MainTex") : "";
    glm::vec4 tint = m && m->HasColor("_Tint") ? m->GetColor("_Tint") : glm::vec4(1.0f, 1.0f, 1.0f, 0.85f);
    auto& out = batches.For(parts.textures.ByPath(texture.empty() ? "Common/Effects/trail" : texture, parts.frame),
                            false);
    const auto& pts = trail->points;
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const glm::vec3 a = pts[i].position, b = pts[i + 1].position;
      glm::vec3 dir = b - a;
      // Coinciding points give no direction to normalise. The test on side below does the same for
      // a segment that points straight at the eye.
      if (glm::length(dir) < 1e-5f) continue;
      const glm::vec3 toEye = glm::normalize(eye - a);
      glm::vec3 side = glm::cross(glm::normalize(dir), toEye);
      if (glm::length(side) < 1e-5f) continue;
      side = glm::normalize(side) * trail->width * 0.5f;
      // 0 at the first point, 1 at the last; the early return for fewer than two points keeps the
      // divisor above zero. The second of five points has 0.25, so its alpha is scaled by 0.0625
      // and its width by 0.475.
      const float ta = static_cast<float>(i) / (n - 1), tb = static_cast<float>(i + 1) / (n - 1);
      glm::vec4 ca = tint, cb = tint;
      ca.a *= ta * ta, cb.a *= tb * tb;
      const glm::vec3 sa = side * (0.3f + 0.7f * ta), sb = side * (0.3f + 0.7f * tb);
      AppendQuad(out, a - sa, a + sa, b + sb, b - sb, ca, ca, cb, cb, {0, 1 - ta, 1, 1 - tb});
    }
  }
}

}  // namespace

void DrawEffectsPass(RenderParts& parts, const glm::mat4& view, const glm::mat4& projection, const glm::vec3& eye) {
  const glm::mat4 viewProj = projection * view;
  // glm indexes by column first, so these read the first two rows of the view matrix: the camera's
  // right and up in world space.
  const glm::vec3 right(view[0][0], view[1][0], view[2][0]), up(view[0][1], view[1][1], view[2][1]);
  Batches batches;
  AddParticles(parts, batches, right, up);
  AddTrails(parts, batches, eye);
  // World canvases (the scoreboard) are drawn with the scene, each picture in its place.
  std::vector<ui::UiWorldQuad> worldQuads;
  ui::CollectWorldDrawList(worldQuads);
  for (const auto& q : worldQuads) {
    auto& out = batches.For(parts.textures.For(q.texture, true, parts.frame), false);
    AppendQuad(out, q.corners[0], q.corners[1], q.corners[2], q.corners[3], q.color, q.color, q.color, q.color, q.uv);
  }
  if (batches.all.empty()) return;

  const SpriteProgram& p = parts.sprite;
  glUseProgram(p.id);
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glEnable(GL_BLEND);
  // Translucent quads must not hide one another through the depth buffer. The depth test itself is
  // not set here, yet the state recorded below names it as on.
  glDepthMask(GL_FALSE);
  parts.sprites.Bind();
  for (const auto& b : batches.all) {
    // A trail asks for its batch before its segments are checked, so a batch can end up with no
    // vertices.
    if (b.vertices.empty()) continue;
    glBlendFunc(GL_SRC_ALPHA, b.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    parts.states.Met({DrawState::Program::Sprite, b.additive ? DrawState::Blend::Additive : DrawState::Blend::Alpha,
                      DrawState::Depth::Test, false, SamplerKind::Of(*b.texture), {}});
    parts.sprites.Draw(b.vertices, b.texture->id);
    ++parts.stats.drawCalls;
    parts.stats.triangles += static_cast<int>(b.vertices.size() / 3);
  }
  glBindVertexArray(0);
}

}  // namespace engine::gl
