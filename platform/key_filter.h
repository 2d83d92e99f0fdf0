// What the line editor is shown of the keys typed: the escape sequences of
// the keys it knows (arrows, Home, End, Delete) pass whole; Esc alone and
// every other sequence are dropped, and so are the C1 control characters,
// so that no key does anything hidden.
#pragma once

#include <string>

class KeyFilter {
 public:
  // The next character typed (a code point).
  void put(char32_t c);
  // The rest of a sequence has not come in time: what was begun is dropped.
  void time_out() { begun_.clear(); }
  // A sequence has begun and waits for its next character.
  bool in_sequence() const { return !begun_.empty(); }
  // The next character for the editor; false when there is none yet.
  bool next(char32_t& c);

 private:
  void end_sequence(char32_t c);
  void start(char32_t c);

  std::u32string begun_;  // an escape sequence under way, from its Esc
  std::u32string ready_;  // characters for the editor, in order
  std::size_t taken_ = 0;  // of ready_, those handed out
};
