/*
 * Checks the list of libraries that DriverPreload writes in one run and loads ahead in the next.
 * The first tests call its static parts: reading the list, judging a path and comparing two
 * snapshots of loaded libraries. The last two run an object from construction to WindowOpened and
 * read the list back afterwards. They use different probe libraries, because one loaded by an
 * earlier test would already be in the process.
 */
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

// RTLD_NOLOAD loads nothing: it yields a handle only if the library is already in the process, so
// asking does not change the answer.
bool Loaded(const char* path) { return dlopen(path, RTLD_NOW | RTLD_NOLOAD) != nullptr; }

TEST(DriverPreload, ReadsAbsolutePathsOnlyAndNotesWhatCameNewInLoadOrder) {
  testing_support::TempDir dir;
  WriteList(dir.path() / "list", {PRELOAD_PROBE_RECORDED, "libB.so", "", "./libC.so", PRELOAD_PROBE_PRELOADED});
  EXPECT_EQ(DriverPreload::ReadList(dir.path() / "list"),
            (std::vector<std::string>{PRELOAD_PROBE_RECORDED, PRELOAD_PROBE_PRELOADED}));
  EXPECT_TRUE(DriverPreload::ReadList(dir.path() / "absent").empty());
  EXPECT_TRUE(DriverPreload::ReadList({}).empty());

  // /a and /b were there before and drop out; the second /c is a repeat, which leaves /c and /d in
  // the order first seen.
  EXPECT_EQ(DriverPreload::NewlyLoaded({"/a", "/b"}, {"/a", "/c", "/b", "/d", "/c"}),
            (std::vector<std::string>{"/c", "/d"}));
  EXPECT_TRUE(DriverPreload::NewlyLoaded({"/a"}, {"/a"}).empty());
}

// The list decides what code the game loads: nothing another user could have written is taken.
TEST(DriverPreload, WhatOthersCouldHaveWrittenIsNeverLoaded) {
  namespace fs = std::filesystem;
  testing_support::TempDir dir;
  const fs::path open = dir.path() / "open";
  fs::create_directories(open);
  // Set explicitly because the umask may have cut the mode at creation; this call replaces the
  // whole mode, so no sticky bit remains.
  fs::permissions(open, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
  const fs::path inOpenFolder = open / "libprobe.so";
  const fs::path writableFile = dir.path() / "libwritable.so";
  fs::copy_file(PRELOAD_PROBE_RECORDED, inOpenFolder);
  fs::copy_file(PRELOAD_PROBE_RECORDED, writableFile);
  fs::permissions(writableFile, fs::perms::others_write, fs::perm_options::add);

  EXPECT_TRUE(DriverPreload::Trusted(PRELOAD_PROBE_RECORDED));
  EXPECT_FALSE(DriverPreload::Trusted(inOpenFolder)) << "a folder anyone may write to without the sticky bit";
  EXPECT_FALSE(DriverPreload::Trusted(writableFile));
  EXPECT_FALSE(DriverPreload::Trusted(dir.path())) << "a folder, not a library";
  EXPECT_FALSE(DriverPreload::Trusted(dir.path() / "absent.so"));

  WriteList(dir.path() / "list", {inOpenFolder.string(), writableFile.string(), PRELOAD_PROBE_PRELOADED});
  EXPECT_EQ(DriverPreload::ReadList(dir.path() / "list"), (std::vector<std::string>{PRELOAD_PROBE_PRELOADED}));
  // The same list, which gave one path just before, gives none once its own mode lets others
  // write.
  fs::permissions(dir.path() / "list", fs::perms::others_write, fs::perm_options::add);
  EXPECT_TRUE(DriverPreload::ReadList(dir.path() / "list").empty()) << "a list others may write names nothing";
}

TEST(DriverPreload, ALibraryLoadedBeforeTheWindowOpenedIsListedForTheNextStart) {
  testing_support::TempDir dir;
  const auto list = dir.path() / "cache" / "list.txt";  // its folder does not exist yet
  ASSERT_FALSE(Loaded(PRELOAD_PROBE_RECORDED));
  {
    DriverPreload preload(list);
    // The load falls between construction and WindowOpened, the span whose new libraries go on the
    // list.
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
  // The probe must be absent first, or finding it after WindowOpened would prove nothing.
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
