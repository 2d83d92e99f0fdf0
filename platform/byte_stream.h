// Byte streams: where input comes from and output goes, the failures that
// end the program, and files opened for reading.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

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

// A file written in full before it takes the place of the one at its path:
// its bytes go to a new file beside that one, which commit() renames over
// it. One never committed is removed, and what was at the path stays as it
// was. A path that is no regular file (a device such as /dev/null) is
// written in place, and commit() only closes it.
class ReplacingSink : public ByteSink {
 public:
  // The file written takes its place; false, with errno's value of the
  // reason in `error`, when it cannot (the path then keeps what it had).
  virtual bool commit(int& error) = 0;
};

// Bytes already in memory as a source (a list read whole, a request).
class TextSource final : public ByteSource {
 public:
  explicit TextSource(std::string_view text) : text_(text) {}
  std::size_t read_some(std::span<char> buffer) override {
    const std::size_t count = std::min(buffer.size(), text_.size());
    text_.copy(buffer.data(), count);
    text_.remove_prefix(count);
    return count;
  }

 private:
  std::string_view text_;
};

// A sink that keeps what is written, in `text`.
class TextSink final : public ByteSink {
 public:
  void write_all(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

// Opens a file for reading: its source, or nullptr with errno's value of the
// reason in `error` (a directory cannot be opened for reading).
using FileOpener = std::unique_ptr<ByteSource> (*)(const char* path, int& error);
// Begins a file to write at a path, to replace what is there when it is
// committed: its sink, or nullptr with errno's value of the reason in
// `error` (a directory, a file that may not be written).
using FileCreator = std::unique_ptr<ReplacingSink> (*)(const char* path, int& error);

// A ReplacingSink over a descriptor of its own, written through `Sink`
// (FdSink, NodeSink). `Files` is the host's: `finish(fd)` puts what was
// written on the disk and closes it, `rename(from, to)`, each 0 or errno's
// value of the reason, and `remove(path)`. An empty `temporary` is a file
// written in place.
template <class Sink, class Files>
class ReplacingFile final : public ReplacingSink {
 public:
  ReplacingFile(int fd, std::string temporary, std::string path)
      : sink_(fd), fd_(fd), temporary_(std::move(temporary)), path_(std::move(path)) {}
  ~ReplacingFile() override {
    if (fd_ >= 0) Files::finish(fd_);
    if (!committed_ && !temporary_.empty()) Files::remove(temporary_.c_str());
  }
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  void write_all(std::string_view bytes) override { sink_.write_all(bytes); }
  bool commit(int& error) override {
    error = Files::finish(fd_);
    fd_ = -1;
    if (error == 0 && !temporary_.empty()) error = Files::rename(temporary_.c_str(), path_.c_str());
    committed_ = error == 0;
    return committed_;
  }

 private:
  Sink sink_;
  int fd_;
  std::string temporary_;
  std::string path_;
  bool committed_ = false;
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
