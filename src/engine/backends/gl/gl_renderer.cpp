#include "engine/backends/gl/gl_renderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <spdlog/spdlog.h>

#include "engine/backends/gl/shader_program.h"
#include "engine/camera.h"
#include "engine/mesh_vertices.h"
#include "engine/picture_decoder.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/rendering.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "engine/ui/draw_list_source.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

namespace {

struct SpriteVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;
};

}  // namespace

struct GLRenderer::Program {
  GLuint id = 0;
  std::map<std::string, GLint> locations;
  GLint Loc(const std::string& name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    return locations[name] = glGetUniformLocation(id, name.c_str());
  }
  ~Program() {
    if (id) glDeleteProgram(id);
  }
};

struct GLRenderer::GpuMesh {
  std::weak_ptr<Mesh> owner;
  float uvPerMetre = 0.0f;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  glm::vec3 centre{0.0f};
  ~GpuMesh() {
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
  }
};

struct GLRenderer::GpuTexture {
  std::weak_ptr<Texture> owner;
  std::uint64_t version = 0;
  std::int64_t lastUsed = 0;
  GLuint id = 0;
  ~GpuTexture() { glDeleteTextures(1, &id); }
};

namespace {
// Pictures on the screen's UI are drawn at about their own size and get no smaller copies.
GLuint UploadRgba(int w, int h, const std::uint8_t* pixels, bool repeat, bool mipmaps = true) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  return id;
}

// A decoded file picture; its mip levels are uploaded as they are when it has them (made on a
// worker), and made by the GPU otherwise.
GLuint UploadPicture(const DecodedPicture& picture, bool repeat, bool mipmaps) {
  const bool levelsGiven = mipmaps && picture.levels.size() > 1;
  const GLuint id = UploadRgba(picture.width, picture.height, picture.levels.front().data(), repeat, mipmaps && !levelsGiven);
  if (!levelsGiven) return id;
  int w = picture.width, h = picture.height;
  for (std::size_t level = 1; level < picture.levels.size(); ++level) {
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.levels[level].data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(picture.levels.size() - 1));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  return id;
}
}  // namespace

GLRenderer::GLRenderer() = default;

GLRenderer::~GLRenderer() {
  if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
  if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
  if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
  meshes_.clear();
  textures_.clear();
  fileTextures_.clear();
  if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
  if (dynamicVbo_) glDeleteBuffers(1, &dynamicVbo_);
  if (dynamicVao_) glDeleteVertexArrays(1, &dynamicVao_);
}

bool GLRenderer::Init(bool gles) {
  gles_ = gles;
  // Opaque pieces are drawn without any discard, which lets the driver reject hidden pixels before
  // shading them; pieces with holes or see-through pictures use the cut-out variant.
  lit_ = std::make_unique<Program>();
  lit_->id = gl::BuildProgram(gles, "lit_vertex.glsl", "lit_fragment.glsl");
  cutout_ = std::make_unique<Program>();
  cutout_->id = gl::BuildProgram(gles, "lit_vertex.glsl", "lit_fragment.glsl", "#define CUTOUT 1\n");
  sprite_ = std::make_unique<Program>();
  sprite_->id = gl::BuildProgram(gles, "sprite_vertex.glsl", "sprite_fragment.glsl");
  if (!lit_->id || !cutout_->id || !sprite_->id) return false;
  const std::uint8_t white[4] = {255, 255, 255, 255};
  whiteTexture_ = UploadRgba(1, 1, white, true);
  glGenVertexArrays(1, &dynamicVao_);
  glGenBuffers(1, &dynamicVbo_);
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
  glBindVertexArray(0);
  ready_ = true;
  return true;
}

GLRenderer::GpuMesh* GLRenderer::MeshFor(const Mesh& mesh, const std::shared_ptr<Mesh>& owner, float uvPerMetre) {
  auto& slot = meshes_[&mesh];
  if (slot && (slot->owner.lock() != owner || slot->uvPerMetre != uvPerMetre)) slot.reset();
  if (slot) return slot.get();
  std::vector<MeshVertex> vs;
  std::vector<std::uint32_t> is;
  BuildMeshVertices(mesh, uvPerMetre, vs, is);
  slot = std::make_unique<GpuMesh>();
  slot->owner = owner;
  slot->uvPerMetre = uvPerMetre;
  slot->count = static_cast<GLsizei>(is.size());
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const auto& v : vs) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
  slot->centre = vs.empty() ? glm::vec3(0.0f) : (lo + hi) * 0.5f;
  glGenVertexArrays(1, &slot->vao);
  glGenBuffers(1, &slot->vbo);
  glGenBuffers(1, &slot->ibo);
  glBindVertexArray(slot->vao);
  glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vs.size() * sizeof(MeshVertex)), vs.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(is.size() * sizeof(std::uint32_t)), is.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv2)));
  glBindVertexArray(0);
  return slot.get();
}

unsigned GLRenderer::TextureFor(const std::shared_ptr<Texture>& texture, bool mipmaps) {
  if (!texture) return whiteTexture_;
  // A picture from a file keeps its GPU copy by path, so the next game, which loads the file
  // afresh, finds it uploaded already; pictures made in memory are known by their object.
  const bool fromFile = texture->fromFile();
  auto& slot = fromFile ? fileTextures_[texture->path] : textures_[texture.get()];
  if (slot && !fromFile && (slot->owner.lock() != texture || slot->version != texture->version)) slot.reset();
  if (slot) {
    slot->lastUsed = frame_;
    return slot->id;
  }
  slot = std::make_unique<GpuTexture>();
  slot->owner = texture;
  slot->version = texture->version;
  slot->lastUsed = frame_;
  if (!texture->rgba.empty() && texture->width > 0 && texture->height > 0) {
    slot->id = UploadRgba(texture->width, texture->height, texture->rgba.data(), false, mipmaps);
    spdlog::debug("Texture {} uploaded: {}x{} from memory", texture->path, texture->width, texture->height);
  } else if (fromFile) {
    // Decoded ahead on a worker when the picture came with a scene being built; otherwise here.
    DecodedPicture picture;
    if (texture->decoding) picture = texture->decoding->Take();
    texture->decoding.reset();
    if (!picture.ok() && picture.error.empty()) {
      // Bytes let go after an earlier upload whose GPU copy has since been freed: read the file again.
      std::string reread;
      if (texture->bytes.empty()) {
        auto file = Engine::Get().resources().Resolve(texture->path, Texture::Extensions());
        if (auto bytes = file ? ResourceManager::ReadFile(*file) : std::nullopt) reread = std::move(*bytes);
      }
      picture = DecodePicture(texture->bytes.empty() ? reread : texture->bytes, false);
    }
    if (picture.ok()) {
      slot->id = UploadPicture(picture, true, mipmaps);
      spdlog::debug("Texture {} uploaded: {}x{}{}", texture->path, picture.width, picture.height,
                    mipmaps ? " with mip-maps" : "");
      // The GPU copy is what draws from now on; the encoded file need not stay in memory too.
      texture->bytes = std::string();
      texture->bytesOnGpu = true;
    } else {
      spdlog::warn("Texture {} cannot be decoded: {}", texture->path, picture.error);
    }
  }
  if (!slot->id) {
    // Keeps the slot so a broken file is reported once; it draws as plain colour.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    slot->id = UploadRgba(1, 1, white, true);
  }
  return slot->id;
}

unsigned GLRenderer::TextureByPath(const std::string& path) {
  if (path.empty()) return whiteTexture_;
  auto it = spriteTextures_.find(path);
  if (it == spriteTextures_.end()) {
    auto texture = Resources::Load<Texture>(path);
    if (!texture) spdlog::warn("Sprite {} is missing", path);
    it = spriteTextures_.emplace(path, texture).first;
  }
  return TextureFor(it->second);
}

struct GLRenderer::DrawItem {
  const MeshRenderer* renderer;
  GpuMesh* mesh;
  glm::mat4 model;
  float distance;
};

void GLRenderer::PrepareMultisampleFrame(int width, int height) {
  if (msaaFbo_ && msaaSize_ == glm::ivec2(width, height)) return;
  if (!msaaFbo_) {
    glGenFramebuffers(1, &msaaFbo_);
    glGenRenderbuffers(1, &msaaColor_);
    glGenRenderbuffers(1, &msaaDepth_);
  }
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  const int samples = std::min(multisamples, static_cast<int>(maxSamples));
  glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    spdlog::warn("No multisampled frame of {} samples; drawing without anti-aliasing", samples);
    multisamples = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  msaaSize_ = {width, height};
}

void GLRenderer::Render(int x, int y, int width, int height) {
  stats_ = {};
  ++frame_;
  if (!ready_) return;
  if (frame_ % 300 == 0) Collect();
  // The whole framebuffer is cleared, so the letterbox bars stay black.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const glm::ivec4 target{x, y, width, height};
  if (multisamples > 0) PrepareMultisampleFrame(width, height);
  const bool resolve = multisamples > 0;
  // With anti-aliasing the picture is drawn into its own multisampled frame at the origin.
  area_ = resolve ? glm::ivec4(0, 0, width, height) : target;
  if (resolve) glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  Camera* camera = Camera::main();
  const glm::vec4 clear = camera ? camera->backgroundColor : glm::vec4(0.04f, 0.03f, 0.07f, 1.0f);
  glEnable(GL_SCISSOR_TEST);
  glScissor(area_.x, area_.y, area_.z, area_.w);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  if (camera && camera->enabled() && camera->gameObject().activeInHierarchy()) DrawScene(*camera);
  DrawUi();
  if (resolve) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  area_ = target;
}

void GLRenderer::DrawScene(const Camera& camera) {
  const Rect r = camera.rect;
  const int width = area_.z, height = area_.w;
  const int vx = area_.x + static_cast<int>(std::lround(r.x * width));
  const int vy = area_.y + static_cast<int>(std::lround(r.y * height));
  const int vw = static_cast<int>(std::lround(r.width * width)), vh = static_cast<int>(std::lround(r.height * height));
  glViewport(vx, vy, vw, vh);
  const glm::mat4 view = camera.viewMatrix(), projection = camera.projectionMatrix();
  const glm::mat4 viewProj = projection * view;
  const glm::vec3 eye = camera.transform().position();
  const SceneLighting& lighting = Engine::Get().Service<SceneLighting>();

  std::vector<DrawItem> opaque, transparent;
  for (const MeshRenderer* renderer : MeshRenderer::All()) {
    if (!renderer->mesh || !renderer->material || !renderer->isVisible()) continue;
    const Material& m = *renderer->material;
    GpuMesh* mesh = MeshFor(*renderer->mesh, renderer->mesh, m.GetFloat("_UVPerMetre", 0.0f));
    if (!mesh->count) continue;
    DrawItem item{renderer, mesh, renderer->transform().localToWorldMatrix(), 0.0f};
    const bool blended = m.shader == "Shadow" || m.shader == "Unlit" || m.shader == "Transparent" || m.color().a < 0.999f;
    item.distance = glm::length(glm::vec3(item.model * glm::vec4(mesh->centre, 1.0f)) - eye);
    (blended ? transparent : opaque).push_back(item);
  }
  // Near things first, so the depth test spares the pixels of what they hide.
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
  std::sort(transparent.begin(), transparent.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

  glm::vec3 lampPos[4]{}, lampColor[4]{};
  float lampRange[4]{};
  for (std::size_t i = 0; i < std::min<std::size_t>(4, lighting.lamps.size()); ++i) {
    lampPos[i] = lighting.lamps[i].position;
    lampColor[i] = lighting.lamps[i].color;
    lampRange[i] = lighting.lamps[i].range;
  }
  Program* current = nullptr;
  auto use = [&](Program& p) {
    if (current == &p) return;
    current = &p;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(p.Loc("uCameraPos"), 1, glm::value_ptr(eye));
    glUniform3fv(p.Loc("uSkyAmbient"), 1, glm::value_ptr(lighting.skyAmbient));
    glUniform3fv(p.Loc("uGroundAmbient"), 1, glm::value_ptr(lighting.groundAmbient));
    glUniform3fv(p.Loc("uKeyDir"), 1, glm::value_ptr(glm::normalize(lighting.keyDirection)));
    glUniform3fv(p.Loc("uKeyColor"), 1, glm::value_ptr(lighting.keyColor));
    glUniform3fv(p.Loc("uLampPos"), 4, glm::value_ptr(lampPos[0]));
    glUniform3fv(p.Loc("uLampColor"), 4, glm::value_ptr(lampColor[0]));
    glUniform1fv(p.Loc("uLampRange"), 4, lampRange);
    glUniform3fv(p.Loc("uFogColor"), 1, glm::value_ptr(glm::vec3(camera.backgroundColor)));
    glUniform1f(p.Loc("uFogDensity"), lighting.fogDensity);
    glUniform1i(p.Loc("uMainTex"), 0);
    glUniform1i(p.Loc("uLightMap"), 1);
  };

  auto draw = [&](const DrawItem& item, Program& p) {
    use(p);
    const Material& m = *item.renderer->material;
    const glm::vec2 scale = m.GetTextureScale("_MainTex"), offset = m.GetTextureOffset("_MainTex");
    glUniformMatrix4fv(p.Loc("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(p.Loc("uNormalMat"), 1, GL_FALSE, glm::value_ptr(normalMat));
    glUniform4f(p.Loc("uMainST"), scale.x, scale.y, offset.x, offset.y);
    glm::vec4 color = m.color();
    if (m.HasColor("_Tint")) color *= m.GetColor("_Tint");
    glUniform4fv(p.Loc("uColor"), 1, glm::value_ptr(color));
    glUniform1f(p.Loc("uUnlit"), (m.shader == "Unlit" || m.shader == "Shadow") ? 1.0f : 0.0f);
    glUniform1f(p.Loc("uInner"), m.GetFloat("_InnerRadius", 0.0f));
    glUniform1f(p.Loc("uSpecular"), m.GetFloat("_Specular", 0.25f));
    glUniform1f(p.Loc("uEmission"), m.GetFloat("_Emission", 0.0f));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(m.GetTexture("_MainTex")));
    auto lightMap = m.GetTexture("_LightMap");
    glUniform1f(p.Loc("uUseLightMap"), lightMap ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, lightMap ? TextureFor(lightMap) : whiteTexture_);
    glBindVertexArray(item.mesh->vao);
    glDrawElements(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += item.mesh->count / 3;
  };

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // The mirrored view turns the winding of every triangle around.
  glFrontFace(GL_CW);
  auto cutout = [](const DrawItem& item) { return item.renderer->material->GetFloat("_InnerRadius", 0.0f) > 0.0f; };
  for (const auto& item : opaque)
    if (!cutout(item)) draw(item, *lit_);
  for (const auto& item : opaque)
    if (cutout(item)) draw(item, *cutout_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  for (const auto& item : transparent) {
    // Blob shadows lie on the surfaces under them; pull them forward a little.
    glPolygonOffset(item.renderer->material->shader == "Shadow" ? -2.0f : 0.0f,
                    item.renderer->material->shader == "Shadow" ? -2.0f : 0.0f);
    draw(item, *cutout_);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
  DrawParticlesAndTrails(view, projection, eye);
  glFrontFace(GL_CCW);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GLRenderer::DrawParticlesAndTrails(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& eye) {
  const glm::mat4 viewProj = projection * view;
  const glm::vec3 right(view[0][0], view[1][0], view[2][0]), up(view[0][1], view[1][1], view[2][1]);
  struct Batch {
    unsigned texture;
    bool additive;
    std::vector<SpriteVertex> vertices;
  };
  std::vector<Batch> batches;
  auto batchFor = [&](unsigned texture, bool additive) -> std::vector<SpriteVertex>& {
    for (auto& b : batches)
      if (b.texture == texture && b.additive == additive) return b.vertices;
    batches.push_back({texture, additive, {}});
    return batches.back().vertices;
  };
  auto quad = [](std::vector<SpriteVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 ca,
                 glm::vec4 cb, glm::vec4 cc, glm::vec4 cd, glm::vec4 uv) {
    // a b / d c, uv = (u0, v0, u1, v1)
    const SpriteVertex va{a, {uv.x, uv.y}, ca}, vb{b, {uv.z, uv.y}, cb}, vc{c, {uv.z, uv.w}, cc}, vd{d, {uv.x, uv.w}, cd};
    out.insert(out.end(), {va, vb, vc, va, vc, vd});
  };

  for (const ParticleSystem* system : ParticleSystem::All()) {
    if (system->particles().empty() || !system->enabled() || !system->gameObject().activeInHierarchy()) continue;
    auto& out = batchFor(TextureByPath(system->texture), system->additive);
    for (const auto& particle : system->particles()) {
      const float life = particle.lifetime > 0 ? particle.age / particle.lifetime : 1.0f;
      const float size = system->startSize * (0.7f + 0.6f * life) * 0.5f;
      glm::vec4 c = system->startColor;
      c.a *= std::clamp((1.0f - life) * 1.5f, 0.0f, 1.0f);
      // Each particle turns a little as it lives, so bursts do not look stamped.
      const float spin = (particle.velocity.x * 7.0f + particle.velocity.z * 5.0f) + life * 2.0f;
      const glm::vec3 rx = (right * std::cos(spin) + up * std::sin(spin)) * size;
      const glm::vec3 ry = (-right * std::sin(spin) + up * std::cos(spin)) * size;
      const glm::vec3 p = particle.position;
      quad(out, p - rx + ry, p + rx + ry, p + rx - ry, p - rx - ry, c, c, c, c, {0, 0, 1, 1});
      ++stats_.particles;
    }
  }

  for (const TrailRenderer* trail : TrailRenderer::All()) {
    if (trail->points.size() < 2 || !trail->isVisible()) continue;
    const Material* m = trail->material.get();
    const std::string texture = m && m->GetTexture("_MainTex") ? m->GetTexturePath("_MainTex") : "";
    glm::vec4 tint = m && m->HasColor("_Tint") ? m->GetColor("_Tint") : glm::vec4(1.0f, 1.0f, 1.0f, 0.85f);
    auto& out = batchFor(texture.empty() ? TextureByPath("Common/Effects/trail") : TextureByPath(texture), false);
    const auto& pts = trail->points;
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const glm::vec3 a = pts[i].position, b = pts[i + 1].position;
      glm::vec3 dir = b - a;
      if (glm::length(dir) < 1e-5f) continue;
      const glm::vec3 toEye = glm::normalize(eye - a);
      glm::vec3 side = glm::cross(glm::normalize(dir), toEye);
      if (glm::length(side) < 1e-5f) continue;
      side = glm::normalize(side) * trail->width * 0.5f;
      const float ta = static_cast<float>(i) / (n - 1), tb = static_cast<float>(i + 1) / (n - 1);
      glm::vec4 ca = tint, cb = tint;
      ca.a *= ta * ta, cb.a *= tb * tb;
      const glm::vec3 sa = side * (0.3f + 0.7f * ta), sb = side * (0.3f + 0.7f * tb);
      quad(out, a - sa, a + sa, b + sb, b - sb, ca, ca, cb, cb, {0, 1 - ta, 1, 1 - tb});
    }
  }
  // World canvases (the scoreboard) are drawn with the scene, each picture in its place.
  std::vector<ui::UiWorldQuad> worldQuads;
  ui::CollectWorldDrawList(worldQuads);
  for (const auto& q : worldQuads) {
    auto& out = batchFor(TextureFor(q.texture), false);
    quad(out, q.corners[0], q.corners[1], q.corners[2], q.corners[3], q.color, q.color, q.color, q.color, q.uv);
  }
  if (batches.empty()) return;

  Program& p = *sprite_;
  glUseProgram(p.id);
  glUniformMatrix4fv(p.Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform1i(p.Loc("uMainTex"), 0);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  for (const auto& b : batches) {
    if (b.vertices.empty()) continue;
    glBlendFunc(GL_SRC_ALPHA, b.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(SpriteVertex)), b.vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(b.vertices.size()));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(b.vertices.size() / 3);
  }
  glBindVertexArray(0);
}

void GLRenderer::DrawUi() {
  if (!uiSource) return;
  const int width = area_.z, height = area_.w;
  std::vector<UiQuad> quads;
  uiSource(quads, width, height);
  if (quads.empty()) return;
  Program& p = *sprite_;
  glUseProgram(p.id);
  // Window pixels, origin top-left.
  const glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f);
  glUniformMatrix4fv(p.Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(ortho));
  glUniform1i(p.Loc("uMainTex"), 0);
  glViewport(area_.x, area_.y, width, height);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  std::vector<SpriteVertex> vertices;
  std::size_t i = 0;
  while (i < quads.size()) {
    // Runs of quads with the same picture and clip share one draw.
    const UiQuad& first = quads[i];
    const unsigned texture = TextureFor(first.texture, false);
    vertices.clear();
    std::size_t j = i;
    for (; j < quads.size() && quads[j].texture == first.texture && quads[j].clip == first.clip; ++j) {
      const UiQuad& q = quads[j];
      const SpriteVertex a{{q.rect.x, q.rect.y, 0}, {q.uv.x, q.uv.y}, q.color};
      const SpriteVertex b{{q.rect.z, q.rect.y, 0}, {q.uv.z, q.uv.y}, q.color};
      const SpriteVertex c{{q.rect.z, q.rect.w, 0}, {q.uv.z, q.uv.w}, q.color};
      const SpriteVertex d{{q.rect.x, q.rect.w, 0}, {q.uv.x, q.uv.w}, q.color};
      vertices.insert(vertices.end(), {a, b, c, a, c, d});
    }
    if (first.clip.z > first.clip.x && first.clip.w > first.clip.y) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(area_.x + static_cast<GLint>(first.clip.x), area_.y + static_cast<GLint>(height - first.clip.w),
                static_cast<GLsizei>(first.clip.z - first.clip.x), static_cast<GLsizei>(first.clip.w - first.clip.y));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SpriteVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++stats_.drawCalls;
    i = j;
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
}

void GLRenderer::Collect() {
  // GPU copies of meshes and textures whose owners are gone (an unloaded scene) are freed.
  std::erase_if(meshes_, [](const auto& entry) { return entry.second->owner.expired(); });
  std::erase_if(textures_, [](const auto& entry) { return entry.second->owner.expired(); });
  // A file's picture no game has drawn for ten seconds is let go (another theme, another design).
  std::erase_if(fileTextures_, [this](const auto& entry) { return frame_ - entry.second->lastUsed > 600; });
}

std::vector<std::uint8_t> GLRenderer::ReadPixels() const {
  const int width = area_.z, height = area_.w;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(area_.x, area_.y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows start at the bottom.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(pixels.begin() + y * row, pixels.begin() + (y + 1) * row, pixels.begin() + (height - 1 - y) * row);
  return pixels;
}

}  // namespace engine
