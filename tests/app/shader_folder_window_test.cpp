// Shaders taken from a folder in place of the built-in ones, compiled by the real driver in a
// window on a virtual display: a file that does not compile is named with its line, and one that
// does is what draws.
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "engine/backends/gl/shader_sources.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "support/window_picture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::HaveVirtualDisplay;
using testing_support::kVirtualDisplay;

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The embedded file with `line` put in before its line `at` (counted from 1).
std::string WithLineAt(const char* file, int at, const std::string& line) {
  const std::string text = engine::gl::FindShaderSource(file)->text;
  std::size_t pos = 0;
  for (int i = 1; i < at; ++i) pos = text.find('\n', pos) + 1;
  return text.substr(0, pos) + line + "\n" + text.substr(pos);
}

testing_support::ProgramRun Shoot(const fs::path& dir, const fs::path& shaders, const fs::path& shot) {
  return testing_support::RunProgram(kVirtualDisplay + std::string(ROLVEX_BINARY) +
                                     " --msaa 0 --window 320x480 --shader-dir " + shaders.string() +
                                     " --screenshot " + shot.string() + " --screenshot-frame 20 --data-dir " +
                                     (dir / "data").string() + " 2>&1");
}

TEST(ShaderFolder, AFileThatDoesNotCompileIsNamedWithItsLine) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  testing_support::TempDir dir;
  const fs::path shaders = dir.path() / "shaders";
  fs::create_directories(shaders);
  // Line 14 of the file holds a statement no GLSL compiler takes.
  Write(shaders / "lit_fragment.glsl", WithLineAt("lit_fragment.glsl", 14, "float broken = ;"));
  const auto run = Shoot(dir.path(), shaders, dir.path() / "shot.png");
  EXPECT_NE(run.exitCode, 0) << run.output;
  EXPECT_FALSE(fs::exists(dir.path() / "shot.png"));
  EXPECT_TRUE(std::regex_search(run.output, std::regex(R"(lit_fragment\.glsl:14:)"))) << run.output;
  // The driver's own numbering (source string 0) is not left in the message.
  EXPECT_FALSE(std::regex_search(run.output, std::regex(R"((^|[^0-9])0:14)"))) << run.output;
}

TEST(ShaderFolder, AFileThatCompilesReplacesTheBuiltInOne) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  testing_support::TempDir dir;
  const fs::path shaders = dir.path() / "shaders";
  fs::create_directories(shaders);
  // Every sprite and UI pixel pure green: the title screen, all UI, turns green.
  Write(shaders / "sprite_fragment.glsl", WithLineAt("sprite_fragment.glsl", 10, "  fragColor = vec4(0.0, 1.0, 0.0, 1.0);"));
  const auto run = Shoot(dir.path(), shaders, dir.path() / "shot.png");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto picture = testing_support::LoadPicture(dir.path() / "shot.png");
  ASSERT_FALSE(picture.rgb.empty());
  std::size_t green = 0;
  for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
    green += picture.rgb[i] < 16 && picture.rgb[i + 1] > 240 && picture.rgb[i + 2] < 16;
  EXPECT_GT(green, picture.rgb.size() / 3 / 2) << "the built-in sprite shader drew";
}

}  // namespace
