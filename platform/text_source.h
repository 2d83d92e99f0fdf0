// Text as UTF-8 whatever its encoding: a source that starts with a UTF-16
// byte-order mark (as spreadsheets write "Unicode text") is converted as it
// is read; any other passes unchanged.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "platform/byte_stream.h"

class Utf8Source : public ByteSource {
 public:
  explicit Utf8Source(ByteSource& source) : source_(source) {}
  Utf8Source(const Utf8Source&) = delete;
  Utf8Source& operator=(const Utf8Source&) = delete;

  // UTF-16 comes out as UTF-8 after a UTF-8 byte-order mark, so that a
  // reader knows the text had one; a unit that is no character (an unpaired
  // surrogate, an odd last byte) as U+FFFD.
  std::size_t read_some(std::span<char> buffer) override;

 private:
  enum class Form { Unknown, Unchanged, LittleEndian, BigEndian };
  void find_form();
  bool decode_more();
  unsigned unit_at(std::size_t i) const;

  ByteSource& source_;
  Form form_ = Form::Unknown;
  std::string raw_;       // bytes read and not yet decoded (or, unchanged, not yet handed over)
  std::string decoded_;   // UTF-8 not yet handed over
  std::size_t handed_ = 0;  // of decoded_
  bool at_end_ = false;
};
