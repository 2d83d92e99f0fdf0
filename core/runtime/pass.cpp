// The pass loop: what is asked before each pass, and during it.
#include "core/runtime/pass.h"

#include <algorithm>

#include "core/runtime/dialogue.h"

namespace {

// An answer's value before the student has given one.
int first_answer(std::span<const InputField> fields) {
  const auto answer = std::find_if(fields.begin(), fields.end(), [](const InputField& field) { return field.answer; });
  return answer == fields.end() ? 0 : answer->first_answer;
}

// The screen a pass is shown on: the display's screen prints, then each
// listener is told; before a clear the listeners go first, so that what
// they hold of the screen is shown on it.
class ListenedScreen final : public Screen {
 public:
  explicit ListenedScreen(const PassDisplay& display) : display_(display) {}

  void clear() override {
    for (PassListener* listener : display_.listeners) listener->clearing();
    display_.screen.clear();
  }
  void text(std::string_view literal) override { display_.screen.text(literal); }
  void line(const ScreenLine& line) override {
    display_.screen.line(line);
    for (PassListener* listener : display_.listeners) listener->line_shown(line);
  }
  void verdict(const Verdict& verdict, bool holds, const ScreenLine& when_holds) override {
    display_.screen.verdict(verdict, holds, when_holds);
    for (PassListener* listener : display_.listeners) listener->verdict_shown(verdict, holds, when_holds);
  }

 private:
  const PassDisplay& display_;
};

// The listeners told a pass of `formula` starts; the book of the first
// that hands one, which the pass runs with, or none: a plain pass.
TracingBook* pass_book(const Formula& formula, const PassDisplay& display) {
  TracingBook* book = nullptr;
  for (PassListener* listener : display.listeners) {
    TracingBook* handed = listener->pass_starts(formula);
    if (book == nullptr) book = handed;
  }
  return formula.traced_pass != nullptr ? book : nullptr;
}

void tell_screen_ends(const PassDisplay& display, const GivenValues& given) {
  for (PassListener* listener : display.listeners) listener->screen_ends(given);
}

void tell_pass_done(const PassDisplay& display, const Formula& formula, const GivenValues& given) {
  for (PassListener* listener : display.listeners) listener->pass_done(formula, given);
}

// Where the dialogue keeps a formula's values: built before the inputs
// that read them.
struct DialogueValues {
  Quantity values[kMostInputs]{};
};

// The dialogue's values of one formula, kept from pass to pass: it asks for
// the inputs asked first before the pass, and for the others (a sub-menu's
// answer, an analysis's value) when the pass takes them. Before each prompt
// within a pass, the listeners are told the screen has ended.
class DialogueInputs final : private DialogueValues, public PassInputs {
 public:
  DialogueInputs(Console& console, std::span<const InputField> fields, const PassDisplay& display)
      : PassInputs(values), console_(console), fields_(fields), display_(display), answer_(first_answer(fields)) {}

  void ask_first() {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (fields_[i].asked_first()) ask(i);
    }
  }
  Quantity later(std::size_t input) override {
    ask(input);
    return values[input];
  }
  int answer(std::size_t input) override {
    end_screen();
    print_heading(input);
    console_.print(fields_[input].prompt);
    read_choice(console_, answer_);
    return answer_;
  }
  GivenValues given() const { return {std::span(values).first(fields_.size()), answer_}; }
  // What the pass has shown comes before its next prompt: the workings of
  // it, then the student's sheet of it, as the listeners come.
  void end_screen() { tell_screen_ends(display_, given()); }

 private:
  void print_heading(std::size_t input) {
    if (fields_[input].heading != nullptr) console_.print(fields_[input].heading);
  }
  void ask(std::size_t input) {
    end_screen();
    print_heading(input);
    read_quantity(console_, fields_[input].prompt, fields_[input].unit, values[input]);
  }

  Console& console_;
  std::span<const InputField> fields_;
  const PassDisplay& display_;
  int answer_;
};

}  // namespace

void run_formula(Console& console, const Formula& formula, const PassDisplay& display) {
  DialogueInputs inputs(console, formula.inputs, display);
  ListenedScreen screen(display);
  int pass = 1;
  while (pass == 1) {
    console.clrscr();
    console.print(formula.text.heading);
    inputs.ask_first();
    if (TracingBook* book = pass_book(formula, display)) {
      formula.traced_pass(*book, inputs, screen);
    } else {
      formula.pass(inputs, screen);
    }
    inputs.end_screen();
    tell_pass_done(display, formula, inputs.given());
    ask_repeat(console, formula.text.separator, pass);
  }
}

void run_pass(const Formula& formula, const GivenValues& given, const PassDisplay& display) {
  GivenInputs inputs(given);
  ListenedScreen screen(display);
  if (TracingBook* book = pass_book(formula, display)) {
    formula.traced_pass(*book, inputs, screen);
  } else {
    formula.pass(inputs, screen);
  }
  tell_screen_ends(display, given);
  tell_pass_done(display, formula, given);
}
