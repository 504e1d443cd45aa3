#pragma once

#include <glm/glm.hpp>

namespace engine::gl {

// An off-screen multisampled colour and depth frame the picture is drawn into, then resolved.
class MultisampleFrame {
 public:
  MultisampleFrame() = default;
  ~MultisampleFrame();
  MultisampleFrame(const MultisampleFrame&) = delete;
  MultisampleFrame& operator=(const MultisampleFrame&) = delete;

  // Makes the frame `samples` deep (at most what the driver allows) at the size; false (and
  // logged) when the driver cannot.
  bool Prepare(int samples, int width, int height);
  unsigned framebuffer() const { return fbo_; }

 private:
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  glm::ivec2 size_{0};
  int samples_ = 0;
};

}  // namespace engine::gl
