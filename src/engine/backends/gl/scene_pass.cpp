/*
 * Draws one camera's view: the visible meshes first, then the effects. A walk over the renderers
 * turns each into a draw item with its material, mesh and distance, sorted into an opaque or a
 * see-through list. A drawer then takes the items one by one, sending the frame's uniforms when
 * the program changes and the piece's own uniforms and textures on each draw. Blending and depth
 * settings made for the see-through pieces stay on for the effects and are put back at the end.
 */
#include "engine/backends/gl/scene_pass.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/backends/gl/effects_pass.h"
#include "engine/backends/gl/render_parts.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/rendering.h"
#include "engine/transform.h"

namespace engine::gl {

namespace {

// The two pointers are borrowed from parts.materials and parts.meshes, so those entries must stay
// in place until the last item is drawn.
struct DrawItem {
  const MaterialBinding* material;
  const GpuMesh* mesh;
  glm::mat4 model;
  // A sort key only: the straight-line distance from the eye to the mesh's centre in world space,
  // not the depth along the view direction.
  float distance;
};

// The frame's camera and lights, set on a program when the pass first draws with it.
struct FrameUniforms {
  glm::mat4 viewProj;
  glm::vec3 eye;
  glm::vec3 fogColor;
  const SceneLighting* lighting;
  // Slots without a lamp stay zero. All four are sent each time, so a lamp from an earlier frame
  // cannot linger in the program.
  glm::vec3 lampPos[4]{}, lampColor[4]{};
  float lampRange[4]{};

  // Uniform calls write to the program in use, so glUseProgram(p.id) has to come first.
  void SetOn(const LitProgram& p) const {
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(p.cameraPos, 1, glm::value_ptr(eye));
    glUniform3fv(p.skyAmbient, 1, glm::value_ptr(lighting->skyAmbient));
    glUniform3fv(p.groundAmbient, 1, glm::value_ptr(lighting->groundAmbient));
    // Normalized here, so keyDirection may have any length except zero.
    glUniform3fv(p.keyDir, 1, glm::value_ptr(glm::normalize(lighting->keyDirection)));
    glUniform3fv(p.keyColor, 1, glm::value_ptr(lighting->keyColor));
    glUniform3fv(p.lampPos, 4, glm::value_ptr(lampPos[0]));
    glUniform3fv(p.lampColor, 4, glm::value_ptr(lampColor[0]));
    glUniform1fv(p.lampRange, 4, lampRange);
    glUniform3fv(p.fogColor, 1, glm::value_ptr(fogColor));
    glUniform1f(p.fogDensity, lighting->fogDensity);
  }
};

// Remembers the program it last used. A new drawer starts with none, so the frame's uniforms are
// sent afresh in each pass. It keeps references, so the parts and the frame must outlive it.
class SceneDrawer {
 public:
  SceneDrawer(RenderParts& parts, const FrameUniforms& frame) : parts_(parts), frame_(frame) {}

  void Draw(const DrawItem& item, const LitProgram& p) {
    // Programs are told apart by address, so callers must pass the objects held in RenderParts and
    // not copies.
    if (current_ != &p) {
      current_ = &p;
      glUseProgram(p.id);
      frame_.SetOn(p);
    }
    const MaterialBinding& m = *item.material;
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
    // The inverse transpose keeps normals at right angles to surfaces under uneven scale: with a
    // scale of (2, 1, 1) a normal's x is multiplied by 0.5, not 2.
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
    glUniform4fv(p.mainST, 1, glm::value_ptr(m.mainST));
    glUniform4fv(p.color, 1, glm::value_ptr(m.color));
    glUniform1f(p.unlit, m.unlit ? 1.0f : 0.0f);
    glUniform1f(p.inner, m.innerRadius);
    glUniform1f(p.specular, m.specular);
    glUniform1f(p.emission, m.emission);
    glUniform1f(p.useLightMap, m.hasLightMap ? 1.0f : 0.0f);
    // Both pictures are fetched before the units are set below, so a lookup that binds a texture
    // itself cannot disturb these bindings.
    const GpuTexture& main = parts_.textures.For(m.mainTexture.lock(), true, parts_.frame);
    const GpuTexture& light =
        m.hasLightMap ? parts_.textures.For(m.lightMap.lock(), true, parts_.frame) : parts_.textures.white();
    // Describes the GL state this draw runs in. Nothing reads it back from GL, so it must agree
    // with what DrawScenePass has set; StateWarmUp::Draw turns the same values back into GL calls.
    parts_.states.Met({&p == &parts_.cutout ? DrawState::Program::Cutout : DrawState::Program::Lit,
                       m.blended ? DrawState::Blend::Alpha : DrawState::Blend::None,
                       m.blended ? DrawState::Depth::Test : DrawState::Depth::TestAndWrite, m.blended && m.shadow,
                       SamplerKind::Of(main), SamplerKind::Of(light)});
    glActiveTexture(GL_TEXTURE0 + LitProgram::kMainTextureUnit);
    glBindTexture(GL_TEXTURE_2D, main.id);
    glActiveTexture(GL_TEXTURE0 + LitProgram::kLightMapUnit);
    glBindTexture(GL_TEXTURE_2D, light.id);
    glBindVertexArray(item.mesh->vao);
    glDrawElements(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_INT, nullptr);
    ++parts_.stats.drawCalls;
    // The count is of indices, three to a triangle: 36 indices add 12 triangles.
    parts_.stats.triangles += item.mesh->count / 3;
  }

 private:
  RenderParts& parts_;
  const FrameUniforms& frame_;
  const LitProgram* current_ = nullptr;
};

}  // namespace

void DrawScenePass(RenderParts& parts, const Camera& camera, const glm::ivec4& area, bool hidden) {
  const Rect r = camera.rect;
  const int width = area.z, height = area.w;
  // The camera's rect holds fractions of the area: with the area at x 100 and 1280 wide, a rect x
  // of 0.25 starts at 100 + 320 = 420.
  const int vx = area.x + static_cast<int>(std::lround(r.x * width));
  const int vy = area.y + static_cast<int>(std::lround(r.y * height));
  const int vw = static_cast<int>(std::lround(r.width * width)), vh = static_cast<int>(std::lround(r.height * height));
  glViewport(vx, vy, vw, vh);
  const glm::mat4 view = camera.viewMatrix(), projection = camera.projectionMatrix();
  const glm::vec3 eye = camera.transform().position();
  const SceneLighting& lighting = Engine::Get().Service<SceneLighting>();

  std::vector<DrawItem> opaque, transparent;
  for (const MeshRenderer* renderer : MeshRenderer::All()) {
    if (!renderer->mesh || !renderer->material || !renderer->isVisible()) continue;
    const MaterialBinding& material = parts.materials.For(renderer->material);
    // The lookup takes the material's uvPerMetre, so the material has to be resolved first.
    const GpuMesh& mesh = parts.meshes.For(renderer->mesh, material.uvPerMetre);
    if (!mesh.count) continue;
    // Every picture this frame draws is begun on the workers now, not one after another as drawn.
    parts.textures.Hurry(material.mainTexture.lock());
    if (material.hasLightMap) parts.textures.Hurry(material.lightMap.lock());
    DrawItem item{&material, &mesh, renderer->transform().localToWorldMatrix(), 0.0f};
    item.distance = glm::length(glm::vec3(item.model * glm::vec4(mesh.centre, 1.0f)) - eye);
    (material.blended ? transparent : opaque).push_back(item);
  }
  // The loop above has already looked up the materials and meshes, so only the pictures are left
  // to prepare. Of the GL state set here, the viewport stays changed.
  if (hidden) {
    for (const auto* list : {&opaque, &transparent}) {
      for (const DrawItem& item : *list) {
        parts.textures.Prepare(item.material->mainTexture.lock(), true, parts.frame);
        if (item.material->hasLightMap) parts.textures.Prepare(item.material->lightMap.lock(), true, parts.frame);
      }
    }
    return;
  }
  // Near things first, so the depth test spares the pixels of what they hide.
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
  // Blending mixes with what is already there, so the farthest piece goes first.
  std::sort(transparent.begin(), transparent.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

  FrameUniforms frame{projection * view, eye, glm::vec3(camera.backgroundColor), &lighting};
  // Lamps count in list order, not by nearness: of six lamps the last two are ignored.
  for (std::size_t i = 0; i < std::min<std::size_t>(4, lighting.lamps.size()); ++i) {
    frame.lampPos[i] = lighting.lamps[i].position;
    frame.lampColor[i] = lighting.lamps[i].color;
    frame.lampRange[i] = lighting.lamps[i].range;
  }
  SceneDrawer drawer(parts, frame);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // With culling off, the winding chosen below discards no triangles.
  glDisable(GL_CULL_FACE);
  // The mirrored view turns the winding of every triangle around.
  glFrontFace(GL_CW);
  // The list is walked twice, once for each program, so the program changes at most once while
  // each walk keeps its near-to-far order.
  for (const auto& item : opaque)
    if (!item.material->cutout) drawer.Draw(item, parts.lit);
  for (const auto& item : opaque)
    if (item.material->cutout) drawer.Draw(item, parts.cutout);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // See-through pieces are still hidden by opaque ones, but leave no depth that would hide the
  // pieces or effects drawn after them.
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  for (const auto& item : transparent) {
    // Blob shadows lie on the surfaces under them; pull them forward a little.
    const float pull = item.material->shadow ? -2.0f : 0.0f;
    // Negative values bring the depth nearer to the eye; 0 leaves the other pieces where they are.
    glPolygonOffset(pull, pull);
    drawer.Draw(item, parts.cutout);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
  DrawEffectsPass(parts, view, projection, eye);
  glFrontFace(GL_CCW);
  // Clearing the depth buffer obeys this mask, so writes must be on again before the next clear.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine::gl
