// Byte streams: where input comes from and output goes, the failures that
// end the program, and files opened for reading.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

// Thrown when input cannot be read (not its end): the program then ends
// with an error.
struct InputFailed {
  int error;
};

// Thrown when output cannot be written; the program then ends with an error.
struct OutputFailed {
  int error;
};

// Where input bytes come from: standard input, a file, a string in tests.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills the start of `buffer`, at most all of it; returns how much, 0 only
  // at end of input; throws InputFailed when input cannot be read. May block.
  virtual std::size_t read_some(std::span<char> buffer) = 0;
};

// Where output bytes go: standard output or error, a string in tests.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes every byte or throws OutputFailed.
  virtual void write_all(std::string_view bytes) = 0;
};

// Opens a file for reading: its source, or nullptr with errno's value of the
// reason in `error` (a directory cannot be opened for reading).
using FileOpener = std::unique_ptr<ByteSource> (*)(const char* path, int& error);
// Creates a file for writing, or empties it: its sink, or nullptr with
// errno's value of the reason in `error`.
using FileCreator = std::unique_ptr<ByteSink> (*)(const char* path, int& error);

// A sink over a descriptor of its own, which it closes when it goes.
template <class Sink, void (*close)(int)>
class OwnedSink final : public Sink {
 public:
  explicit OwnedSink(int fd) : Sink(fd), fd_(fd) {}
  ~OwnedSink() override { close(fd_); }
  OwnedSink(const OwnedSink&) = delete;
  OwnedSink& operator=(const OwnedSink&) = delete;

 private:
  int fd_;
};

// A source over a descriptor of its own, which it closes when it goes:
// `Source` reads a descriptor (FdSource, NodeSource), `close` closes one.
template <class Source, void (*close)(int)>
class OwnedSource final : public Source {
 public:
  explicit OwnedSource(int fd) : Source(fd), fd_(fd) {}
  ~OwnedSource() override { close(fd_); }
  OwnedSource(const OwnedSource&) = delete;
  OwnedSource& operator=(const OwnedSource&) = delete;

 private:
  int fd_;
};
