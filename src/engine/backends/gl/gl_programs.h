#pragma once

#include <filesystem>

namespace engine::gl {

// The lit shader (opaque and see-through pieces of the scene) with its uniforms looked up once,
// when it is linked; its pictures sit in fixed texture units (0: main, 1: light map).
struct LitProgram {
  unsigned id = 0;
  // Set once a frame.
  int viewProj = -1, cameraPos = -1, skyAmbient = -1, groundAmbient = -1, keyDir = -1, keyColor = -1;
  int lampPos = -1, lampColor = -1, lampRange = -1, fogColor = -1, fogDensity = -1;
  // Set for every draw.
  int model = -1, normalMat = -1, mainST = -1, color = -1, unlit = -1, inner = -1, specular = -1, emission = -1;
  int useLightMap = -1;
  static constexpr int kMainTextureUnit = 0, kLightMapUnit = 1;

  LitProgram() = default;
  LitProgram(const LitProgram&) = delete;
  LitProgram& operator=(const LitProgram&) = delete;
  ~LitProgram();
  // False (and logged) when the shaders do not compile or link.
  bool Build(bool gles, const std::filesystem::path& folder, const char* defines);
};

// The sprite shader (particles, trails, world canvases, the UI): one matrix and one picture.
struct SpriteProgram {
  unsigned id = 0;
  int viewProj = -1;
  static constexpr int kTextureUnit = 0;

  SpriteProgram() = default;
  SpriteProgram(const SpriteProgram&) = delete;
  SpriteProgram& operator=(const SpriteProgram&) = delete;
  ~SpriteProgram();
  bool Build(bool gles, const std::filesystem::path& folder);
};

}  // namespace engine::gl
