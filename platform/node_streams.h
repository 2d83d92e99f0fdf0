// Node's standard streams and files as byte streams, for the builds that run
// under Node (the C library's streams there would buffer by lines, drop a
// last line without a newline and take every output for a terminal).
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/byte_stream.h"
#include "platform/console.h"

// Standard input (fd 0) or a file opened by open_node_file.
class NodeSource : public ByteSource {
 public:
  explicit NodeSource(int fd) : fd_(fd) {}
  std::size_t read_some(std::span<char> buffer) override;

 private:
  int fd_;
};

// Standard output (fd 1) or standard error (fd 2).
class NodeSink : public ByteSink {
 public:
  explicit NodeSink(int fd) : fd_(fd) {}
  void write_all(std::string_view bytes) override;

 private:
  int fd_;
};

// A file opened for reading through fs.openSync, closed with its source (a
// FileOpener).
std::unique_ptr<ByteSource> open_node_file(const char* path, int& error);
// A file to replace the one at `path` (a FileCreator), as the native
// program's create_file_descriptor makes it.
std::unique_ptr<ReplacingSink> create_node_file(const char* path, int& error);
// Whether two paths, or a path and a descriptor, are the same file.
bool node_same_file(const char* path, const char* other);
bool node_same_file_as_descriptor(const char* path, int fd);

// As for the native program: a terminal whose TERM is not "dumb" gets ANSI
// clears, anything else form feeds.
ClearStyle node_clear_style();
// Whether standard input is a terminal.
bool node_input_is_terminal();
