// The process's descriptors as byte streams: standard input, output and
// error, and files opened for reading; and what the terminal on them is.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/byte_stream.h"
#include "platform/console.h"

// A descriptor left non-blocking by the parent is waited on, as a blocking
// one would be; an interrupted read or write is made again.
class FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  std::size_t read_some(std::span<char> buffer) override;

 private:
  int fd_;
};

class FdSink : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  void write_all(std::string_view bytes) override;

 private:
  int fd_;
};

// A file opened for reading, closed with its source (a FileOpener).
std::unique_ptr<ByteSource> open_file_descriptor(const char* path, int& error);
// A file to replace the one at `path` (a FileCreator): a new file beside it,
// with that one's permissions (or the umask's), renamed over it once
// written to the disk.
std::unique_ptr<ReplacingSink> create_file_descriptor(const char* path, int& error);
// Whether two paths, or a path and a descriptor, are the same file: the same
// device and inode. False when one of them is no file.
bool same_file(const char* path, const char* other);
bool same_file_as_descriptor(const char* path, int fd);

// A terminal that understands ANSI clears gets them; anything else a form feed.
ClearStyle clear_style_for(int fd);
// Lines typed on `in_fd` can be edited on screen: both descriptors are a
// terminal, and one that can move its cursor (TERM is set and not "dumb").
bool can_edit_lines(int in_fd, int out_fd);
// Whether `fd` is a terminal.
bool is_terminal(int fd);
