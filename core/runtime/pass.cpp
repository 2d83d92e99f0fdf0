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

// The dialogue's values of one formula, kept from pass to pass: it asks for
// the inputs asked first before the pass, and for the others (a sub-menu's
// answer, an analysis's value) when the pass takes them.
class DialogueInputs final : public PassInputs {
 public:
  // The base keeps where the values are; nothing reads them before they are
  // made.
  DialogueInputs(Console& console, std::span<const InputField> fields, const PassDisplay& display)
      : PassInputs(values_),
        console_(console),
        fields_(fields),
        working_(display.working),
        sheet_(display.sheet),
        answer_(first_answer(fields)) {}

  void ask_first() {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (fields_[i].asked_first()) ask(i);
    }
  }
  Quantity later(std::size_t input) override {
    ask(input);
    return values_[input];
  }
  int answer(std::size_t input) override {
    end_screen();
    print_heading(input);
    console_.print(fields_[input].prompt);
    read_choice(console_, answer_);
    return answer_;
  }
  GivenValues given() const { return {std::span(values_).first(fields_.size()), answer_}; }
  // The workings of what the pass has shown, then the student's sheet of
  // it, come before its next prompt.
  void end_screen() {
    if (working_ != nullptr) working_->screen_ends();
    if (sheet_ != nullptr) sheet_->screen_ends(given());
  }

 private:
  void print_heading(std::size_t input) {
    if (fields_[input].heading != nullptr) console_.print(fields_[input].heading);
  }
  void ask(std::size_t input) {
    end_screen();
    print_heading(input);
    read_quantity(console_, fields_[input].prompt, fields_[input].unit, values_[input]);
  }

  Console& console_;
  std::span<const InputField> fields_;
  PassTracer* working_;
  ScreenEndListener* sheet_;
  Quantity values_[kMostInputs]{};
  int answer_;
};

}  // namespace

void run_formula(Console& console, const Formula& formula, const PassDisplay& display) {
  DialogueInputs inputs(console, formula.inputs, display);
  int pass = 1;
  while (pass == 1) {
    console.clrscr();
    console.print(formula.text.heading);
    inputs.ask_first();
    if (display.sheet != nullptr) display.sheet->pass_starts(formula);
    if (display.working != nullptr && formula.traced_pass != nullptr) {
      formula.traced_pass(display.working->start_pass(), inputs, display.screen);
    } else {
      formula.pass(inputs, display.screen);
    }
    inputs.end_screen();
    if (display.passes != nullptr) display.passes->pass_done(formula, inputs.given());
    ask_repeat(console, formula.text.separator, pass);
  }
}
