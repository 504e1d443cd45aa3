#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/desktop/driver_preload.h"
#include "support/temp_dir.h"

namespace {

using platform::DriverPreload;

void WriteList(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file);
  for (const auto& line : lines) out << line << '\n';
}

bool Loaded(const char* path) { return dlopen(path, RTLD_NOW | RTLD_NOLOAD) != nullptr; }

TEST(DriverPreload, ReadsAbsolutePathsOnlyAndNotesWhatCameNewInLoadOrder) {
  testing_support::TempDir dir;
  WriteList(dir.path() / "list", {"/usr/lib/libA.so", "libB.so", "", "./libC.so", "/usr/lib/libD.so"});
  EXPECT_EQ(DriverPreload::ReadList(dir.path() / "list"), (std::vector<std::string>{"/usr/lib/libA.so", "/usr/lib/libD.so"}));
  EXPECT_TRUE(DriverPreload::ReadList(dir.path() / "absent").empty());
  EXPECT_TRUE(DriverPreload::ReadList({}).empty());

  EXPECT_EQ(DriverPreload::NewlyLoaded({"/a", "/b"}, {"/a", "/c", "/b", "/d", "/c"}),
            (std::vector<std::string>{"/c", "/d"}));
  EXPECT_TRUE(DriverPreload::NewlyLoaded({"/a"}, {"/a"}).empty());
}

TEST(DriverPreload, ALibraryLoadedBeforeTheWindowOpenedIsListedForTheNextStart) {
  testing_support::TempDir dir;
  const auto list = dir.path() / "cache" / "list.txt";  // its folder does not exist yet
  ASSERT_FALSE(Loaded(PRELOAD_PROBE_RECORDED));
  {
    DriverPreload preload(list);
    ASSERT_NE(dlopen(PRELOAD_PROBE_RECORDED, RTLD_NOW | RTLD_LOCAL), nullptr) << dlerror();
    preload.WindowOpened();
  }
  const auto listed = DriverPreload::ReadList(list);
  EXPECT_NE(std::find(listed.begin(), listed.end(), PRELOAD_PROBE_RECORDED), listed.end())
      << "the list holds " << listed.size() << " paths";
}

TEST(DriverPreload, TheNextStartLoadsTheListAndSkipsWhatNoLongerLoads) {
  testing_support::TempDir dir;
  const auto list = dir.path() / "list.txt";
  WriteList(list, {"/nonexistent/libgone.so", PRELOAD_PROBE_PRELOADED});
  ASSERT_FALSE(Loaded(PRELOAD_PROBE_PRELOADED));
  {
    DriverPreload preload(list);
    preload.WindowOpened();  // waits for the loading
    EXPECT_TRUE(Loaded(PRELOAD_PROBE_PRELOADED));
  }
  // What was loaded ahead still counts as the window's: the list is not shortened to nothing.
  const auto listed = DriverPreload::ReadList(list);
  EXPECT_NE(std::find(listed.begin(), listed.end(), PRELOAD_PROBE_PRELOADED), listed.end());
}

}  // namespace
