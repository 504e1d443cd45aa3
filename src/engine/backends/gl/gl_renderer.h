#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/backends/gl/render_parts.h"

namespace engine {

struct UiQuad;

namespace gl {
class MultisampleFrame;
}

// Draws the loaded scenes with OpenGL 3.3 core (shaders kept to what GLES 3.0 also accepts): every
// visible mesh renderer through the main camera, lit like an arcade cabinet under its own lamps,
// then transparent pieces back to front, particles and trails, and the UI on top. Needs a current
// GL context for its whole life.
class GLRenderer {
 public:
  using Stats = gl::FrameStats;

  GLRenderer();
  ~GLRenderer();
  GLRenderer(const GLRenderer&) = delete;
  GLRenderer& operator=(const GLRenderer&) = delete;

  // Compiles the UI's shaders; false (and logged) when the context cannot run them. The scene's
  // are compiled by the second frame, or by the first that draws the scene.
  bool Init(bool gles);
  // One frame into the area (x, y from the bottom-left, width x height pixels) of the default
  // framebuffer; the rest of the framebuffer is cleared to black (letterboxing).
  void Render(int x, int y, int width, int height);
  // The scene's shaders did not compile or link (logged); nothing is drawn any more.
  bool failed() const { return failed_; }
  const Stats& stats() const { return parts_ ? parts_->stats : noStats_; }
  // The last rendered frame's area, RGBA rows from the top.
  std::vector<std::uint8_t> ReadPixels() const;
  int areaWidth() const { return area_.z; }
  int areaHeight() const { return area_.w; }

  // Anti-aliasing samples per pixel (drawn into a multisampled frame, then resolved); 0: none.
  int multisamples = 4;
  // A folder whose .glsl files replace the built-in shaders of the same name (read by Init).
  std::filesystem::path shaderFolder;

  // Draw states (`gl::DrawState` text, one a line) to prepare before a scene needs them; lines that
  // do not read as one are logged and left out. While `prepareAhead` is on, each frame first draws
  // in one of them that no draw has met yet, out of sight (see `gl::StateWarmUp`).
  void PrepareAhead(const std::vector<std::string>& states);
  bool prepareAhead = false;
  // Every draw state met so far (drawn or prepared), as text.
  std::vector<std::string> MetDrawStates() const;

  // The UI draws last; its quads come from here each frame (window pixels, origin top-left).
  std::function<void(std::vector<UiQuad>&, int width, int height)> uiSource;

 private:
  void Collect();
  void PrepareNext();
  bool BuildScenePrograms();

  std::unique_ptr<gl::RenderParts> parts_;
  std::unique_ptr<gl::MultisampleFrame> multisampled_;
  Stats noStats_;
  std::int64_t frame_ = 0;
  std::int64_t coverBegan_ = -1;  // the first frame of the running loading overlay's cover, or -1
  int prepared_ = 0;
  double preparingMs_ = 0.0;
  bool gles_ = false;
  bool sceneProgramsBuilt_ = false;
  bool failed_ = false;
  glm::ivec4 area_{0};
};

}  // namespace engine
