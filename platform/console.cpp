// The console model: output held until a newline, input a line at a time.
#include "platform/console.h"

#include <cstring>

#include "platform/entry_notice.h"

namespace {
// Most texts begin with their only newline, so a forward memchr from one
// newline to the next finds the last one without a byte-at-a-time walk back
// over the whole line. 0 when there is none.
std::size_t length_through_last_newline(std::string_view text) {
  std::size_t length = 0;
  const char* const begin = text.data();
  for (;;) {
    const void* next = std::memchr(begin + length, '\n', text.size() - length);
    if (next == nullptr) return length;
    length = static_cast<std::size_t>(static_cast<const char*>(next) - begin) + 1;
  }
}

// Shown text is written out before it would grow past this size, even when
// no input is awaited, so that a long batch run keeps its memory small.
constexpr std::size_t kFlushThreshold = 1 << 16;
// Input is read into a buffer of this size; only a longer line grows it.
constexpr std::size_t kReadChunk = 1 << 16;
}  // namespace

Console::Console(ByteSource& in, ByteSink& out, ClearStyle clear, LineEditor* editor)
    : source_(in), sink_(out), editor_(editor), clear_sequence_(clear == ClearStyle::Ansi ? "\x1b[H\x1b[2J" : "\f") {
  shown_.reserve(kFlushThreshold);
}

void Console::print(std::string_view text) {
  if (text.empty()) return;
  const std::size_t shown_length = length_through_last_newline(text);
  if (shown_length == 0) {
    held_.append(text);
    return;
  }
  show(held_);
  show(text.substr(0, shown_length));
  held_.assign(text.substr(shown_length));
  answered_held_ = 0;
}

void Console::print_formatted(const char* format, const PrintArg* args, std::size_t count) {
  formatted_.clear();
  append_formatted(formatted_, format, args, count);
  print(formatted_);
}

void Console::clrscr() { show(clear_sequence_); }

void Console::show_held() {
  show(held_);
  held_.clear();
  answered_held_ = 0;
}

// The shown text stays within the buffer reserved for it: what is already
// shown is written out first when the new text would not fit, and a text
// larger than the whole buffer goes straight to the sink after it.
void Console::show(std::string_view text) {
  if (shown_.size() + text.size() > kFlushThreshold) {
    flush();
    if (text.size() > kFlushThreshold) {
      sink_.write_all(text);
      return;
    }
  }
  shown_.append(text);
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
  if (observer_ != nullptr) {
    told_of_line_ = false;
    note_the_prompt();
  }
  if (editor_ != nullptr) {
    take_edited_line();
    return;
  }
  show_held();
  std::size_t start = line_end_;
  while (!find_next_line(start)) {
    if (at_end_) {
      if (start == in_.size()) throw EndOfInput{};
      pos_ = line_start_ = start;  // a last line without a newline is still a line
      line_end_ = in_.size();
      return;
    }
    read_more(start);
  }
}

// The prompt printed since the last answer goes out with the held text
// when a line is taken: it is kept, to be asked again. A line taken for the
// same read (after an empty one) keeps the prompt it had.
void Console::note_the_prompt() {
  if (held_.size() > answered_held_) asked_prompt_.assign(held_, answered_held_);
}

std::string_view Console::current_line() const {
  std::string_view line = std::string_view(in_).substr(line_start_, line_end_ - line_start_);
  if (line.ends_with('\n')) line.remove_suffix(1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

bool Console::entry_not_taken(const EntryNotTaken& entry) {
  if (observer_ == nullptr || told_of_line_) return false;
  told_of_line_ = true;
  if (!observer_->ask_again(entry)) return false;
  ask_again(entry);
  return true;
}

// The student's Enter has put the cursor at the start of a line. The
// prompts answered earlier on the same line are shown on it, then the
// notice on a line of its own, then the prompt, held again for the next
// line to be taken behind it.
void Console::ask_again(const EntryNotTaken& entry) {
  if (held_.size() > answered_held_) {
    asked_prompt_.assign(held_, answered_held_);
    held_.resize(answered_held_);
  }
  if (!held_.empty()) {
    show(held_);
    show("\n");
  }
  show(entry_notice(entry));
  show("\n");
  held_ = asked_prompt_;
  answered_held_ = 0;
  discard_line();
}

// The editor draws the held text as its prompt, so that its redraws keep
// it; the console writes everything before it and then forgets it. Each
// edited line replaces the input buffer, which holds one line at a time.
void Console::take_edited_line() {
  flush();
  const bool got = editor_->read_line(held_, in_);
  held_.clear();
  answered_held_ = 0;
  if (!got) throw EndOfInput{};
  pos_ = line_start_ = 0;
  line_end_ = in_.size();
}

bool Console::find_next_line(std::size_t start) {
  const std::size_t newline = in_.find('\n', scanned_ > start ? scanned_ : start);
  if (newline == std::string::npos) {
    scanned_ = in_.size();
    return false;
  }
  pos_ = line_start_ = start;
  line_end_ = newline + 1;
  scanned_ = line_end_;
  return true;
}

// Drops the lines already read, then waits for more input. Everything shown
// so far is written first: the student must see the prompt before typing.
// The read fills the buffer up to one chunk, so that the buffer keeps that
// size; a line that already fills it grows it by a chunk.
void Console::read_more(std::size_t& start) {
  in_.erase(0, start);
  scanned_ -= start;
  start = 0;
  pos_ = line_start_ = line_end_ = 0;
  flush();
  const std::size_t old_size = in_.size();
  const std::size_t room = old_size < kReadChunk ? kReadChunk - old_size : kReadChunk;
  in_.resize(old_size + room);
  const std::size_t got = source_.read_some(std::span(in_).subspan(old_size, room));
  in_.resize(old_size + got);
  if (got == 0) at_end_ = true;
}
