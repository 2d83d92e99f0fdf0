// Windows-1252, the encoding Calc and Excel write as "Western Europe" on
// Spanish machines: its bytes as Unicode characters, and UTF-8 text written
// back in it.
#pragma once

#include <string>
#include <string_view>

#include "platform/byte_stream.h"

// The character a byte stands for. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of the
// same numbers, as Windows reads them, so that they come back unchanged.
unsigned windows_1252_character(unsigned char byte);

// The ASCII that stands in Windows-1252 for a character it lacks: "ohm" for
// the omegas that stand for ohms, "u" for the Greek mu (as in "uA"), "?" for
// anything else.
std::string_view stand_in_for(unsigned code);

// UTF-8 text written to `out` in Windows-1252, each write on its own (a
// table's writer writes whole cells). A character the code page lacks goes
// as stand_in_for says; a byte that is not UTF-8 passes as it is.
class Windows1252Sink : public ByteSink {
 public:
  explicit Windows1252Sink(ByteSink& out) : out_(out) {}
  void write_all(std::string_view bytes) override;
  // The first character written that the code page lacks, as UTF-8, and
  // what stood for it; empty while there is none.
  const std::string& first_lacking() const { return first_lacking_; }
  std::string_view first_stand_in() const { return first_stand_in_; }

 private:
  ByteSink& out_;
  std::string converted_;
  std::string first_lacking_;
  std::string_view first_stand_in_;
};
