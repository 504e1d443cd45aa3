#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace engine::files {

// The one way the game reads a file it did not just make, and replaces a file it keeps. Reading
// refuses anything but a regular file (a FIFO, a device or a folder in a file's place would hang or
// flood the reader) and stops at a size limit; replacing goes through a fresh temporary beside the
// target, so at every moment the target holds either its old or its new bytes.

// What the save, the settings and the sandbox's JSON files may weigh.
inline constexpr std::size_t kSmallFileLimit = 1u << 20;

enum class ReadFailure {
  None,
  Missing,     // nothing at the path
  NotRegular,  // a folder, FIFO, device, socket or a link that leads to none of the above
  TooLarge,    // more bytes than the limit
  Denied,      // the file may not be read
  Passing,     // the system could not read it just now (I/O error, too many open files, ...)
  Other,       // any other failure
};

struct ReadResult {
  std::optional<std::string> bytes;
  ReadFailure failure = ReadFailure::None;
  int error = 0;  // errno of the failure, when it came from the system

  explicit operator bool() const { return bytes.has_value(); }
  // Something is at the path but it cannot be used as a file of the game.
  bool presentButUnusable() const { return failure != ReadFailure::None && failure != ReadFailure::Missing; }
  std::string describe() const;
};

ReadResult Read(const std::filesystem::path& file, std::size_t limit = kSmallFileLimit);

// True for the errors that say nothing about the file itself: retrying later may well succeed.
bool IsPassingError(int error);

// Writes a file under a fresh temporary name beside `target` and moves it into place on Commit.
// The temporary is created exclusively and without following links, so nothing planted under a
// predictable name is ever written through. Dropped without Commit, it leaves no trace.
class AtomicFile {
 public:
  explicit AtomicFile(std::filesystem::path target);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool ok() const { return fd_ >= 0 && error_ == 0; }
  // The errno that stopped the file, 0 while all is well.
  int error() const { return error_; }
  const std::filesystem::path& target() const { return target_; }

  bool Append(std::string_view bytes);
  // Overwrites bytes already written (a header whose sizes are known only at the end).
  bool WriteAt(std::uint64_t offset, std::string_view bytes);
  // Flushes to the disk and renames over the target; false (and the target untouched) on failure.
  bool Commit();

 private:
  void Discard();

  std::filesystem::path target_, temporary_;
  int fd_ = -1;
  int error_ = 0;
};

// The whole of `bytes` as the new content of `target`. `error` receives the reason on failure.
bool ReplaceAtomically(const std::filesystem::path& target, std::string_view bytes, std::string* error = nullptr);

// Appends `record` to a log file, creating it when absent. A record cut short by an earlier crash is closed
// with a line break first, so it never swallows this one. Refuses anything but a regular file.
bool AppendRecord(const std::filesystem::path& file, std::string_view record, std::string& problem);

// Removes temporaries of `target` that an interrupted replacement left behind (never a folder, and
// never through a link). Only call it while no other writer of `target` can be running.
void RemoveStrayTemporaries(const std::filesystem::path& target);

// Renames whatever is at `file` (a file, folder, FIFO or link itself) to "<name>.damaged-<UTC
// YYYYmmddTHHMMSS>[-N]" beside it, so that its bytes survive and a fresh file can take its place.
// Returns the new path, or empty with `ec` set.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::error_code& ec);

// An exclusive lock on a file, held until the object goes (or the process ends, however it ends).
class FileLock {
 public:
  enum class Outcome { Locked, Busy, Failed };

  // Tries for up to `waitSeconds` (0: once) to lock `file`, creating it when absent.
  static FileLock Acquire(const std::filesystem::path& file, double waitSeconds, Outcome& outcome, int& error);

  FileLock() = default;
  FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileLock& operator=(FileLock&& other) noexcept;
  ~FileLock();
  bool held() const { return fd_ >= 0; }

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace engine::files
