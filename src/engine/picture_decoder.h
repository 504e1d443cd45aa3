#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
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
  // Adds the half-size copies down to 1 x 1 when only the full size is there.
  void MakeMipLevels();
};

// Decodes PNG or JPEG bytes. With `mipLevels`, each smaller copy averages 2 x 2 pixels of the one
// before (the last row or column of an odd size is left out), which is what generating mip-maps on
// the GPU does for a plain RGBA picture, without the GPU work or, on a CPU renderer, its shaders.
DecodedPicture DecodePicture(const std::string& bytes, bool mipLevels);
// The next level of the chain: max(1, width / 2) x max(1, height / 2).
std::vector<std::uint8_t> HalfSize(const std::vector<std::uint8_t>& rgba, int width, int height);
// The bytes the full-size RGBA pixels of the file will take, from its header alone; 0 when the
// header cannot be read.
std::size_t DecodedBytes(const std::string& bytes);

class Texture;
struct DecodeQueue;

// A picture file waiting to be decoded, or being decoded, on a worker. Whoever draws it first takes
// it: the worker's result, or, when no worker has begun it yet, a decode done there and then (so a
// frame never waits behind a queue of pictures it does not draw yet). It holds the file's bytes, or
// only the file's place when the file can be read again, so a picture waiting its turn costs nothing.
class PendingPicture {
 public:
  explicit PendingPicture(std::string bytes, bool mipLevels = false);
  PendingPicture(std::filesystem::path file, std::size_t decodedBytes, bool mipLevels = false);
  ~PendingPicture();
  PendingPicture(const PendingPicture&) = delete;
  PendingPicture& operator=(const PendingPicture&) = delete;

  bool done() const;
  // The pixels, with the mip chain when `mipLevels` (made here when the worker was not asked for it).
  DecodedPicture Take(bool mipLevels = false);
  // The picture will be drawn in depth, as part of a scene rather than of a screen that may stay
  // hidden: a worker that has not finished it makes its mip levels too, and it is begun before the
  // pictures only decoded ahead (the scene's first frame draws it).
  void WantMipLevels() {
    mipLevels_ = true;
    Hurry();
  }
  // It is about to be drawn: a worker takes it before the pictures only decoded ahead.
  void Hurry();
  bool hurried() const { return hurried_; }

 private:
  friend class PictureDecoder;
  friend struct DecodeQueue;
  // What its pixels will take, with its chain when it is to have one (a third more).
  std::size_t estimate() const { return mipLevels_ ? estimate_ + estimate_ / 3 : estimate_; }
  // The worker's side: false when the picture was taken, or claimed, first.
  bool Claim(std::size_t reserved);
  void Finish(DecodedPicture picture);
  void ReturnReserved();  // with mutex_ held
  // The file's bytes, once, for whoever decodes it: those held, or the file read now.
  std::string TakeBytes(std::unique_lock<std::mutex>& lock);

  mutable std::mutex mutex_;
  std::condition_variable finished_;
  std::string bytes_;
  std::filesystem::path file_;
  bool claimed_ = false, done_ = false;
  std::atomic<bool> mipLevels_{false}, hurried_{false};
  DecodedPicture result_;
  // What a worker counted against the decoder's budget for this picture, and where it goes back.
  std::size_t estimate_ = 0, reserved_ = 0;
  std::weak_ptr<DecodeQueue> queue_;
};

// Decodes picture files on worker threads ahead of their first draw, so the frame that first draws
// a new scene finds its pictures decoded and only uploads them. Only a run that draws makes one: a
// headless run never decodes a picture.
//
// What is decoded ahead waits in memory until the renderer takes it, so it is capped: workers begin
// a picture only while the decoded pixels waiting (and being made) stay within `aheadBudget`
// bytes; the rest wait as files until an upload drains the budget. A picture the renderer is about
// to draw (under a loading overlay, say) is hurried past the cap. A picture not drawn within a few
// frames of its load (a hidden screen, a list row out of sight) lets its pixels and its file's
// bytes go again, so nothing of it waits in memory for a draw that may not come; it is read and
// decoded when it is drawn.
class PictureDecoder {
 public:
  explicit PictureDecoder(unsigned threads = DefaultThreads(), std::size_t aheadBudget = kAheadBudget);
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // The running decoder, or null.
  static PictureDecoder* installed() { return installed_; }
  // Queues the texture's picture for decoding into `texture.decoding`. A file among the game's
  // resources lets its bytes go now and is read again by whoever decodes it; other bytes are copied.
  void DecodeAhead(const std::shared_ptr<Texture>& texture);
  // Once a frame: decodes not taken for `keepFrames` frames are dropped.
  void EndFrame();
  static constexpr int keepFrames = 4;
  // About a scene's worth of pictures in view: the start scene's, or the table's with its chains.
  static constexpr std::size_t kAheadBudget = 8u << 20;
  // Bytes of decoded pixels waiting to be taken or being made (the budget's use).
  std::size_t aheadBytes() const;

  static unsigned DefaultThreads();

 private:
  void Work();

  static PictureDecoder* installed_;
  std::shared_ptr<DecodeQueue> queue_;
  std::vector<std::thread> workers_;
  struct Waiting {
    std::weak_ptr<Texture> texture;
    std::weak_ptr<PendingPicture> picture;
    int frames = 0;
  };
  std::vector<Waiting> waiting_;  // main thread only
};

}  // namespace engine
