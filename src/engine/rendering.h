#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"

namespace engine {

class PendingPicture;

// An image resource. In a window a file's pixels are decoded on a worker from its load on, and the
// renderer uploads them when it first draws it (or decodes them then, when they were not ready or
// were let go); headless runs only keep the path and the file's bytes. Once the picture is on the GPU the renderer lets the
// bytes go (the GPU copy is what draws; the file is read again should it ever be needed).
// Textures made in memory (a glyph atlas, say) carry their RGBA pixels instead and bump `version`
// when they change, so the renderer uploads again.
class Texture {
 public:
  std::string path;
  std::string bytes;  // encoded file content; empty when the file is missing or made in memory
  // The file's bytes were let go: uploaded, or not drawn soon after loading (a hidden screen); the
  // file is read again when the picture is wanted and not on the GPU.
  bool bytesReleased = false;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows from the top
  std::uint64_t version = 0;
  static std::shared_ptr<Texture> FromPixels(int w, int h, std::vector<std::uint8_t> pixels, const std::string& name) {
    auto t = std::make_shared<Texture>();
    t->path = name;
    t->width = w;
    t->height = h;
    t->rgba = std::move(pixels);
    return t;
  }
  // There is a picture to draw: a file's (in memory or already on the GPU) or pixels made in memory.
  bool hasPicture() const { return !bytes.empty() || bytesReleased || !rgba.empty(); }
  // A picture from a file, as opposed to one made in memory.
  bool fromFile() const { return rgba.empty() && (!bytes.empty() || bytesReleased) && !path.empty(); }
  // Lets the file's bytes go for real (assigning an empty string would keep the buffer).
  void ReleaseBytes() {
    std::string().swap(bytes);
    bytesReleased = true;
  }
  static std::vector<std::string> Extensions() { return {".png", ".jpg"}; }
  // In a window the file starts decoding on a worker at once (`decoding`, see PictureDecoder).
  static std::shared_ptr<Texture> FromBytes(std::string data, const std::string& path);
  // The file's pixels being decoded ahead; the renderer takes them when it first draws the picture.
  std::shared_ptr<PendingPicture> decoding;
  // Drawn in depth (a material's picture, minified with distance): its mip levels are made with its
  // pixels. The UI's pictures are drawn at about their size and need none.
  bool mipLevels = false;
  void WantMipLevels();
  // Drawn at moments that cannot wait for a decode (the loading overlay, the first thing every scene
  // change shows): the renderer keeps its GPU copy for as long as the texture lives, drawn or not.
  bool keepOnGpu = false;
};

// Named shader properties, shared by every renderer that uses the material.
class Material {
 public:
  std::string name;
  std::string shader = "Lit";

  void SetTexture(const std::string& property, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(const std::string& property) const;
  // The resource path of the texture under `property`, "" when none.
  std::string GetTexturePath(const std::string& property) const;
  void SetColor(const std::string& property, glm::vec4 color) { Set(colors_, property, color); }
  glm::vec4 GetColor(const std::string& property) const;
  bool HasColor(const std::string& property) const { return colors_.count(property) != 0; }
  void SetTextureScale(const std::string& property, glm::vec2 scale) { Set(scales_, property, scale); }
  glm::vec2 GetTextureScale(const std::string& property) const;
  void SetTextureOffset(const std::string& property, glm::vec2 offset) { Set(offsets_, property, offset); }
  glm::vec2 GetTextureOffset(const std::string& property) const;
  void SetFloat(const std::string& property, float value) { Set(floats_, property, value); }
  float GetFloat(const std::string& property, float fallback = 0.0f) const;

  // The main colour ("_Color").
  glm::vec4 color() const { return GetColor("_Color"); }
  void SetColor(glm::vec4 c) { SetColor("_Color", c); }

  // Changes whenever a property is set to a new value, so a renderer can keep what it resolved from
  // the properties until they change instead of looking them up by name on every draw. Setting the
  // value a property already has (a resting lamp writes its colour every frame) changes nothing.
  std::uint64_t version() const { return version_; }

 private:
  template <class Map, class Value>
  void Set(Map& map, const std::string& property, const Value& value) {
    auto [it, added] = map.try_emplace(property, value);
    if (!added) {
      if (it->second == value) return;
      it->second = value;
    }
    ++version_;
  }

  std::uint64_t version_ = 0;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::map<std::string, glm::vec4> colors_;
  std::map<std::string, glm::vec2> scales_, offsets_;
  std::map<std::string, float> floats_;
};

// Geometry kinds the renderer can draw; the scene's builders describe meshes with these.
struct Mesh {
  enum class Kind { Box, Sphere, Cylinder, Quad, Custom } kind = Kind::Box;
  glm::vec3 size{1.0f};  // box extents; sphere/cylinder: diameter in x/z, height in y
  std::vector<glm::vec3> vertices;  // Custom
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;
};

// Every live instance of T, in creation order, for the renderer to walk without searching scenes.
// The list holds the base part: a T is only a T once its constructor has run and until its
// destructor starts, so the cast to T happens when the list is read.
template <class T>
class Registered {
 public:
  static std::vector<T*> All() {
    std::vector<T*> out;
    out.reserve(list().size());
    for (Registered* r : list()) out.push_back(static_cast<T*>(r));
    return out;
  }

 protected:
  Registered() { list().push_back(this); }
  ~Registered() { std::erase(list(), this); }

 private:
  static std::vector<Registered*>& list() {
    static std::vector<Registered*> all;
    return all;
  }
};

class Renderer : public Component {
 public:
  std::shared_ptr<Material> material;
  // Enabled and on an active object.
  bool isVisible() const;
};

class MeshRenderer : public Renderer, public Registered<MeshRenderer> {
 public:
  std::shared_ptr<Mesh> mesh;
};

// A ribbon left behind a moving object.
class TrailRenderer : public Renderer, public Registered<TrailRenderer> {
 public:
  float time = 0.35f;  // seconds a point lives
  float width = 0.05f;
  void Clear() { points.clear(); }
  void LateUpdate() override;
  struct Point {
    glm::vec3 position;
    double born;
  };
  std::vector<Point> points;
};

// A particle effect. Headless runs keep the counts, so the game's bursts can be checked.
class ParticleSystem : public Component, public Registered<ParticleSystem> {
 public:
  float rateOverTime = 10.0f;  // particles per second while playing
  float startLifetime = 1.0f;
  float startSpeed = 1.0f;
  float startSize = 0.05f;
  glm::vec4 startColor{1.0f};
  float gravity = 0.0f;   // downward pull, m/s^2
  bool additive = false;  // glowing effects (fire, sparks) add light instead of covering
  std::string texture;    // sprite resource path

  void Play();
  void Stop();
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  long long totalEmitted() const { return totalEmitted_; }
  int lastBurst() const { return lastBurst_; }

  void Update() override;

  struct Particle {
    glm::vec3 position, velocity;
    float age, lifetime;
  };
  const std::vector<Particle>& particles() const { return particles_; }

 private:
  void Spawn(int count);
  bool playing_ = false;
  float carry_ = 0.0f;
  std::vector<Particle> particles_;
  long long totalEmitted_ = 0;
  int lastBurst_ = 0;
};

// The lamps of the scene being drawn: a sky/ground ambient, one key light and a few point lamps.
// The game scene fills it from its data; the renderer reads it every frame.
struct SceneLighting {
  struct Lamp {
    glm::vec3 position{0.0f};
    glm::vec3 color{0.0f};
    float range = 1.0f;
  };
  glm::vec3 skyAmbient{0.35f, 0.35f, 0.4f};
  glm::vec3 groundAmbient{0.15f, 0.12f, 0.1f};
  glm::vec3 keyDirection{0.2f, -1.0f, -0.4f};
  glm::vec3 keyColor{0.8f, 0.78f, 0.72f};
  std::vector<Lamp> lamps;
  float fogDensity = 0.0f;
};

}  // namespace engine
