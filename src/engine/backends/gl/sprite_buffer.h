#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine::gl {

struct SpriteVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;
};

// Appends a quad as two triangles: corners a b / d c, uv = (u0, v0, u1, v1) from a to c.
void AppendQuad(std::vector<SpriteVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 ca,
                glm::vec4 cb, glm::vec4 cc, glm::vec4 cd, glm::vec4 uv);

// The vertex buffer that sprites, effects and the UI are streamed through, a batch at a time.
class SpriteBuffer {
 public:
  SpriteBuffer();
  ~SpriteBuffer();
  SpriteBuffer(const SpriteBuffer&) = delete;
  SpriteBuffer& operator=(const SpriteBuffer&) = delete;

  // Binds the buffer for a run of Draw calls.
  void Bind() const;
  // Streams the vertices and draws them as triangles with the texture in unit 0.
  void Draw(const std::vector<SpriteVertex>& vertices, unsigned texture) const;

 private:
  unsigned vao_ = 0, vbo_ = 0;
};

}  // namespace engine::gl
