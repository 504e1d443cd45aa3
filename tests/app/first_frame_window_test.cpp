// The first frame after the start in a real window on a virtual display: it shows the loading
// overlay, and everything it draws samples alike, so a software renderer compiles one shader
// variant for it (each costs tens of milliseconds there with an empty shader cache).
#include <string>

#include <gtest/gtest.h>

#include "support/program_run.h"
#include "support/temp_dir.h"
#include "support/window_picture.h"

namespace {

using testing_support::HaveVirtualDisplay;
using testing_support::kVirtualDisplay;
using testing_support::Occurrences;

TEST(FirstFrame, OnEveryDeviceTheLoadingOverlayIsDrawnInOneDrawState) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  for (const char* device : {"desktop", "android", "iphone"}) {
    SCOPED_TRACE(device);
    testing_support::TempDir dir;
    const auto run = testing_support::RunProgram(
        kVirtualDisplay + std::string(ROLVEX_BINARY) + " --device " + device +
        " --msaa 0 --window 320x480 --frames 1 --log-level debug --data-dir " + (dir.path() / "data").string() +
        " 2>&1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Occurrences(run.output, "Texture UI/Common/Sprites/LoadingBackgroundAnniversary uploaded"), 1u)
        << run.output;
    EXPECT_EQ(Occurrences(run.output, "Draw state met for the first time"), 1u) << run.output;
  }
}

}  // namespace
