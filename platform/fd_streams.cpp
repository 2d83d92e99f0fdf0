// The process's descriptors as byte streams, with EINTR handled.
#include "platform/fd_streams.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

// Wraps POSIX descriptors as byte sources and sinks, and opens the files behind them. Reads and
// writes loop over the system calls and throw InputFailed or OutputFailed with errno, while the
// two open functions return null and set `error`, which they leave untouched on success. Replacing
// a file starts in create_file_descriptor, which picks a temporary file or the path itself;
// DescriptorFiles supplies the sync, rename and removal steps. The remaining functions compare
// files and ask about terminals.
std::size_t FdSource::read_some(std::span<char> buffer) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // The result of poll is not needed: the loop reads again, and that read reports data, end of
      // input or an error.
      pollfd wait{fd_, POLLIN, 0};
      ::poll(&wait, 1, -1);
    } else if (errno != EINTR) {
      throw InputFailed{errno};
    }
  }
}

namespace {
void close_descriptor(int fd) { ::close(fd); }
}  // namespace

std::unique_ptr<ByteSource> open_file_descriptor(const char* path, int& error) {
  int fd = -1;
  do {
    fd = ::open(path, O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  struct stat status {};
  // Opening a directory with O_RDONLY succeeds, so it has to be turned away here rather than at
  // the first read.
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(fd);
    error = EISDIR;
    return nullptr;
  }
  return std::make_unique<OwnedSource<FdSource, close_descriptor>>(fd);
}

namespace {
// What a ReplacingFile needs of the system.
struct DescriptorFiles {
  // EINVAL: a descriptor that cannot be synced (a device), which is no fault.
  static int finish(int fd) {
    // The descriptor is closed even when the sync failed, and the sync's error wins over one from
    // close.
    int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
  }
  static int rename(const char* from, const char* to) { return ::rename(from, to) == 0 ? 0 : errno; }
  static void remove(const char* path) { ::unlink(path); }
};

using ReplacingDescriptor = ReplacingFile<FdSink, DescriptorFiles>;

int open_for_writing(const char* path, int flags, mode_t mode) {
  int fd = -1;
  do {
    fd = ::open(path, O_WRONLY | O_CLOEXEC | flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// ".NAME.XXXXXX" in the folder of `path`, for mkostemp.
std::string temporary_beside(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  // Staying in the same folder keeps the later rename within one file system: "out/a.txt" gives
  // "out/.a.txt.XXXXXX".
  return path.substr(0, name) + "." + path.substr(name) + ".XXXXXX";
}

mode_t umask_now() {
  // The mask can only be read by setting it, so the second call puts the old one back.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}
}  // namespace

std::unique_ptr<ReplacingSink> create_file_descriptor(const char* path, int& error) {
  struct stat target {};
  const bool exists = ::stat(path, &target) == 0;
  if (exists && S_ISDIR(target.st_mode)) {
    error = EISDIR;
    return nullptr;
  }
  // A rename needs write permission on the folder, not on the file, so without this check a
  // read-only file would be replaced.
  if (exists && ::access(path, W_OK) != 0) {
    error = errno;
    return nullptr;
  }
  // Renaming over a device would replace its node, so it is written in place, with an empty
  // temporary name.
  if (exists && !S_ISREG(target.st_mode)) {
    const int fd = open_for_writing(path, O_TRUNC, 0);
    if (fd < 0) error = errno;
    return fd < 0 ? nullptr : std::make_unique<ReplacingDescriptor>(fd, std::string(), path);
  }
  std::string temporary = temporary_beside(path);
  // mkostemp writes the chosen name over the X's and creates the file with mode 0600, hence the
  // fchmod below; for a new file under umask 022 that gives 0644.
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  ::fchmod(fd, exists ? target.st_mode & 07777 : 0666 & ~umask_now());
  return std::make_unique<ReplacingDescriptor>(fd, std::move(temporary), path);
}

bool same_file(const char* path, const char* other) {
  struct stat a {};
  struct stat b {};
  return ::stat(path, &a) == 0 && ::stat(other, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool same_file_as_descriptor(const char* path, int fd) {
  struct stat a {};
  struct stat b {};
  return ::stat(path, &a) == 0 && ::fstat(fd, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void FdSink::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      throw OutputFailed{errno};
    }
    // A write may take only part: 4 of 10 bytes leaves 6 for the next round.
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

ClearStyle clear_style_for(int fd) {
  if (!::isatty(fd)) return ClearStyle::FormFeed;
  const char* term = std::getenv("TERM");
  // An unset TERM still gets Ansi here, whereas can_edit_lines refuses it.
  if (term != nullptr && std::strcmp(term, "dumb") == 0) return ClearStyle::FormFeed;
  return ClearStyle::Ansi;
}

bool is_terminal(int fd) { return ::isatty(fd) != 0; }

bool can_edit_lines(int in_fd, int out_fd) {
  if (!::isatty(in_fd) || !::isatty(out_fd)) return false;
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}
