#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Camera;
class Mesh;
class Texture;
class Material;
struct UiQuad;

// Draws the loaded scenes with OpenGL 3.3 core (shaders kept to what GLES 3.0 also accepts): every
// visible mesh renderer through the main camera, lit like an arcade cabinet under its own lamps,
// then transparent pieces back to front, particles and trails, and the UI on top. Needs a current
// GL context for its whole life.
class GLRenderer {
 public:
  struct Stats {
    int drawCalls = 0;
    int triangles = 0;
    int particles = 0;
  };

  GLRenderer();
  ~GLRenderer();
  GLRenderer(const GLRenderer&) = delete;
  GLRenderer& operator=(const GLRenderer&) = delete;

  // Compiles the shaders; false (and logged) when the context cannot run them.
  bool Init(bool gles);
  // One frame into the area (x, y from the bottom-left, width x height pixels) of the default
  // framebuffer; the rest of the framebuffer is cleared to black (letterboxing).
  void Render(int x, int y, int width, int height);
  const Stats& stats() const { return stats_; }
  // The last rendered frame's area, RGBA rows from the top.
  std::vector<std::uint8_t> ReadPixels() const;
  int areaWidth() const { return area_.z; }
  int areaHeight() const { return area_.w; }

  // Anti-aliasing samples per pixel (drawn into a multisampled frame, then resolved); 0: none.
  int multisamples = 4;

  // The UI draws last; its quads come from here each frame (window pixels, origin top-left).
  std::function<void(std::vector<UiQuad>&, int width, int height)> uiSource;

 private:
  struct GpuMesh;
  struct GpuTexture;
  struct Program;
  struct DrawItem;

  GpuMesh* MeshFor(const Mesh& mesh, const std::shared_ptr<Mesh>& owner, float uvPerMetre);
  unsigned TextureFor(const std::shared_ptr<Texture>& texture, bool mipmaps = true);
  unsigned TextureByPath(const std::string& path);
  void DrawScene(const Camera& camera);
  void DrawParticlesAndTrails(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& cameraPos);
  void DrawUi();
  void Collect();

  bool ready_ = false;
  bool gles_ = false;
  std::unique_ptr<Program> lit_, cutout_, sprite_;
  unsigned whiteTexture_ = 0;
  unsigned dynamicVao_ = 0, dynamicVbo_ = 0;
  std::unordered_map<const void*, std::unique_ptr<GpuMesh>> meshes_;
  std::unordered_map<const void*, std::unique_ptr<GpuTexture>> textures_;
  std::unordered_map<std::string, std::unique_ptr<GpuTexture>> fileTextures_;
  std::unordered_map<std::string, std::shared_ptr<Texture>> spriteTextures_;
  std::int64_t frame_ = 0;
  glm::ivec4 area_{0};
  void PrepareMultisampleFrame(int width, int height);
  unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  glm::ivec2 msaaSize_{0};
  Stats stats_;
};

}  // namespace engine
