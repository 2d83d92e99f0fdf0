// The escape sequences the line editor is shown, and the ones it is not.
#include "platform/key_filter.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr char32_t kEscape = 0x1b;

// The keys the editor binds, as terminals send them (normal and
// application cursor modes, and the VT220 forms of Home, End and Delete).
constexpr std::u32string_view kKnown[] = {
    U"\x1b[A", U"\x1b[B", U"\x1b[C", U"\x1b[D", U"\x1bOA", U"\x1bOB", U"\x1bOC", U"\x1bOD",
    U"\x1b[H", U"\x1b[F", U"\x1bOH", U"\x1bOF", U"\x1b[1~", U"\x1b[7~", U"\x1b[4~", U"\x1b[8~",
    U"\x1b[3~",
};

// No key the editor knows sends a longer sequence: one that is longer is
// kept only this far, which is enough to drop it when it ends.
constexpr std::size_t kLongest = 16;

bool is_final(char32_t c) { return c >= 0x40 && c <= 0x7e; }
// Parameter and intermediate characters of a control sequence (ESC [).
bool continues_sequence(char32_t c) { return c >= 0x20 && c <= 0x3f; }

}  // namespace

void KeyFilter::put(char32_t c) {
  if (begun_.empty()) {
    start(c);
  } else if (begun_.size() == 1) {
    // Esc, then [ or O begins a sequence; anything else drops the Esc alone.
    if (c == U'[' || c == U'O') {
      begun_ += c;
    } else {
      begun_.clear();
      start(c);
    }
  } else if (begun_[1] == U'[' && continues_sequence(c)) {
    if (begun_.size() < kLongest) begun_ += c;  // longer than any key: it will not match
  } else if (is_final(c)) {
    end_sequence(c);
  } else {
    begun_.clear();  // not a sequence after all: dropped, and this character stands alone
    start(c);
  }
}

// The C1 control characters (U+0080 to U+009F) are no key: a terminal
// would take them for commands, and the editor binds some of them.
void KeyFilter::start(char32_t c) {
  if (c == kEscape) {
    begun_ = c;
  } else if (c < 0x80 || c > 0x9f) {
    ready_ += c;
  }
}

void KeyFilter::end_sequence(char32_t c) {
  begun_ += c;
  if (std::find(std::begin(kKnown), std::end(kKnown), begun_) != std::end(kKnown)) ready_ += begun_;
  begun_.clear();
}

bool KeyFilter::next(char32_t& c) {
  if (taken_ == ready_.size()) {
    ready_.clear();
    taken_ = 0;
    return false;
  }
  c = ready_[taken_++];
  return true;
}
