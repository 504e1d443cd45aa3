/*
 * Links the lit and sprite shaders and looks up their uniform locations by name, so that drawing
 * can set them without a lookup. Build needs a current GL context and comes before any use of a
 * program; the destructors delete what it linked, so they need the context too. A failed Build
 * leaves id at 0.
 */
#include "engine/backends/gl/gl_programs.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/backends/gl/shader_program.h"

namespace engine::gl {

LitProgram::~LitProgram() {
  if (id) glDeleteProgram(id);
}

bool LitProgram::Build(bool gles, const std::filesystem::path& folder, const char* defines) {
  id = BuildProgram(gles, folder, "lit_vertex.glsl", "lit_fragment.glsl", defines);
  if (!id) return false;
  // A uniform the linked variant does not use gives -1, and GL silently ignores values set there.
  auto at = [this](const char* name) { return glGetUniformLocation(id, name); };
  viewProj = at("uViewProj");
  cameraPos = at("uCameraPos");
  skyAmbient = at("uSkyAmbient");
  groundAmbient = at("uGroundAmbient");
  keyDir = at("uKeyDir");
  keyColor = at("uKeyColor");
  lampPos = at("uLampPos");
  lampColor = at("uLampColor");
  lampRange = at("uLampRange");
  fogColor = at("uFogColor");
  fogDensity = at("uFogDensity");
  model = at("uModel");
  normalMat = at("uNormalMat");
  mainST = at("uMainST");
  color = at("uColor");
  unlit = at("uUnlit");
  inner = at("uInner");
  specular = at("uSpecular");
  emission = at("uEmission");
  useLightMap = at("uUseLightMap");
  // glUniform1i writes to the program in use, and the program keeps the value, so the texture
  // units are set just once, here.
  glUseProgram(id);
  glUniform1i(at("uMainTex"), kMainTextureUnit);
  glUniform1i(at("uLightMap"), kLightMapUnit);
  glUseProgram(0);
  return true;
}

SpriteProgram::~SpriteProgram() {
  if (id) glDeleteProgram(id);
}

bool SpriteProgram::Build(bool gles, const std::filesystem::path& folder) {
  id = BuildProgram(gles, folder, "sprite_vertex.glsl", "sprite_fragment.glsl");
  if (!id) return false;
  viewProj = glGetUniformLocation(id, "uViewProj");
  glUseProgram(id);
  glUniform1i(glGetUniformLocation(id, "uMainTex"), kTextureUnit);
  glUseProgram(0);
  return true;
}

}  // namespace engine::gl
