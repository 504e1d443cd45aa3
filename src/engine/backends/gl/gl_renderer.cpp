#include "engine/backends/gl/gl_renderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>

#include <spdlog/spdlog.h>

#include "engine/backends/gl/multisample_frame.h"
#include "engine/backends/gl/scene_pass.h"
#include "engine/backends/gl/ui_pass.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

namespace {
// A file's picture no game has drawn for ten seconds is let go (another theme, another design);
// one no loaded picture has the path of, after two seconds (a scene's loading takes less, so the
// next game finds the pictures of the last one still there).
constexpr std::int64_t kIdlePictureFrames = 600;
constexpr std::int64_t kUnloadedPictureFrames = 120;
}  // namespace

GLRenderer::GLRenderer() = default;
GLRenderer::~GLRenderer() = default;

bool GLRenderer::Init(bool gles) {
  auto parts = std::make_unique<gl::RenderParts>();
  // The first frame (the loading overlay) is UI only: the scene's programs are built after it is on
  // screen, or by the first frame that draws the scene.
  if (!parts->sprite.Build(gles, shaderFolder)) return false;
  gles_ = gles;
  parts_ = std::move(parts);
  multisampled_ = std::make_unique<gl::MultisampleFrame>();
  return true;
}

bool GLRenderer::BuildScenePrograms() {
  if (sceneProgramsBuilt_ || failed_) return !failed_;
  // Opaque pieces are drawn without any discard, which lets the driver reject hidden pixels before
  // shading them; pieces with holes or see-through pictures use the cut-out variant.
  if (!parts_->lit.Build(gles_, shaderFolder, "") || !parts_->cutout.Build(gles_, shaderFolder, "#define CUTOUT 1\n")) {
    failed_ = true;
    return false;
  }
  sceneProgramsBuilt_ = true;
  // Every program is linked: the compiler's own tables (several megabytes of built-in functions on
  // some drivers) need not stay for the rest of the run.
  glReleaseShaderCompiler();
  return true;
}

void GLRenderer::Render(int x, int y, int width, int height) {
  ++frame_;
  if (!parts_ || failed_) return;
  gl::RenderParts& parts = *parts_;
  Camera* camera = Camera::main();
  const bool drawScene = camera && camera->enabled() && camera->gameObject().activeInHierarchy();
  if ((drawScene || frame_ > 1) && !BuildScenePrograms()) return;
  parts.stats = {};
  parts.frame = frame_;
  if (frame_ % 60 == 0) Collect();
  // The whole framebuffer is cleared, so the letterbox bars stay black.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const glm::ivec4 target{x, y, width, height};
  if (multisamples > 0 && !multisampled_->Prepare(multisamples, width, height)) multisamples = 0;
  const bool resolve = multisamples > 0;
  // With anti-aliasing the picture is drawn into its own multisampled frame at the origin.
  area_ = resolve ? glm::ivec4(0, 0, width, height) : target;
  if (resolve) glBindFramebuffer(GL_FRAMEBUFFER, multisampled_->framebuffer());
  if (prepareAhead && parts.states.preparing()) PrepareNext();
  const glm::vec4 clear = camera ? camera->backgroundColor : glm::vec4(0.04f, 0.03f, 0.07f, 1.0f);
  glEnable(GL_SCISSOR_TEST);
  glScissor(area_.x, area_.y, area_.z, area_.w);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  std::vector<UiQuad> quads;
  if (uiSource) uiSource(quads, area_.z, area_.w);
  // Under a UI that covers the whole area (the loading overlay) the scene and the UI below are
  // not drawn: a software renderer would fill every pixel several times for nothing.
  const auto cover = gl::CoveringQuad(quads, area_.z, area_.w);
  if (!cover && coverBegan_ >= 0) {
    // A scene change ends: the pictures of the screens before it that nothing has drawn since
    // leave the GPU before the new scene's pictures arrive, not ten seconds later.
    parts.textures.DropUndrawnScreensSince(coverBegan_);
    coverBegan_ = -1;
  }
  if (drawScene) gl::DrawScenePass(parts, *camera, area_, cover.has_value());
  gl::DrawUiPass(parts, quads, area_, cover.value_or(0));
  // Only the loading overlay's cover is a scene change; a screen that covers the table (the game
  // over) leaves what the game under it will draw again.
  if (cover && coverBegan_ < 0 && parts.textures.keptDrawnIn(frame_)) coverBegan_ = frame_;
  if (resolve) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_->framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  area_ = target;
}

void GLRenderer::PrepareAhead(const std::vector<std::string>& states) {
  if (!parts_) return;
  std::vector<gl::DrawState> parsed;
  for (const auto& line : states) {
    if (auto state = gl::DrawState::Parse(line)) parsed.push_back(*state);
    else spdlog::warn("'{}' is not a draw state; it is not prepared ahead", line);
  }
  parts_->states.PrepareAhead(std::move(parsed));
}

void GLRenderer::PrepareNext() {
  gl::RenderParts& parts = *parts_;
  const auto next = parts.states.TakeNextToPrepare();
  if (next) {
    // Into the target the frame draws to (the multisampled frame, say): the driver's code depends
    // on it. The frame's clear comes after and covers the pixel.
    const auto start = std::chrono::steady_clock::now();
    parts.warmUp.Draw(parts, *next, area_);
    parts.states.Met(*next);
    ++prepared_;
    preparingMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  if (!parts.states.preparing()) {
    parts.warmUp.Release();
    if (prepared_ > 0)
      spdlog::info("{} draw states prepared ahead, {:.0f} ms of drawing over {} frames", prepared_, preparingMs_,
                   prepared_);
  }
}

std::vector<std::string> GLRenderer::MetDrawStates() const {
  std::vector<std::string> out;
  if (parts_)
    for (const auto& state : parts_->states.met()) out.push_back(state.ToString());
  return out;
}

void GLRenderer::Collect() {
  // GPU copies of meshes, materials and pictures made in memory whose owners are gone (an unloaded
  // scene) are freed, and file pictures nothing has drawn for a while.
  parts_->meshes.Collect();
  parts_->materials.Collect();
  parts_->textures.Collect(frame_, kIdlePictureFrames, kUnloadedPictureFrames);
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
