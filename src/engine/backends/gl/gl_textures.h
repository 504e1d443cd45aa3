#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class Texture;

namespace gl {

// A picture on the GPU.
struct GpuTexture {
  std::weak_ptr<Texture> owner;
  std::uint64_t version = 0;
  std::int64_t lastUsed = 0;
  int width = 0, height = 0;
  bool mipmapped = false;  // sampled between mip levels
  bool repeat = false;     // wraps at the edges rather than clamping
  unsigned id = 0;
  // What the driver keeps of it: 4 bytes a texel, a third more with its mip levels.
  std::size_t bytes() const;
  ~GpuTexture();
};

// The GPU copies of the game's pictures. Pictures from files are known by their resource path, so
// the next game, which loads the same files afresh, finds them uploaded already; pictures made in
// memory (the glyph atlas) are known by their object and uploaded again when their version changes.
class GpuTextures {
 public:
  GpuTextures();
  ~GpuTextures();
  GpuTextures(const GpuTextures&) = delete;
  GpuTextures& operator=(const GpuTextures&) = delete;

  // The GPU copy of the picture, uploaded when needed; never null. No picture: plain white (the
  // UI's, drawn without mip-maps, is sampled like the UI's pictures).
  GpuTexture& For(const std::shared_ptr<Texture>& texture, bool mipmaps, std::int64_t frame);
  // For a picture not shown yet (under a covering overlay): uploads it as For does unless a worker
  // is still decoding it, or has yet to begin it, in which case it is left for a later frame rather
  // than waited for.
  void Prepare(const std::shared_ptr<Texture>& texture, bool mipmaps, std::int64_t frame);
  // The picture is drawn this frame: a worker that has yet to begin its decode begins it before the
  // pictures only decoded ahead.
  void Hurry(const std::shared_ptr<Texture>& texture);
  // A sprite picture by resource path (particles, trails); plain white when the path is empty.
  GpuTexture& ByPath(const std::string& path, std::int64_t frame);
  const GpuTexture& white() const { return *white_; }

  // Frees the copies of in-memory pictures whose object is gone, of file pictures nothing has
  // drawn for `idleFrames` frames, and of file pictures no loaded picture has the path of any more
  // (the screens of an unloaded scene) and nothing has drawn for `unloadedFrames` frames. A file
  // picture whose texture asks to be kept on the GPU stays while that texture lives.
  void Collect(std::int64_t frame, std::int64_t idleFrames, std::int64_t unloadedFrames);
  // Frees the copies of the UI's file pictures (those drawn without mip-maps) that nothing has
  // drawn or made ready since `frame`, but those whose texture asks to be kept on the GPU. The
  // scene's own pictures are left to the rules of Collect: a restart draws the same ones again.
  void DropUndrawnScreensSince(std::int64_t frame);
  // A picture that asks to be kept on the GPU (the loading overlay's) was drawn in the frame.
  bool keptDrawnIn(std::int64_t frame) const { return keptDrawn_ == frame; }

 private:
  // Lists the pictures held, largest first, when the set changed since it last did (log level debug).
  void LogHeld();
  std::size_t lastHeldCount_ = 0, lastHeldBytes_ = 0;
  std::unique_ptr<GpuTexture> white_;
  std::unique_ptr<GpuTexture> uiWhite_;
  std::unordered_map<const void*, std::unique_ptr<GpuTexture>> made_;
  std::unordered_map<std::string, std::unique_ptr<GpuTexture>> files_;
  std::unordered_map<std::string, std::shared_ptr<Texture>> sprites_;
  std::int64_t lastUnloadedCheck_ = -1;
  std::int64_t keptDrawn_ = -1;
};

// Uploads RGBA pixels (rows from the top) as a new texture. Pictures drawn smaller than their size
// (the table, seen in depth) want mip-maps; the screen's UI is drawn at about its own size.
unsigned UploadRgba(int width, int height, const std::uint8_t* pixels, bool repeat, bool mipmaps);

}  // namespace gl
}  // namespace engine
