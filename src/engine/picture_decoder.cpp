#include "engine/picture_decoder.h"

#include <algorithm>
#include <stdexcept>

#include <stb_image.h>

#include "engine/engine.h"
#include "engine/rendering.h"

namespace engine {

PictureDecoder* PictureDecoder::installed_ = nullptr;

namespace {
// The picture's file is among the game's resources, so its bytes can be read again.
bool Rereadable(const Texture& texture) {
  Engine* engine = Engine::TryGet();
  return engine && !texture.path.empty() && engine->resources().Resolve(texture.path, Texture::Extensions());
}
}  // namespace

std::vector<std::uint8_t> HalfSize(const std::vector<std::uint8_t>& rgba, int width, int height) {
  const int w = std::max(1, width / 2), h = std::max(1, height / 2);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
  const auto at = [&](int x, int y, int c) {
    return static_cast<unsigned>(rgba[(static_cast<std::size_t>(y) * width + x) * 4 + c]);
  };
  for (int y = 0; y < h; ++y) {
    const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
    for (int x = 0; x < w; ++x) {
      const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
      for (int c = 0; c < 4; ++c) {
        const unsigned sum = at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c);
        out[(static_cast<std::size_t>(y) * w + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
    }
  }
  return out;
}

DecodedPicture DecodePicture(const std::string& bytes, bool mipLevels) {
  DecodedPicture picture;
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) {
    const char* why = stbi_failure_reason();
    picture.error = why ? why : "unknown format";
    return picture;
  }
  picture.width = w;
  picture.height = h;
  picture.levels.emplace_back(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(pixels);
  while (mipLevels && (w > 1 || h > 1)) {
    picture.levels.push_back(HalfSize(picture.levels.back(), w, h));
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
  }
  return picture;
}

bool PendingPicture::done() const {
  std::lock_guard lock(mutex_);
  return done_;
}

DecodedPicture PendingPicture::Take() {
  std::unique_lock lock(mutex_);
  if (!claimed_) {
    claimed_ = true;
    std::string bytes = std::move(bytes_);
    lock.unlock();
    return DecodePicture(bytes, true);
  }
  finished_.wait(lock, [this] { return done_; });
  return std::move(result_);
}

bool PendingPicture::Claim() {
  std::lock_guard lock(mutex_);
  if (claimed_) return false;
  claimed_ = true;
  return true;
}

void PendingPicture::Finish(DecodedPicture picture) {
  {
    std::lock_guard lock(mutex_);
    result_ = std::move(picture);
    done_ = true;
  }
  finished_.notify_all();
}

unsigned PictureDecoder::DefaultThreads() {
  // A few: the frame that waits for them wants them soon, and a CPU renderer draws with the rest.
  return std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
}

PictureDecoder::PictureDecoder(unsigned threads) {
  if (installed_) throw std::logic_error("only one PictureDecoder may run at a time");
  installed_ = this;
  for (unsigned i = 0; i < std::max(1u, threads); ++i) workers_.emplace_back([this] { Work(); });
}

PictureDecoder::~PictureDecoder() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();  // not begun: whoever draws one decodes it then
  }
  wake_.notify_all();
  for (auto& worker : workers_) worker.join();
  installed_ = nullptr;
}

void PictureDecoder::DecodeAhead(const std::shared_ptr<Texture>& texture) {
  if (!texture || texture->bytes.empty()) return;
  auto pending = std::make_shared<PendingPicture>(texture->bytes);
  texture->decoding = pending;
  waiting_.push_back({texture, pending, 0});
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(pending));
  }
  wake_.notify_one();
}

void PictureDecoder::EndFrame() {
  std::erase_if(waiting_, [](Waiting& w) {
    auto texture = w.texture.lock();
    if (!texture || !texture->decoding || texture->decoding != w.picture.lock()) return true;
    if (++w.frames < keepFrames) return false;
    // Not drawn: neither its pixels nor, when it can be read again then, its file wait in memory for
    // a draw that may not come.
    texture->decoding.reset();
    if (Rereadable(*texture)) texture->ReleaseBytes();
    return true;
  });
}

void PictureDecoder::Work() {
  for (;;) {
    std::shared_ptr<PendingPicture> next;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      next = std::move(queue_.front());
      queue_.pop_front();
    }
    // Only the queue holds it: the picture was dropped (or its texture went) before its turn.
    if (next.use_count() == 1 || !next->Claim()) continue;
    std::string bytes;
    {
      std::lock_guard lock(next->mutex_);
      bytes = std::move(next->bytes_);
    }
    next->Finish(DecodePicture(bytes, true));
  }
}

}  // namespace engine
