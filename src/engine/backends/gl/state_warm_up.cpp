/*
 * Turns a DrawState back into GL calls and makes one small draw with it. Scene states draw a box
 * with the lit or cutout program, sprite states a quad through the shared sprite buffer. Sample
 * textures are made at first need, one for each sampler kind, and kept with the box until Release.
 * The settings have to mirror those of the real passes, or the draw prepares a combination they do
 * not use.
 */
#include "engine/backends/gl/state_warm_up.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/backends/gl/render_parts.h"
#include "engine/rendering.h"

namespace engine::gl {

StateWarmUp::~StateWarmUp() { Release(); }

// May be called more than once; a later Draw simply makes the pictures and the piece again. Needs
// the GL context, and so does the destructor.
void StateWarmUp::Release() {
  for (auto& [kind, id] : pictures_) glDeleteTextures(1, &id);
  pictures_.clear();
  piece_.reset();
}

// The map creates a missing entry as 0, and glGenTextures fills it in through the reference. A new
// picture is bound to whichever unit is active, so callers select their unit first.
unsigned StateWarmUp::PictureOf(const SamplerKind& kind) {
  auto& id = pictures_[kind];
  if (id) return id;
  // The smallest picture of the kind: 2 (or 1, for a single level) on a power-of-two side, 3 on
  // another, with every mip level given so the driver makes none of its own.
  const int width = kind.potWidth ? (kind.manyLevels ? 2 : 1) : 3;
  const int height = kind.potHeight ? (kind.manyLevels ? 2 : 1) : 3;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Sized for the largest level and reused for the smaller ones, which read only its beginning.
  const std::vector<unsigned char> white(static_cast<std::size_t>(width) * height * 4, 255);
  int level = 0;
  // Halves each side down to 1 by 1: a 3 by 2 picture gets the levels 3 by 2 and 1 by 1.
  for (int w = width, h = height;; w = std::max(1, w / 2), h = std::max(1, h / 2), ++level) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    if (!kind.manyLevels || (w == 1 && h == 1)) break;
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Without this limit a mipmapped filter would find the texture incomplete, as its further levels
  // do not exist.
  if (!kind.manyLevels) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, kind.mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, kind.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, kind.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  return id;
}

void StateWarmUp::Draw(RenderParts& parts, const DrawState& state, const glm::ivec4& area) {
  const glm::mat4 identity(1.0f);
  glViewport(area.x, area.y, 1, 1);
  // A scissor box left on could cut away the one pixel being drawn.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  if (state.blend == DrawState::Blend::None) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, state.blend == DrawState::Blend::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  }
  if (state.depth == DrawState::Depth::Off) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
  } else {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(state.depth == DrawState::Depth::TestAndWrite ? GL_TRUE : GL_FALSE);
  }
  // As the passes draw: the scene's see-through pieces with a polygon offset (pulled for shadows),
  // the scene and its effects with the mirrored winding, the UI without.
  const bool scenePiece = state.program != DrawState::Program::Sprite;
  if (scenePiece && state.blend != DrawState::Blend::None) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    const float pull = state.offset ? -2.0f : 0.0f;
    glPolygonOffset(pull, pull);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  glFrontFace(state.depth == DrawState::Depth::Off ? GL_CCW : GL_CW);

  if (scenePiece) {
    const LitProgram& p = state.program == DrawState::Program::Cutout ? parts.cutout : parts.lit;
    glUseProgram(p.id);
    // With identity matrices the piece's own coordinates serve as clip coordinates. SceneDrawer
    // sends its matrices again at its next use of the program, so these do not reach the scene.
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, glm::value_ptr(glm::mat3(1.0f)));
    glActiveTexture(GL_TEXTURE0 + LitProgram::kMainTextureUnit);
    glBindTexture(GL_TEXTURE_2D, state.main.used ? PictureOf(state.main) : parts.textures.white().id);
    glActiveTexture(GL_TEXTURE0 + LitProgram::kLightMapUnit);
    glBindTexture(GL_TEXTURE_2D, state.lightMap.used ? PictureOf(state.lightMap) : parts.textures.white().id);
    glActiveTexture(GL_TEXTURE0);
    if (!piece_) {
      piece_ = std::make_shared<Mesh>();
      piece_->kind = Mesh::Kind::Box;
    }
    const GpuMesh& mesh = parts.meshes.For(piece_, 0.0f);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
  } else {
    const SpriteProgram& p = parts.sprite;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(identity));
    std::vector<SpriteVertex> quad;
    const glm::vec4 c(1.0f);
    // Running from -1 to 1, the quad fills clip space and so the whole one-pixel viewport.
    AppendQuad(quad, {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, c, c, c, c, {0, 0, 1, 1});
    parts.sprites.Bind();
    parts.sprites.Draw(quad, state.main.used ? PictureOf(state.main) : parts.textures.white().id);
  }
  // Back to a plain state whatever was drawn. Depth writes in particular must be on, or the
  // frame's depth clear would do nothing.
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CCW);
}

}  // namespace engine::gl
