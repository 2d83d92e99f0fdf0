// Node's standard streams through fs.readSync and fs.writeSync.
#include "platform/node_streams.h"

#include <emscripten.h>

#include <cerrno>
#include <cstring>
#include <string>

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

// A file to replace the one at `path`: a new one beside it, with that one's
// permissions, its name written to `temporary`; or, for a path that is no
// regular file (a device), that path opened in place, and `temporary` left
// empty. The descriptor, or an error's code as node_open gives it.
EM_JS(int, node_create, (const char* path, char* temporary, int capacity), {
  const fs = require('fs');
  const paths = require('path');
  const codes = ['ENOENT', 'EACCES', 'EISDIR', 'ENOTDIR', 'ELOOP', 'ENAMETOOLONG', 'EMFILE'];
  try {
    const target = UTF8ToString(path);
    let found = null;
    try {
      found = fs.statSync(target);
    } catch (error) {
      if (error.code !== 'ENOENT') throw error;
    }
    if (found && found.isDirectory()) return -3;
    if (found) fs.accessSync(target, fs.constants.W_OK);
    stringToUTF8("", temporary, capacity);
    if (found && !found.isFile()) return fs.openSync(target, 'w');
    for (let attempt = 0;; ++attempt) {
      const name = paths.join(paths.dirname(target), '.' + paths.basename(target) + '.' + process.pid + '.' + attempt);
      try {
        const fd = fs.openSync(name, 'wx', found ? found.mode & 0o7777 : 0o666);
        if (found) fs.fchmodSync(fd, found.mode & 0o7777);
        stringToUTF8(name, temporary, capacity);
        return fd;
      } catch (error) {
        if (error.code !== 'EEXIST' || attempt > 1000) throw error;
      }
    }
  } catch (error) {
    return -((codes.indexOf(error.code) + 1) || codes.length + 1);
  }
});

// Puts a file's bytes on the disk and closes it; renames one file over
// another: 0, or the position of the error's code in the list of node_write
// plus one.
EM_JS(int, node_finish, (int fd), {
  const fs = require('fs');
  const codes = ['EPIPE', 'ENOSPC', 'EBADF', 'EIO', 'EFBIG', 'EDQUOT'];
  try {
    try {
      fs.fsyncSync(fd);
    } catch (error) {
      if (error.code !== 'EINVAL') throw error;
    }
    fs.closeSync(fd);
    return 0;
  } catch (error) {
    return (codes.indexOf(error.code) + 1) || codes.length + 1;
  }
});

EM_JS(int, node_rename, (const char* from, const char* to), {
  const codes = ['EPIPE', 'ENOSPC', 'EBADF', 'EIO', 'EFBIG', 'EDQUOT'];
  try {
    require('fs').renameSync(UTF8ToString(from), UTF8ToString(to));
    return 0;
  } catch (error) {
    return (codes.indexOf(error.code) + 1) || codes.length + 1;
  }
});

EM_JS(void, node_remove, (const char* path), {
  try {
    require('fs').unlinkSync(UTF8ToString(path));
  } catch (error) {
  }
});

// 1 when a path and another path, or a descriptor (`other` null), are the
// same file.
EM_JS(int, node_same_identity, (const char* path, const char* other, int fd), {
  const fs = require('fs');
  try {
    const a = fs.statSync(UTF8ToString(path), {bigint: true});
    const b = other ? fs.statSync(UTF8ToString(other), {bigint: true}) : fs.fstatSync(fd, {bigint: true});
    return a.dev === b.dev && a.ino === b.ino ? 1 : 0;
  } catch (error) {
    return 0;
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

namespace {
// What a ReplacingFile needs of Node.
struct NodeFiles {
  static int finish(int fd) {
    const int code = node_finish(fd);
    return code == 0 ? 0 : error_number(code);
  }
  static int rename(const char* from, const char* to) {
    const int code = node_rename(from, to);
    return code == 0 ? 0 : error_number(code);
  }
  static void remove(const char* path) { node_remove(path); }
};
}  // namespace

std::unique_ptr<ReplacingSink> create_node_file(const char* path, int& error) {
  static const int numbers[] = {ENOENT, EACCES, EISDIR, ENOTDIR, ELOOP, ENAMETOOLONG, EMFILE};
  std::string temporary(std::strlen(path) + 64, '\0');
  const int fd = node_create(path, temporary.data(), static_cast<int>(temporary.size()));
  if (fd < 0) {
    error = -fd <= 7 ? numbers[-fd - 1] : EIO;
    return nullptr;
  }
  temporary.resize(std::strlen(temporary.c_str()));
  return std::make_unique<ReplacingFile<NodeSink, NodeFiles>>(fd, std::move(temporary), path);
}

bool node_same_file(const char* path, const char* other) { return node_same_identity(path, other, 0) == 1; }
bool node_same_file_as_descriptor(const char* path, int fd) { return node_same_identity(path, nullptr, fd) == 1; }

void NodeSink::write_all(std::string_view bytes) {
  const int code = node_write(fd_, bytes.data(), static_cast<int>(bytes.size()));
  if (code != 0) throw OutputFailed{error_number(code)};
}

ClearStyle node_clear_style() { return node_output_is_terminal() ? ClearStyle::Ansi : ClearStyle::FormFeed; }

bool node_input_is_terminal() { return node_stdin_is_terminal() != 0; }
