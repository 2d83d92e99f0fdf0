// Node's standard streams as the console's byte source and sink, for the
// builds that run under Node (the C library's streams there would buffer by
// lines, drop a last line without a newline and take every output for a
// terminal).
#pragma once

#include <memory>
#include <string_view>

#include "platform/console.h"

class NodeSource : public ByteSource {
 public:
  std::size_t read_some(char* buffer, std::size_t capacity) override;
};

// A file opened for reading through fs.openSync, closed with its source.
class NodeFileSource : public ByteSource {
 public:
  // nullptr, with the errno value of the reason in `error`, when the file
  // cannot be opened for reading (a directory cannot).
  static std::unique_ptr<NodeFileSource> open(const char* path, int& error);
  ~NodeFileSource() override;
  NodeFileSource(const NodeFileSource&) = delete;
  NodeFileSource& operator=(const NodeFileSource&) = delete;
  std::size_t read_some(char* buffer, std::size_t capacity) override;

 private:
  explicit NodeFileSource(int fd) : fd_(fd) {}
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

// As for the native program: a terminal whose TERM is not "dumb" gets ANSI
// clears, anything else form feeds.
ClearStyle node_clear_style();
// Whether standard input is a terminal.
bool node_input_is_terminal();
