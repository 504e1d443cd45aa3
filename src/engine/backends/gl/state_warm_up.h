#pragma once

#include <map>
#include <memory>

#include <glm/glm.hpp>

#include "engine/backends/gl/draw_states.h"

namespace engine {

struct Mesh;

namespace gl {

struct RenderParts;

// Draws in a draw state ahead of the scene that needs it: one small piece into a single pixel at the
// corner of the frame being drawn, before the frame is cleared (so nothing of it shows), with sample
// pictures sampled the way the state's pictures are. A software renderer compiles the state's shader
// code on that draw instead of on the first frame of the scene.
class StateWarmUp {
 public:
  StateWarmUp() = default;
  StateWarmUp(const StateWarmUp&) = delete;
  StateWarmUp& operator=(const StateWarmUp&) = delete;
  ~StateWarmUp();

  // Draws in `state` into the pixel at the bottom-left corner of `area`; leaves the GL state the
  // passes expect at the start of a frame.
  void Draw(RenderParts& parts, const DrawState& state, const glm::ivec4& area);
  // Lets the sample pictures and the piece go (nothing is left to prepare).
  void Release();

 private:
  unsigned PictureOf(const SamplerKind& kind);

  std::map<SamplerKind, unsigned> pictures_;
  std::shared_ptr<Mesh> piece_;
};

}  // namespace gl
}  // namespace engine
