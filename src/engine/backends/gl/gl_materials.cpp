/*
 * Keeps a plain copy of each drawn material's properties, so that a draw does not look them up by
 * name. For finds the copy by the material's address and reads the properties again when the
 * version or shader differs; Collect drops copies whose material is gone.
 */
#include "engine/backends/gl/gl_materials.h"

#include "engine/rendering.h"

namespace engine::gl {

namespace {

void Read(const Material& m, MaterialBinding& b) {
  b.version = m.version();
  b.shader = m.shader;
  b.unlit = m.shader == "Unlit" || m.shader == "Shadow";
  b.shadow = m.shader == "Shadow";
  // Unlit and shadow materials blend whatever their alpha. The alpha tested is the main colour's
  // own, before the tint is multiplied in.
  b.blended = b.unlit || m.shader == "Transparent" || m.color().a < 0.999f;
  b.innerRadius = m.GetFloat("_InnerRadius", 0.0f);
  b.cutout = b.innerRadius > 0.0f;
  const glm::vec2 scale = m.GetTextureScale("_MainTex"), offset = m.GetTextureOffset("_MainTex");
  b.mainST = {scale.x, scale.y, offset.x, offset.y};
  b.color = m.color();
  if (m.HasColor("_Tint")) b.color *= m.GetColor("_Tint");
  b.specular = m.GetFloat("_Specular", 0.25f);
  b.emission = m.GetFloat("_Emission", 0.0f);
  b.uvPerMetre = m.GetFloat("_UVPerMetre", 0.0f);
  b.mainTexture = m.GetTexture("_MainTex");
  const auto lightMap = m.GetTexture("_LightMap");
  b.lightMap = lightMap;
  b.hasLightMap = lightMap != nullptr;
}

}  // namespace

const MaterialBinding& GpuMaterials::For(const std::shared_ptr<Material>& material) {
  auto& slot = bindings_[material.get()];
  // A new material can be given the address of a destroyed one; the weak owner tells them apart.
  if (slot && slot->owner.lock() != material) slot.reset();
  if (!slot) {
    slot = std::make_unique<MaterialBinding>();
    slot->owner = material;
    Read(*material, *slot);
  } else if (slot->version != material->version() || slot->shader != material->shader) {
    Read(*material, *slot);
  }
  return *slot;
}

void GpuMaterials::Collect() {
  std::erase_if(bindings_, [](const auto& entry) { return entry.second->owner.expired(); });
}

}  // namespace engine::gl
