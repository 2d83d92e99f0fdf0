// Text as UTF-8 whatever its encoding: a source that starts with a UTF-16
// byte-order mark (as spreadsheets write "Unicode text") is converted as it
// is read, and so is one whose first 64 KiB are not UTF-8, which is read as
// Windows-1252 (a sheet saved as "Western Europe"); UTF-8 passes unchanged.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/byte_stream.h"
#include "platform/utf8.h"
#include "platform/windows_1252.h"

// How a text was written.
enum class TextEncoding { Utf8, Utf16, Windows1252 };

class Utf8Source : public ByteSource {
 public:
  // The bytes that decide between UTF-8 and Windows-1252.
  static constexpr std::size_t kDecidingLength = std::size_t{64} * 1024;

  explicit Utf8Source(ByteSource& source) : source_(source) {}
  Utf8Source(const Utf8Source&) = delete;
  Utf8Source& operator=(const Utf8Source&) = delete;

  // UTF-16 comes out as UTF-8 after a UTF-8 byte-order mark, so that a
  // reader knows the text had one; a unit that is no character (an unpaired
  // surrogate, an odd last byte) as U+FFFD. Text that begins with ASCII is
  // handed over before the encoding is known: it reads the same either way.
  std::size_t read_some(std::span<char> buffer) override;

  // The text's encoding: UTF-16 by its mark; UTF-8 when it begins with
  // UTF-8's mark or its first kDecidingLength bytes are UTF-8 (a character
  // cut at their end counts as UTF-8); else Windows-1252. Reads ahead as
  // far as it must to know; after a read that failed, decides on what was
  // read.
  TextEncoding encoding();

  // In a text read as UTF-8, the first byte that is not part of a UTF-8
  // character (one that begins or continues no character, or the first of
  // a sequence left incomplete), among those handed over so far, and its
  // line (lines end with LF, CR LF or CR); 0 while there is none. The byte
  // is handed over as it stands.
  std::size_t bad_byte_line() const { return bad_line_; }
  unsigned char bad_byte() const { return bad_byte_; }

  // The source's first bytes as they came, up to 8, as far as they have
  // been read: what tells a spreadsheet's own file given for a CSV.
  std::string_view first_bytes() const { return first_bytes_; }

 private:
  enum class Form { Unknown, Undecided, Utf8, Windows1252, LittleEndian, BigEndian };
  void find_form();
  std::size_t read_source(std::span<char> buffer);
  bool read_more();
  void decide();
  std::size_t hand_over_raw(std::span<char> buffer, std::size_t count);
  void check_utf8(std::string_view bytes);
  void count_lines(std::string_view run);
  void check_end();
  bool decode_more();
  void decode_utf16();
  void decode_windows_1252();
  unsigned unit_at(std::size_t i) const;

  ByteSource& source_;
  Form form_ = Form::Unknown;
  std::string raw_;       // bytes read and not yet decoded (or, unchanged, not yet handed over)
  std::string decoded_;   // UTF-8 not yet handed over
  std::size_t handed_ = 0;  // of decoded_
  bool at_end_ = false;
  // UTF-8: bytes handed over, the line they have reached, the check of
  // each character and where the one it is inside began.
  std::size_t offset_ = 0;
  std::size_t line_ = 1;
  bool after_cr_ = false;
  Utf8Check check_;
  unsigned char lead_ = 0;
  std::size_t lead_line_ = 0;
  std::size_t bad_line_ = 0;
  unsigned char bad_byte_ = 0;
  std::string first_bytes_;
};

// UTF-8 text written back in the encoding its source was read in:
// Windows-1252 when that was it, else as it stands. The source is asked at
// the first write, which a table makes once it has read its input far
// enough (at its end, or 64 KiB of output on), so that a table typed at a
// terminal is not kept waiting.
class SourceEncodedSink : public ByteSink {
 public:
  SourceEncodedSink(ByteSink& out, Utf8Source& source) : out_(out), source_(source) {}
  void write_all(std::string_view bytes) override;
  // The first character written that Windows-1252 lacks (empty for none),
  // and what was written for it.
  std::string_view first_lacking() const;
  std::string_view stand_in() const;

 private:
  ByteSink& out_;
  Utf8Source& source_;
  bool asked_ = false;
  std::optional<Windows1252Sink> windows_1252_;
};
