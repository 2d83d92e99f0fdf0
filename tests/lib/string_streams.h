// Byte streams over strings, which the tests and the fuzzers drive the
// program with: a source that gives a string in chunks, and a sink that
// keeps what is written.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/byte_stream.h"

class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string_view bytes, std::size_t chunk = 4096) : rest_(bytes), chunk_(chunk) {}
  std::size_t read_some(std::span<char> buffer) override;

 private:
  std::string_view rest_;
  std::size_t chunk_;  // small chunks make tests cross buffer edges
};

class StringSink : public ByteSink {
 public:
  void write_all(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};
