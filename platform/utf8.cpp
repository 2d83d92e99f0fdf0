// UTF-8's rules for each lead byte: how many continuation bytes follow, and
// the narrower range of the first after E0, ED, F0 and F4, which leaves out
// overlong forms, surrogates and what lies beyond U+10FFFF.
#include "platform/utf8.h"

// Decodes and encodes UTF-8 one character at a time. A lead byte sets how many continuation bytes
// are due, the bounds of the first one and the top bits of the code; each continuation byte then
// adds six bits. next_character runs a fresh check from an index, while append_utf8 goes the other
// way and does not check its argument.
Utf8Check::Step Utf8Check::take(unsigned char c) {
  if (needed_ > 0) {
    const bool fits = c >= least_ && c <= most_;
    // Narrowed bounds hold for the first continuation byte alone, so they widen again whether or
    // not this byte fits.
    least_ = 0x80;
    most_ = 0xBF;
    if (!fits) {
      // The byte that did not fit is used up, not tried as a lead byte.
      needed_ = 0;
      return Step::Bad;
    }
    code_ = (code_ << 6) | (c & 0x3Fu);
    return --needed_ == 0 ? Step::Character : Step::Partial;
  }
  if (c < 0x80) {
    code_ = c;
    return Step::Character;
  }
  // C0 and C1 could only begin overlong forms of ASCII, so they fall through to Bad.
  if (c >= 0xC2 && c <= 0xDF) {
    needed_ = 1;
    code_ = c & 0x1Fu;
  } else if (c >= 0xE0 && c <= 0xEF) {
    needed_ = 2;
    code_ = c & 0x0Fu;
    if (c == 0xE0) least_ = 0xA0;
    if (c == 0xED) most_ = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    needed_ = 3;
    code_ = c & 0x07u;
    if (c == 0xF0) least_ = 0x90;
    if (c == 0xF4) most_ = 0x8F;
  } else {
    return Step::Bad;
  }
  return Step::Partial;
}

long next_character(std::string_view text, std::size_t& i) {
  Utf8Check check;
  const std::size_t start = i;
  while (i < text.size()) {
    const Utf8Check::Step step = check.take(static_cast<unsigned char>(text[i]));
    if (step == Utf8Check::Step::Bad) break;
    ++i;
    if (step == Utf8Check::Step::Character) return static_cast<long>(check.code());
  }
  // Drops one byte however many were taken, so E2 41 gives -1 and then 0x41. At the end of the
  // text this would leave `i` past it, so callers check `i` first.
  i = start + 1;
  return -1;
}

void append_utf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    // U+03A9: 0x3A9 >> 6 is 0x0E, giving CE; its low six bits, 0x29, give A9.
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    // Below 0x110000 the shift leaves at most 4, so the lead byte never exceeds F4.
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}
