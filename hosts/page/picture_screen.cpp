// The page's screen: prints, collects, and writes each pass as JSON.
#include "hosts/page/picture_screen.h"

#include "hosts/page/pass_json.h"

// Builds the pass's JSON from the given inputs, the figures collected while its lines were
// printed, and values the formula computes for its picture.
void PictureScreen::write_pass(const Formula& formula, const GivenValues& given) {
  std::vector<InputValue> inputs;
  for_each_given(formula.inputs, given, [&inputs](std::string_view name, double value) {
    inputs.push_back({name, value});
  });
  picture_values_.clear();
  // Without a picture function the list stays empty, and the JSON is still written.
  if (formula.picture != nullptr) formula.picture(given, picture_values_);
  picture_.clear();
  for (const PictureValue& value : picture_values_) {
    Figure& figure = picture_.emplace_back(Figure{value.label.name, value.label.unit, false, true, {}, value.value});
    append_fixed(figure.text, value.value, value.decimals);
  }
  json_.clear();
  append_pass_json(json_, {formula.number(), inputs, figures_.figures(), picture_});
  pictures_.write_all(json_);
  // Comes last, since the JSON above reads the figures of the pass now ending.
  figures_.start_pass();
}
