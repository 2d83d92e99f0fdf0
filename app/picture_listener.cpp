// The listener that draws: collects, and writes each pass as JSON.
#include "app/picture_listener.h"

#include "app/pass_json.h"

namespace {
// Where the pass run again for its workings prints: nowhere, its screen is
// the dialogue's.
class Unshown : public Screen {
 public:
  void clear() override {}
  void text(std::string_view /*literal*/) override {}
  void line(const ScreenLine& /*line*/) override {}
  void verdict(const Verdict& /*verdict*/, bool /*holds*/, const ScreenLine& /*when_holds*/) override {}
};
}  // namespace

// The pass again on the values it was given, traced, for the working of
// each figure: the same figures in the same order, and it never waits for
// a line, as every value is there.
void PictureListener::work_out(const Formula& formula, const GivenValues& given) {
  Unshown unshown;
  WorkingListener workings(unshown, &workings_);
  PassListener* const listeners[] = {&workings};
  run_pass(formula, given, {unshown, listeners});
}

void PictureListener::pass_done(const Formula& formula, const GivenValues& given) {
  std::vector<InputValue> inputs;
  for_each_given(formula.inputs, given, [&inputs](std::string_view name, double value) {
    inputs.push_back({name, value});
  });
  picture_values_.clear();
  if (formula.picture != nullptr) formula.picture(given, picture_values_);
  picture_.clear();
  for (const PictureValue& value : picture_values_) {
    Figure& figure = picture_.emplace_back(Figure{value.label.name, value.label.unit, false, true, {}, value.value});
    append_fixed(figure.text, value.value, value.decimals);
  }
  workings_.clear();
  if (workings_shown_) work_out(formula, given);
  std::span<const PassSheet::Field> sheet;
  if (sheet_ != nullptr) {
    sheet_->pass_ended(formula, given);
    sheet = sheet_->fields();
  }
  json_.clear();
  // The pass loop clears the screen for each pass before the pass is shown
  // here, and the pass may clear it again.
  append_pass_json(json_, {formula.number(), inputs, figures_.figures(), picture_, workings_, sheet, clears_ + 1});
  clears_ = 0;
  pictures_.write_all(json_);
  figures_.start_pass();
}

std::string pass_json_of(const Formula& formula, const GivenValues& given, PassSheet* sheet) {
  Unshown unshown;
  TextSink json;
  PictureListener listener(json);
  listener.correct_sheet(sheet);
  PassListener* const listeners[] = {&listener};
  run_pass(formula, given, {unshown, listeners});
  return std::move(json.text);
}
