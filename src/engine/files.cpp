/*
 * Reads regular files up to a size limit, replaces or appends to files, sets unusable ones aside
 * and takes file locks, all through POSIX calls. System errors travel as errno values: Read sorts
 * them into a ReadFailure, while AtomicFile keeps its error in error_, which makes its later
 * writes and Commit fail. A replacement runs from construction through Append or WriteAt to
 * Commit, and ReplaceAtomically wraps that sequence for content already in memory. AtomicFile and
 * RemoveStrayTemporaries share one naming mark, so leftovers can be recognised by name.
 */
#include "engine/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

namespace engine::files {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Uses lstat, so a link counts as present even when its target does not exist.
bool Exists(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// Splits the time into whole days and the seconds left over, in UTC: 3:04:05 on 2 January 1970
// gives 19700102T030405.
std::string UtcStamp() {
  using namespace std::chrono;
  const auto now = floor<seconds>(system_clock::now());
  const auto day = floor<days>(now);
  const year_month_day date{day};
  const hh_mm_ss time{now - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02u%02uT%02ld%02ld%02ld", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                static_cast<long>(time.seconds().count()));
  return text;
}

// RemoveStrayTemporaries finds leftovers by this mark, so a temporary named without it would never
// be cleaned up.
constexpr std::string_view kTemporaryMark = ".tmp-";

std::string RandomSuffix() {
  // One generator per thread, so callers need no lock. The process id goes into the upper half of
  // the seed, since the shift binds tighter than the xor.
  thread_local std::mt19937_64 generator{std::random_device{}() ^
                                         static_cast<std::uint64_t>(::getpid()) << 32 ^
                                         static_cast<std::uint64_t>(
                                             std::chrono::steady_clock::now().time_since_epoch().count())};
  // Sixteen hex digits and the terminating null.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(generator()));
  return text;
}

// ENOTDIR counts as missing because a parent in the path is not a folder, so nothing can be at the
// path. Codes not listed here go through IsPassingError, so EIO becomes Passing and an unknown
// code Other.
ReadFailure FailureOf(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return ReadFailure::Missing;
    case EACCES:
    case EPERM:
      return ReadFailure::Denied;
    case EISDIR:
    case ELOOP:
    case ENXIO:
      return ReadFailure::NotRegular;
    default:
      return IsPassingError(err) ? ReadFailure::Passing : ReadFailure::Other;
  }
}

// Leaves bytes unset, which is what makes the result test as false.
ReadResult Failed(ReadFailure failure, int err = 0) {
  ReadResult result;
  result.failure = failure;
  result.error = err;
  return result;
}

// The rename changes the directory, not the file, so the directory needs its own flush for the new
// name to survive a power loss.
void SyncDirectory(const fs::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // a failure here does not undo the rename that already happened
  ::close(fd);
}

}  // namespace

bool IsPassingError(int error) {
  switch (error) {
    case EIO:
    case EMFILE:
    case ENFILE:
    case ENOMEM:
    case ENOBUFS:
    case EAGAIN:
    case EINTR:
    case ETIMEDOUT:
    case EBUSY:
      return true;
    default:
      return false;
  }
}

std::string ReadResult::describe() const {
  switch (failure) {
    case ReadFailure::None: return "read";
    case ReadFailure::Missing: return "absent";
    case ReadFailure::NotRegular: return "not a regular file";
    case ReadFailure::TooLarge: return "larger than the game reads";
    case ReadFailure::Denied: return "not readable: " + ErrnoText(error);
    case ReadFailure::Passing: return "not readable just now: " + ErrnoText(error);
    case ReadFailure::Other: return "not readable: " + ErrnoText(error);
  }
  return "not readable";
}

ReadResult Read(const fs::path& file, std::size_t limit) {
  // Non-blocking, so that a FIFO in the file's place is seen for what it is instead of waiting for a writer.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // Saved first, because the lstat inside Exists can overwrite errno.
    const int err = errno;
    // A link that leads nowhere is still something in the file's place.
    if (err == ENOENT && Exists(file)) return Failed(ReadFailure::NotRegular, err);
    return Failed(FailureOf(err), err);
  }
  // Closes the descriptor on every return below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return Failed(FailureOf(errno), errno);
  if (!S_ISREG(info.st_mode)) return Failed(ReadFailure::NotRegular);
  if (static_cast<std::uint64_t>(info.st_size) > limit) return Failed(ReadFailure::TooLarge);

  // The file's size plus the one byte of room that tells a file that grew while being read: a
  // buffer of exactly the size would be doubled just to find the end, and every file kept in
  // memory (pictures, sounds, fonts) would hold twice its size.
  std::string bytes;
  bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t filled = 0;
  // A steady 100-byte file gets a 101-byte buffer: the first read normally fills 100, the second
  // finds one byte free and returns 0, which ends the loop without growing. An empty file ends at
  // once with an empty but present string.
  for (;;) {
    // One byte of room past the limit tells a file that grew while being read.
    if (bytes.size() - filled == 0) {
      if (bytes.size() > limit) return Failed(ReadFailure::TooLarge);
      // Size is at most limit here, so limit + 1 always makes room. With a limit of 1000, a file
      // seen as 10 bytes that has grown fills 11, then the buffer becomes min(1001, 4096) = 1001;
      // filling that too means the file is too large.
      bytes.resize(std::min(limit + 1, std::max<std::size_t>(bytes.size() * 2, 4096)));
    }
    const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Failed(FailureOf(errno), errno);
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  if (filled > limit) return Failed(ReadFailure::TooLarge);
  bytes.resize(filled);
  // A file that grew while being read left a doubled buffer behind.
  if (bytes.capacity() > filled + filled / 8 + 64) bytes.shrink_to_fit();
  ReadResult result;
  result.bytes = std::move(bytes);
  return result;
}

// ---- atomic replacement ----

AtomicFile::AtomicFile(fs::path target) : target_(std::move(target)) {
  // The temporary sits in the target's own folder because rename cannot cross file systems. A bare
  // file name has no parent, so the current folder is used.
  const fs::path directory = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
  struct stat info {};
  if (::stat(target_.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    error_ = EISDIR;  // the rename at the end would fail; say so now
    return;
  }
  // O_EXCL refuses a name that is already taken, and only that error is worth another random
  // suffix; any other one stops the attempt.
  for (int attempt = 0; attempt < 16; ++attempt) {
    fs::path candidate = directory / (target_.filename().string() + std::string(kTemporaryMark) + RandomSuffix());
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      fd_ = fd;
      temporary_ = std::move(candidate);
      return;
    }
    if (errno != EEXIST) {
      error_ = errno;
      return;
    }
  }
  error_ = EEXIST;
}

AtomicFile::~AtomicFile() { Discard(); }

// An open fd_ also means that a temporary exists. Commit sets it to -1, so the destructor then
// neither closes nor unlinks anything.
void AtomicFile::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
  }
}

bool AtomicFile::Append(std::string_view bytes) {
  if (!ok()) return false;
  // write may take only part of the bytes, so the loop goes on with the rest.
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// pwrite does not move the file position, so a later Append still continues where the last one
// ended.
bool AtomicFile::WriteAt(std::uint64_t offset, std::string_view bytes) {
  if (!ok()) return false;
  while (!bytes.empty()) {
    const ssize_t written = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
    offset += static_cast<std::uint64_t>(written);
  }
  return true;
}

bool AtomicFile::Commit() {
  if (!ok()) {
    Discard();
    return false;
  }
  // The data must reach the disk before the rename; otherwise a crash could leave the target's
  // name on incomplete content. The close still runs after a failed flush, and the first error is
  // the one kept.
  if (::fsync(fd_) != 0) error_ = errno;
  if (::close(fd_) != 0 && error_ == 0) error_ = errno;
  fd_ = -1;
  if (error_ == 0 && ::rename(temporary_.c_str(), target_.c_str()) != 0) error_ = errno;
  if (error_ != 0) {
    ::unlink(temporary_.c_str());
    return false;
  }
  SyncDirectory(target_.has_parent_path() ? target_.parent_path() : fs::path("."));
  return true;
}

bool ReplaceAtomically(const fs::path& target, std::string_view bytes, std::string* error) {
  AtomicFile file(target);
  // The result can be ignored: a failed Append leaves error_ set, and Commit then discards the
  // temporary and returns false.
  file.Append(bytes);
  if (file.Commit()) return true;
  if (error) *error = ErrnoText(file.error());
  return false;
}

bool AppendRecord(const fs::path& file, std::string_view record, std::string& problem) {
  const int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem = ErrnoText(errno);
    return false;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem = "not a regular file";
    return false;
  }
  std::string bytes;
  // Starts as a line break so that an empty file gets none added. If the file ends in "abc", the
  // record "def" is written as a line break followed by "def".
  char last = '\n';
  if (info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n') bytes = "\n";
  bytes.append(record);
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const ssize_t written = ::write(fd, rest.data(), rest.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      problem = ErrnoText(errno);
      return false;
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void RemoveStrayTemporaries(const fs::path& target) {
  const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string prefix = target.filename().string() + std::string(kTemporaryMark);
  // Earlier builds used one fixed name; a file or link left there is as stale.
  const std::string legacy = target.filename().string() + ".tmp";
  std::error_code ec;
  // The error_code overloads keep a missing or unreadable folder from throwing; the loop just
  // ends.
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix) && name != legacy) continue;
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
    ::unlink(it->path().c_str());  // removes a link itself, never its target
  }
}

fs::path MoveAside(const fs::path& file, std::error_code& ec) {
  const std::string base = file.filename().string() + ".damaged-" + UtcStamp();
  fs::path target = file.parent_path() / base;
  // rename would replace an existing file, so a free name is looked for first: the plain stamp,
  // then the stamp with -1, -2 and so on.
  for (int counter = 1; Exists(target); ++counter) target = file.parent_path() / (base + "-" + std::to_string(counter));
  fs::rename(file, target, ec);
  if (ec) return {};
  return target;
}

// ---- lock ----

FileLock FileLock::Acquire(const fs::path& file, double waitSeconds, Outcome& outcome, int& error) {
  error = 0;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = errno;
    outcome = Outcome::Failed;
    return {};
  }
  // The steady clock keeps the wait unaffected by changes to the system time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      outcome = Outcome::Locked;
      return FileLock(fd);
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      error = errno;
      ::close(fd);
      outcome = Outcome::Failed;
      return {};
    }
    // Checked after the attempt, so a wait of 0 still tries once. A wait of 0.12 seconds tries at
    // about 0, 50, 100 and 150 ms, then reports Busy.
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::close(fd);
  outcome = Outcome::Busy;
  return {};
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    // Closing the descriptor releases the lock held so far. The source is then set to -1, so only
    // one object ever closes the descriptor taken over.
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

// Releases the lock by closing; the lock file itself stays on disk.
FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine::files
