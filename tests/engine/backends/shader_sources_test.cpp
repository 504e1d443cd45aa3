#include <string>

#include <gtest/gtest.h>

#include "engine/backends/gl/shader_sources.h"

namespace {

TEST(ShaderSources, EveryShaderTheRendererUsesIsEmbeddedWithItsFileText) {
  for (const char* file : {"lit_vertex.glsl", "lit_fragment.glsl", "sprite_vertex.glsl", "sprite_fragment.glsl"}) {
    const auto* source = engine::gl::FindShaderSource(file);
    ASSERT_NE(source, nullptr) << file;
    // A null check alone would accept an entry whose text is empty or cut short, so each text must
    // also hold its entry point. An unknown name, by contrast, has to give null.
    EXPECT_NE(std::string(source->text).find("void main()"), std::string::npos) << file;
  }
  EXPECT_EQ(engine::gl::FindShaderSource("missing.glsl"), nullptr);
}

TEST(ShaderSources, ACompileLogNamesTheFileAndLine) {
  struct Case {
    const char* log;
    const char* expected;
  };
  const Case cases[] = {
      // Mesa: source string, line and column.
      {"0:12(5): error: `foo' undeclared\n", "lit_fragment.glsl:12: error: `foo' undeclared\n"},
      // Others put a severity first and give no column.
      {"ERROR: 0:7: 'x' : undeclared identifier\nERROR: 0:9: syntax error\n",
       "ERROR: lit_fragment.glsl:7: 'x' : undeclared identifier\nERROR: lit_fragment.glsl:9: syntax error\n"},
      // Numbers in the message itself are left alone.
      {"0:3(1): error: array size 10:0 too large\n", "lit_fragment.glsl:3: error: array size 10:0 too large\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::gl::NameShaderLog(c.log, "lit_fragment.glsl"), c.expected) << c.log;
}

}  // namespace
