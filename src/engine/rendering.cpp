/*
 * Queues loaded pictures for decoding, answers material lookups with a default for unset
 * properties, and ages trails and particles by the frame. A texture given to a material is asked
 * for mip levels, and passes that on to its pending decode. Particles come from Emit or from the
 * rate in Update, both through Spawn, which wakes the update phase that Update idles once nothing
 * is left to move.
 */
#include "engine/rendering.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/picture_decoder.h"
#include "engine/random.h"
#include "engine/time.h"

namespace engine {

std::shared_ptr<Texture> Texture::FromBytes(std::string data, const std::string& path) {
  auto t = std::make_shared<Texture>();
  t->path = path;
  t->bytes = std::move(data);
  // Path and bytes must be set by now, since DecodeAhead reads both. It releases the bytes when
  // the path resolves to a resource file, so the texture may be returned without them.
  if (PictureDecoder* decoder = PictureDecoder::installed()) decoder->DecodeAhead(t);
  return t;
}

void Texture::WantMipLevels() {
  mipLevels = true;
  if (decoding) decoding->WantMipLevels();
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> texture) {
  ++version_;
  if (texture) {
    texture->WantMipLevels();  // a material's pictures are drawn in depth
    textures_[property] = std::move(texture);
  } else {
    textures_.erase(property);
  }
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : it->second;
}

std::string Material::GetTexturePath(const std::string& property) const {
  auto t = GetTexture(property);
  return t ? t->path : std::string();
}

glm::vec4 Material::GetColor(const std::string& property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? glm::vec4(1.0f) : it->second;
}

glm::vec2 Material::GetTextureScale(const std::string& property) const {
  auto it = scales_.find(property);
  return it == scales_.end() ? glm::vec2(1.0f) : it->second;
}

glm::vec2 Material::GetTextureOffset(const std::string& property) const {
  auto it = offsets_.find(property);
  return it == offsets_.end() ? glm::vec2(0.0f) : it->second;
}

float Material::GetFloat(const std::string& property, float fallback) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}

bool Renderer::isVisible() const { return enabled() && gameObject().activeInHierarchy(); }

void TrailRenderer::LateUpdate() {
  const double now = Time::time();
  points.push_back({transform().position(), now});
  // The point just added has age 0, so it stays for any `time` of 0 or more.
  points.erase(std::remove_if(points.begin(), points.end(), [&](const Point& p) { return now - p.born > time; }),
               points.end());
}

void ParticleSystem::Play() {
  playing_ = true;
  SetPhaseIdle(kUpdatePhase, false);
}
// Ends only the steady rate: live particles move on in Update until their lifetime is over.
void ParticleSystem::Stop() { playing_ = false; }
void ParticleSystem::Clear() {
  particles_.clear();
  carry_ = 0.0f;
}

void ParticleSystem::Emit(int count) {
  lastBurst_ = count;
  if (count > 0) Spawn(count);
}

void ParticleSystem::Spawn(int count) {
  // Counts what was asked for, not what fits: with 500 alive, a count of 40 adds 40 here but only
  // 12 particles.
  totalEmitted_ += count;
  SetPhaseIdle(kUpdatePhase, false);
  // Keep the live set bounded; a burst's count is what matters, not every particle.
  const int room = std::max(0, 512 - static_cast<int>(particles_.size()));
  const glm::vec3 origin = transform().position();
  const glm::quat rotation = transform().rotation();
  for (int i = 0; i < std::min(count, room); ++i) {
    // A cone around the emitter's up axis, so an emitter can be aimed by turning its object.
    glm::vec3 dir(Random::Range(-1.0f, 1.0f), Random::Range(0.2f, 1.0f), Random::Range(-1.0f, 1.0f));
    // y is at least 0.2, so normalize never gets a zero vector.
    particles_.push_back({origin, rotation * (glm::normalize(dir) * startSpeed), 0.0f, startLifetime});
  }
}

void ParticleSystem::Update() {
  const float dt = Time::deltaTime();
  if (playing_ && rateOverTime > 0.0f) {
    carry_ += rateOverTime * dt;
    // The fraction carries over: at 10 per second and 0.016 s frames, carry_ grows by 0.16,
    // reaches 1.12 on the seventh frame, spawns one and keeps 0.12.
    int n = static_cast<int>(carry_);
    carry_ -= static_cast<float>(n);
    if (n > 0) Spawn(n);
  }
  // Particles spawned just above take this step too, so they end their first frame already dt old.
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  // Most systems of a scene wait for a burst: until Play or Emit they have nothing to move.
  if (!playing_ && particles_.empty()) SetPhaseIdle(kUpdatePhase, true);
}

}  // namespace engine
