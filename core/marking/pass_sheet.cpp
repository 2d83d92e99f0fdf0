// A pass's sheet marked whole, as the terminal marks it screen by screen.
#include "core/marking/pass_sheet.h"

#include "core/marking/sheet_text.h"
#include "core/working/working.h"

PassSheet::~PassSheet() = default;

void PassSheet::pass_ended(const Formula& formula, const GivenValues& given) {
  // The formula is compared by address: passes of the same Formula object reuse the marker, and
  // any other object gets a new one.
  if (marker_ == nullptr || &marker_->formula() != &formula) marker_ = std::make_unique<SheetMarker>(formula);
  // Copied because each later mark() runs on these values again, after the caller's span may have
  // gone.
  values_.assign(given.values.begin(), given.values.end());
  answer_ = given.answer;
  // A sheet without answers runs the program's pass: the figures it shows.
  const std::vector<AnswerFigure>& figures = marker_->answer_figures();
  answers_.assign(figures.size(), std::nullopt);
  marker_->mark({values_, answer_}, answers_, tolerance_);
  shown_.clear();
  fields_.clear();
  // shown_ and fields_ grow in step, so field n always stands for answer figure shown_[n]; mark()
  // relies on this to go from one to the other.
  for (std::size_t i = 0; i < figures.size(); ++i) {
    if (!marker_->program_figure(i).shown) continue;
    shown_.push_back(i);
    fields_.push_back({figures[i].name, answer_label(figures[i])});
  }
  marks_.assign(fields_.size(), {});
  summary_ = {};
}

// The reference returned is to marks_, which the next mark() or pass_ended() overwrites.
const std::vector<PassSheet::FieldMark>& PassSheet::mark(std::span<const std::string_view> typed) {
  marks_.assign(fields_.size(), {});
  summary_ = {};
  if (marker_ == nullptr) return marks_;
  const std::vector<AnswerFigure>& figures = marker_->answer_figures();
  answers_.assign(figures.size(), std::nullopt);
  // Stops at the shorter list: two texts for seven fields leave the last five Empty, and texts
  // beyond the last field are ignored.
  for (std::size_t field = 0; field < shown_.size() && field < typed.size(); ++field) {
    const AnswerReading reading = read_typed_answer(typed[field], figures[shown_[field]]);
    marks_[field].state = reading.state;
    // An unread text leaves its answer at nullopt, so the marker takes it as a figure left out.
    if (reading.state == AnswerReading::State::Read) answers_[shown_[field]] = StudentAnswer{reading.value, reading.unit, reading.typed};
    if (reading.state == AnswerReading::State::Unread) marks_[field].notice = unread_notice(typed[field], reading);
  }
  marker_->mark({values_, answer_}, answers_, tolerance_);
  // Built only after marker_->mark(), since the workings are written from the sheet pass of these
  // answers.
  WorkingWriter writer(marker_->sheet_pass());
  note_sheet_figures(writer, *marker_);
  for (std::size_t field = 0; field < shown_.size(); ++field) {
    const AnswerMark* found = marker_->mark_of(shown_[field]);
    if (found == nullptr || !found->shown) continue;
    FieldMark& marked = marks_[field];
    marked.mark = found->mark;
    marked.reason = found->reason;
    append_program_figure(marked.program, *marker_, found->figure, found->unit);
    if (found->mark == Mark::Mal) append_student_working(marked.working, writer, *marker_, *found);
  }
  summary_ = marker_->summary(shown_);
  return marks_;
}
