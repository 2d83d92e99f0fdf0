// Standard input and output as the console's byte source and sink, and the
// in-memory pair that tests and the fuzzer drive the dialogue with.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/console.h"

class FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  std::size_t read_some(char* buffer, std::size_t capacity) override;

 private:
  int fd_;
};

// A file opened for reading, closed with its source.
class FileSource : public ByteSource {
 public:
  // nullptr, with errno's value in `error`, when the file cannot be opened
  // for reading (a directory cannot).
  static std::unique_ptr<FileSource> open(const char* path, int& error);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  std::size_t read_some(char* buffer, std::size_t capacity) override { return fd_.read_some(buffer, capacity); }

 private:
  explicit FileSource(int fd) : fd_(fd), descriptor_(fd) {}
  FdSource fd_;
  int descriptor_;
};

class FdSink : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  void write_all(std::string_view bytes) override;

 private:
  int fd_;
};

// A terminal that understands ANSI clears gets them; anything else a form feed.
ClearStyle clear_style_for(int fd);
// Lines typed on `in_fd` can be edited on screen: both descriptors are a
// terminal, and one that can move its cursor (TERM is set and not "dumb").
bool can_edit_lines(int in_fd, int out_fd);
// Whether `fd` is a terminal.
bool is_terminal(int fd);

class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string_view bytes, std::size_t chunk = 4096) : rest_(bytes), chunk_(chunk) {}
  std::size_t read_some(char* buffer, std::size_t capacity) override;

 private:
  std::string_view rest_;
  std::size_t chunk_;  // small chunks make tests cross buffer edges
};

class StringSink : public ByteSink {
 public:
  void write_all(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};
