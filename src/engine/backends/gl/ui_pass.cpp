/*
 * Draws the UI's quads in list order, blended and without a depth test, so later quads lie over
 * earlier ones. CoveringQuad finds the last quad that hides all before it, and its index can serve
 * as firstShown. DrawUiPass prepares the pictures of the quads before that index and draws the
 * rest, joining neighbours that share picture and clip.
 */
#include "engine/backends/gl/ui_pass.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backends/gl/render_parts.h"
#include "engine/ui/ui_draw_list.h"

namespace engine::gl {

std::optional<std::size_t> CoveringQuad(const std::vector<UiQuad>& quads, int width, int height) {
  // Runs from the last quad to the first; the test comes before the decrement, so an empty list
  // ends at once.
  for (std::size_t i = quads.size(); i-- > 0;) {
    const UiQuad& q = quads[i];
    // A clip without width or height means no clipping, as in DrawUiPass: (0, 0, 0, 0) leaves the
    // quad whole.
    const bool unclipped = !(q.clip.z > q.clip.x && q.clip.w > q.clip.y);
    if (!q.texture && q.color.a >= 1.0f && unclipped && q.rect.x <= 0.0f && q.rect.y <= 0.0f &&
        q.rect.z >= static_cast<float>(width) && q.rect.w >= static_cast<float>(height))
      return i;
  }
  return std::nullopt;
}

void DrawUiPass(RenderParts& parts, const std::vector<UiQuad>& quads, const glm::ivec4& area, std::size_t firstShown) {
  // Every picture this frame draws is begun on the workers now, not one after another as drawn.
  for (const UiQuad& q : quads) parts.textures.Hurry(q.texture);
  // Hidden pictures are still made ready, so the frame that uncovers them has less to upload.
  for (std::size_t i = 0; i < firstShown && i < quads.size(); ++i)
    parts.textures.Prepare(quads[i].texture, false, parts.frame);
  // Also covers an empty list, and returns before any drawing state is set.
  if (quads.size() <= firstShown) return;
  const int width = area.z, height = area.w;
  const SpriteProgram& p = parts.sprite;
  glUseProgram(p.id);
  // Window pixels, origin top-left.
  const glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f);
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(ortho));
  glViewport(area.x, area.y, width, height);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  parts.sprites.Bind();
  std::vector<SpriteVertex> vertices;
  std::size_t i = firstShown;
  while (i < quads.size()) {
    // Runs of quads with the same picture and clip share one draw.
    const UiQuad& first = quads[i];
    const GpuTexture& texture = parts.textures.For(first.texture, false, parts.frame);
    vertices.clear();
    // Only neighbours are joined, since the order decides what lies on top: pictures A A B A take
    // three draws.
    std::size_t j = i;
    for (; j < quads.size() && quads[j].texture == first.texture && quads[j].clip == first.clip; ++j) {
      const UiQuad& q = quads[j];
      AppendQuad(vertices, {q.rect.x, q.rect.y, 0}, {q.rect.z, q.rect.y, 0}, {q.rect.z, q.rect.w, 0},
                 {q.rect.x, q.rect.w, 0}, q.color, q.color, q.color, q.color, q.uv);
    }
    if (first.clip.z > first.clip.x && first.clip.w > first.clip.y) {
      glEnable(GL_SCISSOR_TEST);
      // The scissor box counts from the bottom: in an area 720 high, a clip from y 20 to 70 starts
      // at 720 - 70 = 650 and is 50 high.
      glScissor(area.x + static_cast<GLint>(first.clip.x), area.y + static_cast<GLint>(height - first.clip.w),
                static_cast<GLsizei>(first.clip.z - first.clip.x), static_cast<GLsizei>(first.clip.w - first.clip.y));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    parts.states.Met({DrawState::Program::Sprite, DrawState::Blend::Alpha, DrawState::Depth::Off, false,
                      SamplerKind::Of(texture), {}});
    parts.sprites.Draw(vertices, texture.id);
    ++parts.stats.drawCalls;
    i = j;
  }
  // A clip left on would also limit later draws and clears.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace engine::gl
