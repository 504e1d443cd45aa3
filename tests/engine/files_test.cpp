/*
 * Exercises file reading, atomic replacement, clean-up of temporaries, setting damaged files aside
 * and file locking against a real folder that each test makes for itself. The helpers put bytes on
 * disk and read them back with plain streams, so the engine's own code is never used to judge
 * itself. Most checks compare both the contents and the complete list of names in the folder,
 * because a leftover temporary or a lost neighbour shows only in the list.
 */
#include "engine/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::files::ReadFailure;

// The stream closes on return, so the bytes are in the file before the next call looks at it. Old
// contents are dropped first.
void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file that can't be opened gives an empty string, so comparing with non-empty contents fails
// for a missing file too.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A directory is walked in no particular order; sorting lets the result be compared with a literal
// list.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Files, ReadTakesOnlyRegularFilesWithinTheLimit) {
  testing_support::TempDir dir;
  const fs::path f = dir.path() / "f";
  struct Case {
    const char* name;
    std::function<void()> plant;
    std::size_t limit;
    ReadFailure expected;
  };
  const std::vector<Case> cases = {
      {"regular file", [&] { Write(f, "abc"); }, 16, ReadFailure::None},
      {"exactly at the limit", [&] { Write(f, std::string(16, 'x')); }, 16, ReadFailure::None},
      {"one byte over the limit", [&] { Write(f, std::string(17, 'x')); }, 16, ReadFailure::TooLarge},
      {"nothing there", [] {}, 16, ReadFailure::Missing},
      {"a folder", [&] { fs::create_directory(f); }, 16, ReadFailure::NotRegular},
      // Opened blocking, a FIFO would wait for a writer for ever.
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, 16, ReadFailure::NotRegular},
      // Read to the end, this device never ends.
      {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", f); }, 16, ReadFailure::NotRegular},
      {"a link that leads nowhere", [&] { fs::create_symlink(dir.path() / "gone", f); }, 16, ReadFailure::NotRegular},
      {"a link to a regular file", [&] { Write(dir.path() / "real", "abc"); fs::create_symlink(dir.path() / "real", f); },
       16, ReadFailure::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    // All cases share one path, so the last one's file, folder, FIFO or link must go first.
    // Removing a link removes the link itself and leaves its target, which is why "real" needs a
    // removal of its own.
    fs::remove_all(f, ignored);
    fs::remove(dir.path() / "real", ignored);
    c.plant();
    const auto result = engine::files::Read(f, c.limit);
    EXPECT_EQ(result.failure, c.expected) << result.describe();
    EXPECT_EQ(static_cast<bool>(result), c.expected == ReadFailure::None);
    // Missing is the odd one out: the read fails, yet nothing unusable is present. A folder or an
    // oversized file fails and counts as present.
    EXPECT_EQ(result.presentButUnusable(), c.expected != ReadFailure::None && c.expected != ReadFailure::Missing);
  }
}

// Pictures, sounds and fonts stay in memory as read: a buffer grown to find the end of the file
// would keep twice the file for as long as the asset lives.
TEST(Files, AFileReadHoldsAboutItsOwnSize) {
  testing_support::TempDir dir;
  for (const std::size_t size : {std::size_t{0}, std::size_t{4096}, std::size_t{300000}}) {
    const fs::path f = dir.path() / ("f" + std::to_string(size));
    Write(f, std::string(size, 'x'));
    const auto result = engine::files::Read(f, 1 << 20);
    ASSERT_TRUE(result) << result.describe();
    EXPECT_EQ(result.bytes->size(), size);
    // For 4096 bytes the capacity may reach 4160, while a buffer grown by doubling past the end
    // would hold about 8192.
    EXPECT_LE(result.bytes->capacity(), size + 64) << size;
  }
}

TEST(Files, ReplacementNeverWritesThroughWhatLiesAtATemporaryName) {
  testing_support::TempDir dir;
  const fs::path target = dir.path() / "data.txt";
  const fs::path victim = dir.path() / "victim";
  Write(victim, "precious");
  Write(target, "old");
  // The name earlier builds used for their temporary, planted as a link and as a folder.
  fs::create_symlink(victim, dir.path() / "data.txt.tmp");
  // Writing through the planted link would put "new" into the victim, so both files are read back.
  ASSERT_TRUE(engine::files::ReplaceAtomically(target, "new"));
  EXPECT_EQ(Slurp(target), "new");
  EXPECT_EQ(Slurp(victim), "precious");
  fs::remove(dir.path() / "data.txt.tmp");
  fs::create_directory(dir.path() / "data.txt.tmp");
  EXPECT_TRUE(engine::files::ReplaceAtomically(target, "newer"));
  EXPECT_EQ(Slurp(target), "newer");
  // The planted folder is still there and no other temporary has been left beside it.
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"data.txt", "data.txt.tmp", "victim"}));
}

TEST(Files, AnUncommittedFileLeavesNoTraceAndStrayTemporariesAreCleared) {
  testing_support::TempDir dir;
  const fs::path target = dir.path() / "data.txt";
  Write(target, "old");
  {
    // The file goes out of scope at the closing brace without a commit, so its destructor has to
    // discard what was appended.
    engine::files::AtomicFile file(target);
    ASSERT_TRUE(file.ok());
    file.Append("half");
  }
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"data.txt"});
  EXPECT_EQ(Slurp(target), "old");

  // What a crash mid-save leaves, beside things that only look alike.
  Write(dir.path() / "data.txt.tmp-0123456789abcdef", "half");
  Write(dir.path() / "data.txt.tmp", "half");
  Write(dir.path() / "elsewhere", "keep");
  fs::create_symlink(dir.path() / "elsewhere", dir.path() / "data.txt.tmp-link");
  fs::create_directory(dir.path() / "data.txt.tmp-folder");
  Write(dir.path() / "other.txt.tmp-0123", "not ours");
  engine::files::RemoveStrayTemporaries(target);
  // Of the names starting with "data.txt.tmp", the two regular files and the link are gone and
  // only the folder stays. The link's target keeps its contents, and another file's temporary
  // isn't touched.
  EXPECT_EQ(Names(dir.path()),
            (std::vector<std::string>{"data.txt", "data.txt.tmp-folder", "elsewhere", "other.txt.tmp-0123"}));
  EXPECT_EQ(Slurp(dir.path() / "elsewhere"), "keep");
}

TEST(Files, MoveAsideKeepsEveryEarlierCopy) {
  testing_support::TempDir dir;
  const fs::path file = dir.path() / "data.txt";
  for (const char* bytes : {"first", "second"}) {
    Write(file, bytes);
    std::error_code ec;
    const fs::path aside = engine::files::MoveAside(file, ec);
    ASSERT_FALSE(ec) << ec.message();
    EXPECT_TRUE(aside.filename().string().starts_with("data.txt.damaged-"));
    EXPECT_EQ(Slurp(aside), bytes);
  }
  // Two names here mean that the second copy got a name of its own, even when both moves fall
  // within the same instant.
  EXPECT_EQ(Names(dir.path()).size(), 2u);
  EXPECT_FALSE(fs::exists(file));
}

TEST(Files, ALockIsHeldUntilReleasedAndAWaitIsBounded) {
  testing_support::TempDir dir;
  const fs::path lockFile = dir.path() / "lock";
  engine::files::FileLock::Outcome outcome{};
  int error = 0;
  auto first = engine::files::FileLock::Acquire(lockFile, 0, outcome, error);
  ASSERT_EQ(outcome, engine::files::FileLock::Outcome::Locked);
  EXPECT_TRUE(first.held());

  const auto start = std::chrono::steady_clock::now();
  auto second = engine::files::FileLock::Acquire(lockFile, 0.3, outcome, error);
  EXPECT_EQ(outcome, engine::files::FileLock::Outcome::Busy);
  EXPECT_FALSE(second.held());
  // The wait asked for is 300 ms; the bound of 250 ms leaves some slack while still ruling out an
  // immediate Busy.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));

  // Assigning an empty lock over the held one releases it, so the next attempt succeeds without
  // waiting at all.
  first = engine::files::FileLock();
  auto third = engine::files::FileLock::Acquire(lockFile, 0, outcome, error);
  EXPECT_EQ(outcome, engine::files::FileLock::Outcome::Locked);
}

}  // namespace
