// A pass's sheet marked whole, as the terminal marks it screen by screen.
#include "core/marking/pass_sheet.h"

#include <algorithm>

#include "core/marking/sheet_text.h"
#include "core/working/working.h"

PassSheet::~PassSheet() = default;

void PassSheet::pass_ended(const Formula& formula, const GivenValues& given) {
  if (formula_ != &formula) {
    formula_ = &formula;
    figures_ = FigureCollector(Scales::Every, FigureTexts::Left);
    std::vector<bool> worked;
    declare_figures(formula, figures_, &worked);
    answer_figures_ = answer_figures(figures_, formula.inputs, worked);
    marker_ = std::make_unique<SheetMarker>(formula, figures_, answer_figures_);
  }
  values_.assign(given.values.begin(), given.values.end());
  answer_ = given.answer;
  // A sheet without answers runs the program's pass: the figures it shows.
  answers_.assign(answer_figures_.size(), std::nullopt);
  marker_->mark({values_, answer_}, answers_, tolerance_);
  shown_.clear();
  fields_.clear();
  for (std::size_t i = 0; i < answer_figures_.size(); ++i) {
    if (!figures_.figures()[answer_figures_[i].first].shown) continue;
    shown_.push_back(i);
    fields_.push_back({answer_figures_[i].name, answer_label(answer_figures_[i])});
  }
  marks_.assign(fields_.size(), {});
  summary_ = {};
}

const std::vector<PassSheet::FieldMark>& PassSheet::mark(std::span<const std::string_view> typed) {
  marks_.assign(fields_.size(), {});
  summary_ = {};
  if (marker_ == nullptr) return marks_;
  answers_.assign(answer_figures_.size(), std::nullopt);
  for (std::size_t field = 0; field < shown_.size() && field < typed.size(); ++field) {
    const AnswerReading reading = read_typed_answer(typed[field], answer_figures_[shown_[field]]);
    marks_[field].state = reading.state;
    if (reading.state == AnswerReading::State::Read) answers_[shown_[field]] = reading.value;
    if (reading.state == AnswerReading::State::Unread) marks_[field].notice = unread_notice(typed[field], reading);
  }
  marker_->mark({values_, answer_}, answers_, tolerance_);
  const std::vector<AnswerMark>& marks = marker_->marks();
  WorkingWriter writer(marker_->sheet_pass());
  for (std::size_t field = 0; field < shown_.size(); ++field) {
    const std::size_t figure = shown_[field];
    const auto found = std::find_if(marks.begin(), marks.end(), [figure](const AnswerMark& m) { return m.figure == figure; });
    if (found == marks.end() || !found->shown) continue;
    FieldMark& marked = marks_[field];
    const AnswerFigure& answer = answer_figures_[figure];
    const Figure& program = figures_.figures()[answer.first];
    marked.mark = found->mark;
    marked.reason = found->reason;
    append_program_figure(marked.program, program, answer);
    if (found->mark == Mark::bien) ++summary_.bien;
    if (found->mark == Mark::arrastrado) ++summary_.arrastrado;
    if (found->mark != Mark::mal) continue;
    if (summary_.mal++ == 0) summary_.first_error = answer.name;
    append_student_working(marked.working, writer, answer, *found, program);
  }
  return marks_;
}
