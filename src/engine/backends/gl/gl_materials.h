#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

namespace engine {

class Material;
class Texture;

namespace gl {

// What drawing with a material needs, read from its named properties when it is first drawn and
// again only when they change (the material's version), never by name on every draw.
struct MaterialBinding {
  std::weak_ptr<Material> owner;
  std::uint64_t version = 0;
  std::string shader;  // the shader name it was read for; a material may be given another

  bool blended = false;  // drawn after the opaque pieces, back to front
  bool cutout = false;   // has a hole (a ring), drawn with the shader variant that discards
  bool unlit = false;
  bool shadow = false;  // a blob shadow, pulled towards the eye onto the surface under it
  glm::vec4 mainST{1.0f, 1.0f, 0.0f, 0.0f};  // main picture's scale (xy) and offset (zw)
  glm::vec4 color{1.0f};  // main colour times the tint
  float innerRadius = 0.0f, specular = 0.25f, emission = 0.0f, uvPerMetre = 0.0f;
  std::weak_ptr<Texture> mainTexture, lightMap;
  bool hasLightMap = false;
};

// The bindings of the materials drawn, kept while their material lives.
class GpuMaterials {
 public:
  const MaterialBinding& For(const std::shared_ptr<Material>& material);
  void Collect();

 private:
  std::unordered_map<const void*, std::unique_ptr<MaterialBinding>> bindings_;
};

}  // namespace gl
}  // namespace engine
