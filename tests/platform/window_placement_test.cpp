/*
 * Checks that a window's size and full-screen flag survive a round trip through one JSON file
 * shared by all profiles. Content that cannot be used makes Load return nothing, and a later Save
 * replaces it with a readable file.
 */
#include "platform/desktop/window_placement.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

using platform::WindowPlacement;
using platform::WindowPlacementFile;

TEST(WindowPlacementFile, KeepsEachProfilesWindowApart) {
  testing_support::TempDir dir;
  const WindowPlacementFile file(dir.path() / "window.json");
  EXPECT_FALSE(file.Load("desktop")) << "nothing saved yet";
  ASSERT_TRUE(file.Save("desktop", {800, 1000, true}));
  ASSERT_TRUE(file.Save("android", {450, 960, false}));
  // Saving a profile again replaces its own entry and must carry the others over, so the android
  // window is still there afterwards.
  ASSERT_TRUE(file.Save("desktop", {700, 900, true}));
  const auto desktop = file.Load("desktop"), android = file.Load("android");
  ASSERT_TRUE(desktop && android);
  EXPECT_EQ(desktop->width, 700);
  EXPECT_EQ(desktop->height, 900);
  EXPECT_TRUE(desktop->fullscreen);
  EXPECT_EQ(android->width, 450);
  EXPECT_FALSE(android->fullscreen);
  // No temporary file may be left beside the real one once a save is done.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "window.json.tmp"));
}

TEST(WindowPlacementFile, AnUnusableFileOpensTheDefaultWindow) {
  // Valid JSON is not enough: both sizes must be present as whole numbers within range. A width of
  // 10 is too small, 640.5 is not whole, and 99999999999 does not fit in 32 bits.
  const char* documents[] = {
      "not json",
      R"([1, 2])",
      R"({"desktop": "big"})",
      R"({"desktop": {"width": 640}})",
      R"({"desktop": {"width": "640", "height": 960}})",
      R"({"desktop": {"width": 10, "height": 960}})",
      R"({"desktop": {"width": 640, "height": 99999999999}})",
      R"({"desktop": {"width": 640.5, "height": 960}})",
  };
  for (const char* text : documents) {
    testing_support::TempDir dir;
    std::ofstream(dir.path() / "window.json") << text;
    const WindowPlacementFile file(dir.path() / "window.json");
    EXPECT_FALSE(file.Load("desktop")) << text;
    // Saving over it still works and leaves a readable file.
    ASSERT_TRUE(file.Save("desktop", {640, 960, false})) << text;
    EXPECT_TRUE(file.Load("desktop")) << text;
  }
  // A full-screen flag that is no flag is taken as windowed, not as a reason to lose the size.
  testing_support::TempDir dir;
  std::ofstream(dir.path() / "window.json") << R"({"desktop": {"width": 500, "height": 700, "fullscreen": "yes"}})";
  const auto loaded = WindowPlacementFile(dir.path() / "window.json").Load("desktop");
  ASSERT_TRUE(loaded);
  EXPECT_FALSE(loaded->fullscreen);
}

TEST(WindowPlacementFile, AFileThatCannotBeWrittenIsReported) {
  testing_support::TempDir dir;
  // Save does not create the missing folder; it returns false.
  const WindowPlacementFile missing(dir.path() / "no-such-folder" / "window.json");
  EXPECT_FALSE(missing.Save("desktop", {640, 960, false}));
}

}  // namespace
