// Standard input and output for the console, with EINTR handled.
#include "platform/fd_streams.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

// A descriptor left non-blocking by the parent is waited on, as a blocking
// one would be.
std::size_t FdSource::read_some(char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, capacity);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd wait{fd_, POLLIN, 0};
      ::poll(&wait, 1, -1);
    } else if (errno != EINTR) {
      throw InputFailed{errno};
    }
  }
}

std::unique_ptr<FileSource> FileSource::open(const char* path, int& error) {
  int fd = -1;
  do {
    fd = ::open(path, O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(fd);
    error = EISDIR;
    return nullptr;
  }
  return std::unique_ptr<FileSource>(new FileSource(fd));
}

FileSource::~FileSource() { ::close(descriptor_); }

void FdSink::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      throw OutputFailed{errno};
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

ClearStyle clear_style_for(int fd) {
  if (!::isatty(fd)) return ClearStyle::FormFeed;
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::strcmp(term, "dumb") == 0) return ClearStyle::FormFeed;
  return ClearStyle::Ansi;
}

bool can_edit_lines(int in_fd, int out_fd) {
  if (!::isatty(in_fd) || !::isatty(out_fd)) return false;
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

std::size_t StringSource::read_some(char* buffer, std::size_t capacity) {
  const std::size_t count = std::min({capacity, chunk_, rest_.size()});
  if (count == 0) return 0;
  std::memcpy(buffer, rest_.data(), count);
  rest_.remove_prefix(count);
  return count;
}
