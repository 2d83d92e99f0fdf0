// UTF-8 a byte at a time: the check of each character's bytes (as the
// Unicode standard defines well-formed UTF-8), and a character's bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Takes the bytes of a text one at a time and says where each character
// ends; any byte that cannot stand where it does is Bad, and the check
// starts afresh after it.
class Utf8Check {
 public:
  enum class Step { Partial, Character, Bad };
  Step take(unsigned char c);
  // Inside a character: more of its bytes are needed.
  bool inside() const { return needed_ > 0; }
  // The character the last Step::Character ended.
  unsigned code() const { return code_; }

 private:
  int needed_ = 0;
  unsigned char least_ = 0x80;  // the bounds of the next continuation byte
  unsigned char most_ = 0xBF;
  unsigned code_ = 0;
};

// The character that begins at `i` in `text`, with `i` moved past it; -1,
// with `i` moved past one byte, when no whole character begins there.
long next_character(std::string_view text, std::size_t& i);

// Appends the UTF-8 form of a character (below 0x110000).
void append_utf8(std::string& out, unsigned code);
