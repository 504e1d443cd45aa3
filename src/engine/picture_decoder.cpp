#include "engine/picture_decoder.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include <stb_image.h>

#include "engine/engine.h"
#include "engine/rendering.h"
#include "engine/resources.h"

namespace engine {

// The workers' queue and the budget of decoded pixels, shared with the pictures that return their
// share when they are taken or let go (they may outlive the decoder).
struct DecodeQueue {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::shared_ptr<PendingPicture>> pictures;
  std::size_t budget = 0, used = 0;
  bool stopping = false;

  // The next picture to begin: a hurried one, else the oldest while the budget has room for it (a
  // picture larger than the whole budget goes when nothing else waits). Pictures nobody waits for
  // any more (only the queue holds them) move to `abandoned`, to be let go outside the lock. With
  // `mutex` held.
  std::shared_ptr<PendingPicture> Next(std::size_t& reserve, std::vector<std::shared_ptr<PendingPicture>>& abandoned) {
    for (auto& p : pictures)
      if (p.use_count() == 1) abandoned.push_back(std::move(p));
    std::erase(pictures, nullptr);
    auto it = std::find_if(pictures.begin(), pictures.end(), [](const auto& p) { return p->hurried(); });
    if (it == pictures.end() && !pictures.empty() &&
        (used == 0 || used + pictures.front()->estimate() <= budget))
      it = pictures.begin();
    if (it == pictures.end()) return nullptr;
    auto next = std::move(*it);
    pictures.erase(it);
    reserve = next->estimate();
    used += reserve;
    return next;
  }
};

PictureDecoder* PictureDecoder::installed_ = nullptr;

namespace {
// The picture's file among the game's resources, when it has one (its bytes can be read again).
std::optional<std::filesystem::path> FileOf(const Texture& texture) {
  Engine* engine = Engine::TryGet();
  if (!engine || texture.path.empty()) return std::nullopt;
  return engine->resources().Resolve(texture.path, Texture::Extensions());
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

void DecodedPicture::MakeMipLevels() {
  if (levels.size() != 1) return;
  int w = width, h = height;
  while (w > 1 || h > 1) {
    levels.push_back(HalfSize(levels.back(), w, h));
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
  }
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
  if (mipLevels) picture.MakeMipLevels();
  return picture;
}

std::size_t DecodedBytes(const std::string& bytes) {
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h,
                             &channels))
    return 0;
  return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}

PendingPicture::PendingPicture(std::string bytes, bool mipLevels)
    : bytes_(std::move(bytes)), mipLevels_(mipLevels), estimate_(DecodedBytes(bytes_)) {}

PendingPicture::PendingPicture(std::filesystem::path file, std::size_t decodedBytes, bool mipLevels)
    : file_(std::move(file)), mipLevels_(mipLevels), estimate_(decodedBytes) {}

std::string PendingPicture::TakeBytes(std::unique_lock<std::mutex>& lock) {
  std::string bytes = std::move(bytes_);
  const std::filesystem::path file = std::move(file_);
  lock.unlock();
  if (bytes.empty() && !file.empty()) bytes = ResourceManager::ReadFile(file).value_or(std::string());
  return bytes;
}

PendingPicture::~PendingPicture() {
  std::lock_guard lock(mutex_);
  ReturnReserved();
}

void PendingPicture::ReturnReserved() {
  if (!reserved_) return;
  if (auto queue = queue_.lock()) {
    {
      std::lock_guard lock(queue->mutex);
      queue->used -= std::min(queue->used, reserved_);
    }
    queue->wake.notify_all();
  }
  reserved_ = 0;
}

bool PendingPicture::done() const {
  std::lock_guard lock(mutex_);
  return done_;
}

DecodedPicture PendingPicture::Take(bool mipLevels) {
  std::unique_lock lock(mutex_);
  if (!claimed_) {
    claimed_ = true;
    return DecodePicture(TakeBytes(lock), mipLevels);
  }
  finished_.wait(lock, [this] { return done_; });
  DecodedPicture picture = std::move(result_);
  ReturnReserved();
  lock.unlock();
  if (mipLevels) picture.MakeMipLevels();
  return picture;
}

void PendingPicture::Hurry() {
  if (hurried_.exchange(true)) return;
  if (auto queue = queue_.lock()) {
    { std::lock_guard lock(queue->mutex); }
    queue->wake.notify_all();
  }
}

bool PendingPicture::Claim(std::size_t reserved) {
  std::lock_guard lock(mutex_);
  reserved_ = reserved;
  if (claimed_) {
    ReturnReserved();
    return false;
  }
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

PictureDecoder::PictureDecoder(unsigned threads, std::size_t aheadBudget) : queue_(std::make_shared<DecodeQueue>()) {
  if (installed_) throw std::logic_error("only one PictureDecoder may run at a time");
  installed_ = this;
  queue_->budget = aheadBudget;
  for (unsigned i = 0; i < std::max(1u, threads); ++i) workers_.emplace_back([this] { Work(); });
}

PictureDecoder::~PictureDecoder() {
  {
    std::lock_guard lock(queue_->mutex);
    queue_->stopping = true;
  }
  queue_->wake.notify_all();
  for (auto& worker : workers_) worker.join();
  // Not begun: whoever draws one decodes it then. Released outside the lock, since a picture that
  // goes here hands its share of the budget back through it.
  std::deque<std::shared_ptr<PendingPicture>> left;
  {
    std::lock_guard lock(queue_->mutex);
    left.swap(queue_->pictures);
  }
  left.clear();
  installed_ = nullptr;
}

std::size_t PictureDecoder::aheadBytes() const {
  std::lock_guard lock(queue_->mutex);
  return queue_->used;
}

void PictureDecoder::DecodeAhead(const std::shared_ptr<Texture>& texture) {
  if (!texture || texture->bytes.empty()) return;
  std::shared_ptr<PendingPicture> pending;
  if (auto file = FileOf(*texture)) {
    pending = std::make_shared<PendingPicture>(std::move(*file), DecodedBytes(texture->bytes), texture->mipLevels);
    texture->ReleaseBytes();
  } else {
    pending = std::make_shared<PendingPicture>(texture->bytes, texture->mipLevels);
  }
  pending->queue_ = queue_;
  texture->decoding = pending;
  waiting_.push_back({texture, pending, 0});
  {
    std::lock_guard lock(queue_->mutex);
    queue_->pictures.push_back(std::move(pending));
  }
  queue_->wake.notify_one();
}

void PictureDecoder::EndFrame() {
  std::vector<std::shared_ptr<PendingPicture>> dropped;  // let go outside the queue's lock
  std::erase_if(waiting_, [&](Waiting& w) {
    auto texture = w.texture.lock();
    if (!texture || !texture->decoding || texture->decoding != w.picture.lock()) return true;
    if (++w.frames < keepFrames) return false;
    // Not drawn: its pixels do not wait in memory for a draw that may not come (nor its file, which
    // went when it was queued if it can be read again).
    dropped.push_back(std::move(texture->decoding));
    return true;
  });
  if (dropped.empty()) return;
  // The queue's copies of the files of pictures nobody waits for go now, not when a worker reaches them.
  std::vector<std::shared_ptr<PendingPicture>> abandoned;
  {
    std::lock_guard lock(queue_->mutex);
    for (auto& p : queue_->pictures)
      if (std::find(dropped.begin(), dropped.end(), p) != dropped.end()) abandoned.push_back(std::move(p));
    std::erase(queue_->pictures, nullptr);
  }
}

void PictureDecoder::Work() {
  for (;;) {
    std::shared_ptr<PendingPicture> next;
    std::size_t reserved = 0;
    std::vector<std::shared_ptr<PendingPicture>> abandoned;
    {
      std::unique_lock lock(queue_->mutex);
      queue_->wake.wait(lock, [&] { return queue_->stopping || (next = queue_->Next(reserved, abandoned)) != nullptr; });
      if (queue_->stopping) {
        if (next) {
          queue_->used -= std::min(queue_->used, reserved);
          queue_->pictures.push_front(std::move(next));
        }
        return;
      }
    }
    if (!next->Claim(reserved)) continue;
    std::string bytes;
    {
      std::unique_lock lock(next->mutex_);
      bytes = next->TakeBytes(lock);
    }
    DecodedPicture picture = DecodePicture(bytes, false);
    // Asked for while this one was being decoded (the picture's material was set after its load).
    if (next->mipLevels_) picture.MakeMipLevels();
    next->Finish(std::move(picture));
  }
}

}  // namespace engine
