/*
 * Streams coloured, textured triangles through one vertex array and one buffer. The constructor
 * fixes the vertex layout, AppendQuad fills a caller's list, and Draw uploads and draws it. Bind
 * must come before Draw, and a GL context must be current throughout.
 */
#include "engine/backends/gl/sprite_buffer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>

namespace engine::gl {

// Corners a and c lie on the shared diagonal and are written twice, six vertices in all. A uv of
// (0, 0, 1, 1) gives b (1, 0) and d (0, 1).
void AppendQuad(std::vector<SpriteVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 ca,
                glm::vec4 cb, glm::vec4 cc, glm::vec4 cd, glm::vec4 uv) {
  const SpriteVertex va{a, {uv.x, uv.y}, ca}, vb{b, {uv.z, uv.y}, cb}, vc{c, {uv.z, uv.w}, cc}, vd{d, {uv.x, uv.w}, cd};
  out.insert(out.end(), {va, vb, vc, va, vc, vd});
}

SpriteBuffer::SpriteBuffer() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
  glBindVertexArray(0);
}

SpriteBuffer::~SpriteBuffer() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void SpriteBuffer::Bind() const {
  glBindVertexArray(vao_);
  // A vertex array does not remember this binding, and the upload in Draw needs it.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void SpriteBuffer::Draw(const std::vector<SpriteVertex>& vertices, unsigned texture) const {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SpriteVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
}

}  // namespace engine::gl
