// Node's standard streams through fs.readSync and fs.writeSync.
#include "platform/node_streams.h"

#include <emscripten.h>

#include <cerrno>

// Standard input and output are sometimes non-blocking (a terminal, a pipe
// set up so by the parent); a read or write that would block then waits a
// little and tries again. A read returns the bytes read, or minus one more
// than the position of the error's code in the list below (its length plus
// one for another code); at the end of input, 0.
EM_JS(int, node_read, (int fd, char* buffer, int capacity), {
  const fs = require('fs');
  const codes = ['EISDIR', 'EIO', 'EBADF', 'EINVAL', 'ENXIO', 'EACCES', 'ENOMEM'];
  for (;;) {
    try {
      return fs.readSync(fd, HEAPU8, buffer, capacity, null);
    } catch (error) {
      if (error.code === 'EOF') return 0;
      if (error.code !== 'EAGAIN') return -((codes.indexOf(error.code) + 1) || codes.length + 1);
      Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 10);
    }
  }
});

// 0 when every byte is written, else the position of the error's code in
// the list below plus one (or the list's length plus one for another code).
EM_JS(int, node_write, (int fd, const char* bytes, int count), {
  const fs = require('fs');
  const codes = ['EPIPE', 'ENOSPC', 'EBADF', 'EIO', 'EFBIG', 'EDQUOT'];
  for (let done = 0; done < count;) {
    try {
      done += fs.writeSync(fd, HEAPU8, bytes + done, count - done);
    } catch (error) {
      if (error.code !== 'EAGAIN') return (codes.indexOf(error.code) + 1) || codes.length + 1;
      Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 10);
    }
  }
  return 0;
});

// The file's descriptor, or minus one more than the position of the
// error's code in the list below (its length plus one for another code).
EM_JS(int, node_open, (const char* path), {
  const fs = require('fs');
  const codes = ['ENOENT', 'EACCES', 'EISDIR', 'ENOTDIR', 'ELOOP', 'ENAMETOOLONG', 'EMFILE'];
  try {
    const fd = fs.openSync(UTF8ToString(path), 'r');
    if (fs.fstatSync(fd).isDirectory()) {
      fs.closeSync(fd);
      return -3;
    }
    return fd;
  } catch (error) {
    return -((codes.indexOf(error.code) + 1) || codes.length + 1);
  }
});

// The same for a file created or emptied for writing.
EM_JS(int, node_create, (const char* path), {
  const fs = require('fs');
  const codes = ['ENOENT', 'EACCES', 'EISDIR', 'ENOTDIR', 'ELOOP', 'ENAMETOOLONG', 'EMFILE'];
  try {
    return fs.openSync(UTF8ToString(path), 'w');
  } catch (error) {
    return -((codes.indexOf(error.code) + 1) || codes.length + 1);
  }
});

EM_JS(void, node_close, (int fd), {
  try {
    require('fs').closeSync(fd);
  } catch (error) {
  }
});

EM_JS(int, node_output_is_terminal, (), {
  return require('tty').isatty(1) && process.env['TERM'] !== 'dumb';
});

EM_JS(int, node_stdin_is_terminal, (), {
  return require('tty').isatty(0);
});

namespace {
int error_number(int code) {
  static const int numbers[] = {EPIPE, ENOSPC, EBADF, EIO, EFBIG, EDQUOT};
  return code >= 1 && code <= 6 ? numbers[code - 1] : EIO;
}

// The bytes node_read read, or InputFailed with the reason it gave.
std::size_t bytes_read(int got) {
  static const int numbers[] = {EISDIR, EIO, EBADF, EINVAL, ENXIO, EACCES, ENOMEM};
  if (got >= 0) return static_cast<std::size_t>(got);
  throw InputFailed{-got <= 7 ? numbers[-got - 1] : EIO};
}
}  // namespace

std::size_t NodeSource::read_some(std::span<char> buffer) {
  return bytes_read(node_read(fd_, buffer.data(), static_cast<int>(buffer.size())));
}

std::unique_ptr<ByteSource> open_node_file(const char* path, int& error) {
  static const int numbers[] = {ENOENT, EACCES, EISDIR, ENOTDIR, ELOOP, ENAMETOOLONG, EMFILE};
  const int fd = node_open(path);
  if (fd < 0) {
    error = -fd <= 7 ? numbers[-fd - 1] : EIO;
    return nullptr;
  }
  return std::make_unique<OwnedSource<NodeSource, node_close>>(fd);
}

std::unique_ptr<ByteSink> create_node_file(const char* path, int& error) {
  static const int numbers[] = {ENOENT, EACCES, EISDIR, ENOTDIR, ELOOP, ENAMETOOLONG, EMFILE};
  const int fd = node_create(path);
  if (fd < 0) {
    error = -fd <= 7 ? numbers[-fd - 1] : EIO;
    return nullptr;
  }
  return std::make_unique<OwnedSink<NodeSink, node_close>>(fd);
}

void NodeSink::write_all(std::string_view bytes) {
  const int code = node_write(fd_, bytes.data(), static_cast<int>(bytes.size()));
  if (code != 0) throw OutputFailed{error_number(code)};
}

ClearStyle node_clear_style() { return node_output_is_terminal() ? ClearStyle::Ansi : ClearStyle::FormFeed; }

bool node_input_is_terminal() { return node_stdin_is_terminal() != 0; }
