// The keys the line editor is shown: known sequences whole, nothing else of Esc.
#include "platform/key_filter.h"

#include <gtest/gtest.h>

namespace {

std::u32string shown(std::u32string_view typed, bool time_out_at_end = false) {
  KeyFilter filter;
  std::u32string out;
  for (char32_t c : typed) {
    filter.put(c);
    for (char32_t next = 0; filter.next(next);) out += next;
  }
  if (time_out_at_end && filter.in_sequence()) filter.time_out();
  for (char32_t next = 0; filter.next(next);) out += next;
  return out;
}

TEST(KeyFilter, KnownKeysPassWhole) {
  for (std::u32string_view key : {U"\x1b[A", U"\x1b[B", U"\x1b[C", U"\x1b[D", U"\x1bOA", U"\x1bOD", U"\x1b[H",
                                   U"\x1bOF", U"\x1b[1~", U"\x1b[7~", U"\x1b[4~", U"\x1b[8~", U"\x1b[3~"}) {
    EXPECT_EQ(shown(key), key);
  }
  EXPECT_EQ(shown(U"12\x1b[D\x1b[D" U"3"), U"12\x1b[D\x1b[D" U"3");
}

// Esc then 12 then x is "12x", never an argument count; Esc x is "x", never
// a command line.
TEST(KeyFilter, EscAloneDoesNothing) {
  EXPECT_EQ(shown(U"\x1b" U"12x"), U"12x");
  EXPECT_EQ(shown(U"\x1bx"), U"x");
  EXPECT_EQ(shown(U"\x1b\x1b[A"), U"\x1b[A");
  EXPECT_EQ(shown(U"5\x1b", true), U"5");
  EXPECT_EQ(shown(U"\x1b[", true), U"");
  EXPECT_EQ(shown(U"\x1b\x3bc" U"5"), U"\x3bc" U"5");
  EXPECT_EQ(shown(U"\x1b\u00b5"), U"\u00b5");
}

// Sequences of other keys (F5, Page Up, Shift-Tab, Ctrl-Left, Insert) are
// dropped whole, and what follows them is typed as usual.
TEST(KeyFilter, OtherSequencesAreDroppedWhole) {
  EXPECT_EQ(shown(U"\x1b[15~" U"1"), U"1");
  EXPECT_EQ(shown(U"\x1b[5~\x1b[Z\x1b[1;5D\x1b[2~\x1bOP" U"2"), U"2");
  EXPECT_EQ(shown(U"\x1b[1\n"), U"\n");  // broken off by a control character
  EXPECT_EQ(shown(U"\x1b[" + std::u32string(40, U'1') + U"~x"), U"x");
}

TEST(KeyFilter, ControlCharactersOfTheC1SetAreDropped) {
  EXPECT_EQ(shown(U"1\u0088\u009b" U"2\u009f\u00a0\u00b5"), U"12\u00a0\u00b5");
}

}  // namespace
