// The console model: output held until a newline, input a line at a time.
#include "platform/console.h"

namespace {
// Shown text is written out once it grows past this size even when no input
// is awaited, so that a long batch run keeps its memory small.
constexpr std::size_t kFlushThreshold = 1 << 16;
constexpr std::size_t kReadChunk = 1 << 16;
}  // namespace

Console::Console(ByteSource& in, ByteSink& out, ClearStyle clear)
    : source_(in), sink_(out), clear_sequence_(clear == ClearStyle::Ansi ? "\x1b[H\x1b[2J" : "\f") {}

void Console::print(std::string_view text) {
  const std::size_t last_newline = text.rfind('\n');
  if (last_newline == std::string_view::npos) {
    held_.append(text);
    return;
  }
  shown_.append(held_);
  shown_.append(text.substr(0, last_newline + 1));
  held_.assign(text.substr(last_newline + 1));
  if (shown_.size() >= kFlushThreshold) flush();
}

void Console::clrscr() { shown_.append(clear_sequence_); }

void Console::show_held() {
  shown_.append(held_);
  held_.clear();
}

void Console::flush() {
  if (shown_.empty()) return;
  sink_.write_all(shown_);
  shown_.clear();
}

void Console::finish() {
  show_held();
  flush();
}

void Console::take_line() {
  show_held();
  std::size_t start = line_end_;
  while (!find_next_line(start)) {
    if (at_end_) {
      if (start == in_.size()) throw EndOfInput{};
      pos_ = start;  // a last line without a newline is still a line
      line_end_ = in_.size();
      return;
    }
    read_more(start);
  }
}

bool Console::find_next_line(std::size_t start) {
  const std::size_t newline = in_.find('\n', scanned_ > start ? scanned_ : start);
  if (newline == std::string::npos) {
    scanned_ = in_.size();
    return false;
  }
  pos_ = start;
  line_end_ = newline + 1;
  scanned_ = line_end_;
  return true;
}

// Drops the lines already read, then waits for more input. Everything shown
// so far is written first: the student must see the prompt before typing.
void Console::read_more(std::size_t& start) {
  in_.erase(0, start);
  scanned_ -= start;
  start = 0;
  pos_ = line_end_ = 0;
  flush();
  const std::size_t old_size = in_.size();
  in_.resize(old_size + kReadChunk);
  const std::size_t got = source_.read_some(in_.data() + old_size, kReadChunk);
  in_.resize(old_size + got);
  if (got == 0) at_end_ = true;
}
