#pragma once

#include <cstdint>

#include "engine/backends/gl/draw_states.h"
#include "engine/backends/gl/gl_materials.h"
#include "engine/backends/gl/gl_meshes.h"
#include "engine/backends/gl/gl_programs.h"
#include "engine/backends/gl/gl_textures.h"
#include "engine/backends/gl/sprite_buffer.h"
#include "engine/backends/gl/state_warm_up.h"

namespace engine::gl {

// Counts of what one frame drew.
struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int particles = 0;
};

// What the renderer's passes share: the programs, the GPU copies of what is drawn and the
// frame's counts. Needs a current GL context for its whole life.
struct RenderParts {
  LitProgram lit;     // opaque pieces: no discard, so the driver can reject hidden pixels early
  LitProgram cutout;  // pieces with holes and see-through pieces
  SpriteProgram sprite;
  GpuTextures textures;
  GpuMeshes meshes;
  GpuMaterials materials;
  SpriteBuffer sprites;
  DrawStates states;
  StateWarmUp warmUp;
  std::int64_t frame = 0;
  FrameStats stats;
};

}  // namespace engine::gl
