#include "engine/backends/gl/gl_textures.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/picture_decoder.h"
#include "engine/rendering.h"
#include "engine/resources.h"

namespace engine::gl {

namespace {

constexpr std::uint8_t kWhite[4] = {255, 255, 255, 255};

// Sampled like the pictures of the table it stands in for (a power-of-two size with a chain of
// levels), since each new sampler state in use would make a software renderer compile another
// variant of the shader: a material without a light map then draws in the same state as one with.
void MakePlainWhite(GpuTexture& t) {
  constexpr std::uint8_t kSquare[2 * 2 * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                                               255, 255, 255, 255, 255, 255, 255, 255};
  t.id = UploadRgba(2, 2, kSquare, true, false);
  glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kWhite);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  t.width = t.height = 2;
  t.mipmapped = t.repeat = true;
}

std::unique_ptr<GpuTexture> PlainWhite() {
  auto t = std::make_unique<GpuTexture>();
  MakePlainWhite(*t);
  return t;
}

// The UI's plain-colour quads, sampled like its file pictures for the same reason: repeating, no
// mip-maps, and neither side a power of two (as nearly all of them are; a software renderer keys
// its variants on that too). The loading overlay of the first frame is such pictures and plain
// quads only, so the first frame compiles one variant.
std::unique_ptr<GpuTexture> PlainWhiteForUi() {
  constexpr int kSide = 3;
  std::uint8_t pixels[kSide * kSide * 4];
  std::fill(std::begin(pixels), std::end(pixels), std::uint8_t(255));
  auto t = std::make_unique<GpuTexture>();
  t->id = UploadRgba(kSide, kSide, pixels, true, false);
  t->width = t->height = kSide;
  t->repeat = true;
  return t;
}

// A decoded file picture; its mip levels are uploaded as they are when it has them (made on the
// CPU, on a worker or at its first draw), and made by the GPU otherwise.
GLuint UploadPicture(const DecodedPicture& picture, bool repeat, bool mipmaps) {
  const bool levelsGiven = mipmaps && picture.levels.size() > 1;
  const GLuint id =
      UploadRgba(picture.width, picture.height, picture.levels.front().data(), repeat, mipmaps && !levelsGiven);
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

// Uploads the picture's file into `slot`: decoded ahead on a worker when the picture came with a
// scene being built, otherwise here (from its bytes, or the file again when they were let go after
// an earlier upload whose GPU copy has since been freed). False when it cannot be decoded.
bool UploadFile(Texture& texture, GpuTexture& slot, bool mipmaps) {
  DecodedPicture picture;
  if (texture.decoding) picture = texture.decoding->Take(mipmaps);
  texture.decoding.reset();
  if (!picture.ok() && picture.error.empty()) {
    spdlog::debug("Texture {} is decoded while it is drawn", texture.path);
    std::string reread;
    if (texture.bytes.empty()) {
      auto file = Engine::Get().resources().Resolve(texture.path, Texture::Extensions());
      if (auto bytes = file ? ResourceManager::ReadFile(*file) : std::nullopt) reread = std::move(*bytes);
    }
    picture = DecodePicture(texture.bytes.empty() ? reread : texture.bytes, mipmaps);
  }
  if (!picture.ok()) {
    spdlog::warn("Texture {} cannot be decoded: {}", texture.path, picture.error);
    return false;
  }
  slot.id = UploadPicture(picture, true, mipmaps);
  slot.width = picture.width;
  slot.height = picture.height;
  slot.mipmapped = mipmaps;
  slot.repeat = true;
  spdlog::debug("Texture {} uploaded: {}x{}{}", texture.path, picture.width, picture.height,
                mipmaps ? " with mip-maps" : "");
  // The GPU copy is what draws from now on; the encoded file need not stay in memory too.
  texture.ReleaseBytes();
  return true;
}

// No picture of the path is loaded: neither the one last drawn nor another copy of the file.
bool Unloaded(const std::string& path, const GpuTexture& slot) {
  return slot.owner.expired() && !Engine::Get().resources().IsLoaded<Texture>(path);
}

// The picture last drawn from the slot asks to stay on the GPU while it lives.
bool Kept(const GpuTexture& slot) {
  const auto owner = slot.owner.lock();
  return owner && owner->keepOnGpu;
}

}  // namespace

GpuTexture::~GpuTexture() {
  if (id) glDeleteTextures(1, &id);
}

unsigned UploadRgba(int width, int height, const std::uint8_t* pixels, bool repeat, bool mipmaps) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  return id;
}

GpuTextures::GpuTextures() : white_(PlainWhite()), uiWhite_(PlainWhiteForUi()) {}
GpuTextures::~GpuTextures() = default;

GpuTexture& GpuTextures::For(const std::shared_ptr<Texture>& texture, bool mipmaps, std::int64_t frame) {
  if (!texture) return mipmaps ? *white_ : *uiWhite_;
  if (texture->keepOnGpu) keptDrawn_ = frame;
  const bool fromFile = texture->fromFile();
  auto& slot = fromFile ? files_[texture->path] : made_[texture.get()];
  if (slot && !fromFile && slot->owner.lock() != texture) slot.reset();
  if (slot && !fromFile && slot->version != texture->version) {
    // A picture made in memory that changed (the glyph atlas gained glyphs): the same size is
    // written over in place, which spares the driver a new texture and its allocation each time.
    if (slot->width == texture->width && slot->height == texture->height && !texture->rgba.empty()) {
      glBindTexture(GL_TEXTURE_2D, slot->id);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->width, texture->height, GL_RGBA, GL_UNSIGNED_BYTE,
                      texture->rgba.data());
      slot->version = texture->version;
      spdlog::debug("Texture {} updated: {}x{} from memory", texture->path, texture->width, texture->height);
    } else {
      slot.reset();
    }
  }
  if (slot) {
    slot->lastUsed = frame;
    if (fromFile) slot->owner = texture;  // the next game's copy of the file, say
    return *slot;
  }
  if (fromFile && lastUnloadedCheck_ != frame) {
    // A new picture comes (a new scene shows): the pictures of the scenes that went are freed
    // first, so the two sets are not on the GPU together. The empty slot of this picture stays
    // (erasing others leaves it where it is).
    lastUnloadedCheck_ = frame;
    std::erase_if(files_, [&](const auto& entry) {
      return entry.second && Unloaded(entry.first, *entry.second) && frame - entry.second->lastUsed > 1;
    });
  }
  slot = std::make_unique<GpuTexture>();
  slot->owner = texture;
  slot->version = texture->version;
  slot->lastUsed = frame;
  if (!texture->rgba.empty() && texture->width > 0 && texture->height > 0) {
    // Drawn by the UI (no mip-maps), a picture made in memory (the glyph atlas) repeats like the
    // UI's file pictures, so both sample alike; its pictures leave a clear border, so nothing of the
    // far side shows at an edge.
    slot->id = UploadRgba(texture->width, texture->height, texture->rgba.data(), !mipmaps, mipmaps);
    slot->width = texture->width;
    slot->height = texture->height;
    slot->mipmapped = mipmaps;
    slot->repeat = !mipmaps;
    spdlog::debug("Texture {} uploaded: {}x{} from memory", texture->path, texture->width, texture->height);
  } else if (fromFile) {
    UploadFile(*texture, *slot, mipmaps);
  }
  if (!slot->id) {
    // Keeps the slot so a broken file is reported once; it draws as plain colour.
    MakePlainWhite(*slot);
  }
  return *slot;
}

void GpuTextures::Prepare(const std::shared_ptr<Texture>& texture, bool mipmaps, std::int64_t frame) {
  if (texture && texture->fromFile() && texture->decoding && !texture->decoding->done() &&
      !files_.contains(texture->path))
    return;
  For(texture, mipmaps, frame);
}

void GpuTextures::Hurry(const std::shared_ptr<Texture>& texture) {
  if (texture && texture->decoding) texture->decoding->Hurry();
}

GpuTexture& GpuTextures::ByPath(const std::string& path, std::int64_t frame) {
  if (path.empty()) return *white_;
  auto it = sprites_.find(path);
  if (it == sprites_.end()) {
    auto texture = Resources::Load<Texture>(path);
    if (!texture) spdlog::warn("Sprite {} is missing", path);
    it = sprites_.emplace(path, texture).first;
  }
  return For(it->second, true, frame);
}

std::size_t GpuTexture::bytes() const {
  const std::size_t base = static_cast<std::size_t>(width) * height * 4;
  return mipmapped ? base + base / 3 : base;
}

void GpuTextures::Collect(std::int64_t frame, std::int64_t idleFrames, std::int64_t unloadedFrames) {
  std::erase_if(made_, [](const auto& entry) { return entry.second->owner.expired(); });
  std::erase_if(files_, [&](const auto& entry) {
    const std::int64_t idle = frame - entry.second->lastUsed;
    if (Kept(*entry.second)) return false;
    return idle > idleFrames || (idle > unloadedFrames && Unloaded(entry.first, *entry.second));
  });
  if (spdlog::should_log(spdlog::level::debug)) LogHeld();
}

void GpuTextures::DropUndrawnScreensSince(std::int64_t frame) {
  std::erase_if(files_, [&](const auto& entry) {
    const GpuTexture* slot = entry.second.get();
    return slot && !slot->mipmapped && slot->lastUsed < frame && !Kept(*slot);
  });
}

void GpuTextures::LogHeld() {
  std::vector<std::pair<std::size_t, std::string>> held;
  std::size_t total = 0;
  const auto note = [&](const std::string& name, const GpuTexture& t) {
    held.emplace_back(t.bytes(), fmt::format("{} {}x{}{} {:.0f} KB", name, t.width, t.height,
                                             t.mipmapped ? " mip" : "", t.bytes() / 1024.0));
    total += t.bytes();
  };
  for (const auto& [path, slot] : files_)
    if (slot) note(path, *slot);
  for (const auto& [key, slot] : made_) {
    const auto owner = slot->owner.lock();
    note(owner ? owner->path : "(made in memory)", *slot);
  }
  if (held.size() == lastHeldCount_ && total == lastHeldBytes_) return;
  lastHeldCount_ = held.size();
  lastHeldBytes_ = total;
  std::sort(held.begin(), held.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::string list;
  for (const auto& [size, text] : held) list += "\n  " + text;
  spdlog::debug("Pictures on the GPU: {}, {:.1f} MB{}", held.size(), total / (1024.0 * 1024.0), list);
}

}  // namespace engine::gl
