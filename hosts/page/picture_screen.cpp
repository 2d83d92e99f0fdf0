// The page's screen: prints, collects, and writes each pass as JSON.
#include "hosts/page/picture_screen.h"

#include "hosts/page/pass_json.h"

void PictureScreen::picture_value(const PictureValue& value) {
  Figure figure{value.label.name, value.label.unit, false, true, {}, value.value};
  append_fixed(figure.text, value.value, value.decimals);
  picture_.push_back(std::move(figure));
}

void PictureScreen::pass_done() {
  json_.clear();
  append_pass_json(json_, {formula_, figures_.inputs(), figures_.figures(), picture_});
  pictures_.write_all(json_);
  figures_.start_pass();
  picture_.clear();
}
