// The process's descriptors as byte streams, with EINTR handled.
#include "platform/fd_streams.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

// Turns POSIX descriptors into the program's byte sources and sinks, and asks what kind of
// terminal they are. Reading returns as soon as one call succeeds, possibly with fewer bytes than
// asked, and 0 at end of input; writing loops until all bytes are out. Failures to read or write
// are thrown with their errno, while the two open functions return null and set `error`.
std::size_t FdSource::read_some(std::span<char> buffer) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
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
  // Opening a directory read-only succeeds and only reading it fails, so it is turned away here,
  // where the caller can still report the path.
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(fd);
    error = EISDIR;
    return nullptr;
  }
  return std::make_unique<OwnedSource<FdSource, close_descriptor>>(fd);
}

std::unique_ptr<ByteSink> create_file_descriptor(const char* path, int& error) {
  int fd = -1;
  do {
    fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  return std::make_unique<OwnedSink<FdSink, close_descriptor>>(fd);
}

void FdSink::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      throw OutputFailed{errno};
    }
    // A write may take only part: after 4 of 10 bytes, the loop goes on with the other 6.
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

ClearStyle clear_style_for(int fd) {
  if (!::isatty(fd)) return ClearStyle::FormFeed;
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::strcmp(term, "dumb") == 0) return ClearStyle::FormFeed;
  return ClearStyle::Ansi;
}

bool is_terminal(int fd) { return ::isatty(fd) != 0; }

bool can_edit_lines(int in_fd, int out_fd) {
  if (!::isatty(in_fd) || !::isatty(out_fd)) return false;
  const char* term = std::getenv("TERM");
  // Stricter than clear_style_for: a terminal with TERM unset gets ANSI clears there but no line
  // editing here.
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}
