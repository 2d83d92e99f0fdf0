// The page's screen: prints, collects, and writes each pass as JSON.
#include "shell/picture_screen.h"

#include <algorithm>

#include "shell/formula_table.h"
#include "shell/pass_json.h"

namespace {
// The formula whose first input the pass was given first; 0 for none.
int formula_of(const std::vector<InputValue>& inputs) {
  if (inputs.empty()) return 0;
  const auto formulas = table_formulas();
  const auto found = std::find_if(formulas.begin(), formulas.end(), [&inputs](const TableFormula* formula) {
    return inputs.front().name == formula->inputs.front().name;
  });
  return found == formulas.end() ? 0 : (*found)->number;
}
}  // namespace

void PictureScreen::picture_value(const PictureValue& value) {
  Figure figure{value.label.name, value.label.unit, false, true, {}, value.value};
  append_fixed(figure.text, value.value, value.decimals);
  picture_.push_back(std::move(figure));
}

void PictureScreen::pass_done() {
  json_.clear();
  append_pass_json(json_, {formula_of(figures_.inputs()), figures_.inputs(), figures_.figures(), picture_});
  pictures_.write_all(json_);
  figures_.start_pass();
  picture_.clear();
}
