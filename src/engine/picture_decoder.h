#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// A picture file's pixels: RGBA rows from the top, the full size first, then (when asked for) each
// half-size copy down to 1 x 1 (`width >> i`, at least 1, as a GPU's mip-map chain has them).
struct DecodedPicture {
  int width = 0, height = 0;
  std::vector<std::vector<std::uint8_t>> levels;
  std::string error;  // why the file could not be decoded; empty when it was
  bool ok() const { return !levels.empty(); }
};

// Decodes PNG or JPEG bytes. With `mipLevels`, each smaller copy averages 2 x 2 pixels of the one
// before (the last row or column of an odd size is left out), which is what generating mip-maps on
// the GPU does for a plain RGBA picture, without the GPU work or, on a CPU renderer, its shaders.
DecodedPicture DecodePicture(const std::string& bytes, bool mipLevels);
// The next level of the chain: max(1, width / 2) x max(1, height / 2).
std::vector<std::uint8_t> HalfSize(const std::vector<std::uint8_t>& rgba, int width, int height);

class Texture;

// A picture file waiting to be decoded, or being decoded, on a worker. Whoever draws it first takes
// it: the worker's result, or, when no worker has begun it yet, a decode done there and then (so a
// frame never waits behind a queue of pictures it does not draw yet).
class PendingPicture {
 public:
  explicit PendingPicture(std::string bytes) : bytes_(std::move(bytes)) {}
  bool done() const;
  DecodedPicture Take();

 private:
  friend class PictureDecoder;
  // The worker's side: false when the picture was taken, or claimed, first.
  bool Claim();
  void Finish(DecodedPicture picture);

  mutable std::mutex mutex_;
  std::condition_variable finished_;
  std::string bytes_;
  bool claimed_ = false, done_ = false;
  DecodedPicture result_;
};

// Decodes picture files on worker threads as soon as they are loaded, so the frame that first draws
// a new scene finds its pictures decoded, with their mip levels made, and only uploads them. Only a
// run that draws makes one: a headless run never decodes a picture. A picture not drawn within a
// few frames of its load (a hidden overlay, a list row out of sight) lets its pixels and its file's
// bytes go again, so nothing of it waits in memory for a draw that may not come; it is read and
// decoded when it is drawn.
class PictureDecoder {
 public:
  explicit PictureDecoder(unsigned threads = DefaultThreads());
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // The running decoder, or null.
  static PictureDecoder* installed() { return installed_; }
  // Starts decoding the texture's file bytes (a copy of them) into `texture.decoding`.
  void DecodeAhead(const std::shared_ptr<Texture>& texture);
  // Once a frame: decodes not taken for `keepFrames` frames are dropped.
  void EndFrame();
  static constexpr int keepFrames = 4;

  static unsigned DefaultThreads();

 private:
  void Work();

  static PictureDecoder* installed_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<PendingPicture>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
  struct Waiting {
    std::weak_ptr<Texture> texture;
    std::weak_ptr<PendingPicture> picture;
    int frames = 0;
  };
  std::vector<Waiting> waiting_;  // main thread only
};

}  // namespace engine
