#include <memory>

#include <gtest/gtest.h>

#include "engine/backends/gl/gl_materials.h"
#include "engine/rendering.h"

namespace {

using engine::Material;

// A material's binding is read again only when a property really changes: a lamp that writes its
// resting colour every frame must not make the renderer re-read it every frame, and a real change
// must always reach the next draw.
TEST(GpuMaterials, ABindingIsReadAgainOnlyWhenAPropertyTakesANewValue) {
  auto material = std::make_shared<Material>();
  material->SetColor({0.2f, 0.3f, 0.4f, 1.0f});
  material->SetFloat("_Emission", 0.5f);
  engine::gl::GpuMaterials materials;
  const std::uint64_t read = materials.For(material).version;

  material->SetColor({0.2f, 0.3f, 0.4f, 1.0f});
  material->SetFloat("_Emission", 0.5f);
  material->SetTextureScale("_MainTex", {1.0f, 1.0f});
  material->SetTextureScale("_MainTex", {1.0f, 1.0f});
  const std::uint64_t afterScaleAdded = material->version();
  EXPECT_EQ(afterScaleAdded, read + 1) << "only the first scale is new";

  struct Change {
    const char* what;
    void (*apply)(Material&);
    bool (*shows)(const engine::gl::MaterialBinding&);
  };
  const Change changes[] = {
      {"colour", [](Material& m) { m.SetColor({1.0f, 0.0f, 0.0f, 1.0f}); },
       [](const engine::gl::MaterialBinding& b) { return b.color == glm::vec4(1.0f, 0.0f, 0.0f, 1.0f); }},
      {"float", [](Material& m) { m.SetFloat("_Emission", 0.9f); },
       [](const engine::gl::MaterialBinding& b) { return b.emission == 0.9f; }},
      {"scale", [](Material& m) { m.SetTextureScale("_MainTex", {2.0f, 1.0f}); },
       [](const engine::gl::MaterialBinding& b) { return b.mainST.x == 2.0f; }},
      {"offset", [](Material& m) { m.SetTextureOffset("_MainTex", {0.0f, 0.5f}); },
       [](const engine::gl::MaterialBinding& b) { return b.mainST.w == 0.5f; }},
  };
  for (const Change& change : changes) {
    const std::uint64_t before = material->version();
    change.apply(*material);
    EXPECT_GT(material->version(), before) << change.what;
    EXPECT_TRUE(change.shows(materials.For(material))) << change.what << " did not reach the binding";
    change.apply(*material);
    EXPECT_EQ(material->version(), before + 1) << change.what << " set twice to the same value";
  }
}

}  // namespace
