// The console model: text held until a newline, clears that leave held text
// held, and input taken one line at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/byte_stream.h"
#include "platform/number_text.h"

// Where input lines come from at a terminal that edits them (arrow keys,
// history): the console asks for each line, handing over the text it holds,
// which the editor draws as the line's prompt instead of the console.
class LineEditor {
 public:
  virtual ~LineEditor() = default;
  // Shows `prompt`, lets the student edit a line after it and stores the
  // line, with its "\n", in `line`. False at the end of input.
  virtual bool read_line(const std::string& prompt, std::string& line) = 0;
};

// How a value prompt reads its number: as scanf's "%f" does, or also with an
// SI prefix and a unit after it, as on a schematic ("4k7", "100nF").
enum class ValueSyntax { Plain, Prefixed };

// Thrown when a read needs a new line and there is none; caught by the
// session runner, never inside a formula.
struct EndOfInput {};

// Why a read at a prompt cannot take the word typed there whole.
enum class EntryFault {
  NotANumber,      // no number, or one with other text right after it: "abc", "10m", "1.000,5"
  NotAnInteger,    // a number with decimals or an exponent at an answer prompt: "1.5"
  AmbiguousPoint,  // a point that may group thousands: "4.700", 4.7 or 4700
  WrongUnit,       // under -p, a unit that is not the prompt's: "5 mA" or "12abc" at "R2 (ohms)="
  TooLarge,        // beyond single precision, so an infinity: "1e39", 500 digits
  TooSmall,        // a number that is not 0 but would be stored as 0: "1e-50"
};

// What a read at a prompt could not take whole, as a front end is told it.
struct EntryNotTaken {
  std::string_view line;   // the typed line, without its line end
  std::string_view entry;  // from where the read began to the end of its word (more when -p reads on)
  EntryFault fault;
  std::string prefixed;  // what -p reads there, as a decimal ("0.01" for "10m"); empty when it
                         // reads nothing whole, or -p is on, or the prompt asks for an answer
  bool answer;           // the prompt asks for an integer answer, not a value
  // WrongUnit: the prompt's unit as the screens write it ("ohms"; "" for a
  // number without one), and the unit typed, which the read passes over.
  std::string_view unit = {};
  std::string_view typed_unit = {};
};

// A front end's say on an entry a read cannot take whole. The console asks
// at most once per input line. True: this front end asks the prompt again
// (the console shows the notice and the prompt, nothing of that line is
// taken, and the read waits for a new line). False: the read goes on as it
// does on a pipe, byte for byte.
class EntryObserver {
 public:
  virtual ~EntryObserver() = default;
  virtual bool ask_again(const EntryNotTaken& entry) = 0;
};

// The terminal's observer: every such entry is asked again.
class AskAgain : public EntryObserver {
 public:
  bool ask_again(const EntryNotTaken& /*entry*/) override { return true; }
};

// How a clear screen reaches the output: an ANSI home-and-erase for a
// terminal, a form feed for anything else (a file, a pipe, a dumb terminal).
enum class ClearStyle { FormFeed, Ansi };

class Console {
 public:
  // Lines come from `in`, or from `editor` when one is given.
  Console(ByteSource& in, ByteSink& out, ClearStyle clear, LineEditor* editor = nullptr);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Output. Text up to the last newline printed is shown; the rest is held.
  void print(std::string_view text);
  // printf: the format with its arguments, then printed as above. Formatted
  // in a buffer of the console's own, so that printing allocates nothing
  // once the buffer has the length of the longest line.
  void print_formatted(const char* format, const PrintArg* args, std::size_t count);
  // Blanks the screen at once, in order with what has been shown; held text
  // stays held and will appear at the top of the cleared screen.
  void clrscr();
  // Moves held text to the shown text (it becomes visible).
  void show_held();
  // Writes the shown text to the sink. Called before input may block, when
  // the shown text would outgrow its buffer, and at exit.
  void flush();
  // At the end of the program: held text is shown and everything written.
  void finish();

  // The syntax of values at value prompts; menu answers are always integers.
  void set_value_syntax(ValueSyntax syntax) { value_syntax_ = syntax; }
  ValueSyntax value_syntax() const { return value_syntax_; }

  // Who is told of an entry a read cannot take whole; nobody (nullptr, the
  // default) on pipes and files, where reads never even check.
  void set_entry_observer(EntryObserver* observer) { observer_ = observer; }
  bool observes_entries() const { return observer_ != nullptr; }
  // Called by a reader that cannot take an entry whole: tells the observer,
  // once per line. True when the prompt is asked again: the notice and the
  // prompt are shown, the line is dropped, and the read starts over.
  bool entry_not_taken(const EntryNotTaken& entry);

  // Input, for the number readers. The current line includes its "\n".
  std::string_view line_rest() const { return std::string_view(in_).substr(pos_, line_end_ - pos_); }
  // The current line without its line end.
  std::string_view current_line() const;
  void consume(std::size_t count) { pos_ += count; }
  // Consumes a number that a read has taken: its prompt is answered.
  void take(std::size_t count) {
    pos_ += count;
    if (observer_ != nullptr) {
      answered_held_ = held_.size();
      asked_prompt_.clear();
    }
  }
  void discard_line() { pos_ = line_end_; }
  // Shows held text, then makes the next input line current; throws
  // EndOfInput when there is none.
  void take_line();

 private:
  void take_edited_line();
  void note_the_prompt();
  void ask_again(const EntryNotTaken& entry);
  void show(std::string_view text);
  bool find_next_line(std::size_t start);
  void read_more(std::size_t& start);

  ByteSource& source_;
  ByteSink& sink_;
  LineEditor* editor_;
  ValueSyntax value_syntax_ = ValueSyntax::Plain;
  EntryObserver* observer_ = nullptr;
  bool told_of_line_ = false;  // the observer has been told of an entry on this line
  std::string_view clear_sequence_;
  std::string shown_;
  std::string held_;
  // The prompt a read is asking, for asking it again: the held text after
  // the first answered_held_ bytes (the prompts already answered on the
  // same line), or, once held text has gone out with a new line,
  // asked_prompt_.
  std::size_t answered_held_ = 0;
  std::string asked_prompt_;
  std::string formatted_;
  std::string in_;
  std::size_t line_start_ = 0;
  std::size_t pos_ = 0;
  std::size_t line_end_ = 0;
  std::size_t scanned_ = 0;  // bytes of in_ already searched for a newline
  bool at_end_ = false;
};
