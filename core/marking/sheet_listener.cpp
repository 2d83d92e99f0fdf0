// The sheet's questions at the end of each screen, and its marks: one line
// a figure, the working of each wrong one with the student's numbers, the
// counts.
#include "core/marking/sheet_listener.h"

#include <algorithm>

#include "core/marking/sheet_text.h"
#include "core/working/working.h"
#include "platform/blank_text.h"

SheetListener::SheetListener(Console& console, double tolerance) : console_(console), tolerance_(tolerance) {}

SheetListener::~SheetListener() = default;

std::string SheetListener::question(double tolerance) {
  std::string asked = "\n\nSu hoja (tolerancia ";
  append_percent(asked, tolerance);
  return asked.append(" %; Intro deja una cifra sin corregir):");
}

TracingBook* SheetListener::pass_starts(const Formula& formula) {
  if (marker_ == nullptr || &marker_->formula() != &formula) marker_ = std::make_unique<SheetMarker>(formula);
  const std::size_t figures = marker_->answer_figures().size();
  answers_.assign(figures, std::nullopt);
  typed_.assign(figures, {});
  asked_.assign(figures, false);
  screen_figures_.clear();
  return nullptr;
}

void SheetListener::line_shown(const ScreenLine& line) { note_figures(line); }

void SheetListener::verdict_shown(const Verdict& /*verdict*/, bool holds, const ScreenLine& when_holds) {
  if (holds) note_figures(when_holds);
}

// The figures a student works out that the line shows, once each a screen.
void SheetListener::note_figures(const ScreenLine& line) {
  for (const Label& label : line.labels) {
    const std::string_view name = label.name;
    if (name.empty() || marker_ == nullptr) continue;
    const std::optional<std::size_t> figure = marker_->answer_figure_named(name);
    // A figure shown again on a later screen of the pass was asked already.
    if (!figure || asked_[*figure]) continue;
    asked_[*figure] = true;
    screen_figures_.push_back(*figure);
  }
}

void SheetListener::screen_ends(const GivenValues& given) {
  if (screen_figures_.empty() || marker_ == nullptr) return;
  console_.print(question(tolerance_));
  for (std::size_t figure : screen_figures_) ask(figure);
  const bool any = std::any_of(screen_figures_.begin(), screen_figures_.end(),
                               [this](std::size_t figure) { return answers_[figure].has_value(); });
  if (any) {
    marker_->mark(given, answers_, tolerance_);
    write_marks();
  }
  screen_figures_.clear();
}

// The figure's prompt and the student's line: an empty one leaves it
// unmarked, one that cannot be read is said so and left unmarked too.
void SheetListener::ask(std::size_t figure) {
  const AnswerFigure& asked = marker_->answer_figures()[figure];
  std::string prompt = "\n";
  prompt.append(answer_label(asked)).append(" =");
  console_.print(prompt);
  const std::string typed = read_line();
  const AnswerReading reading = read_typed_answer(typed, asked);
  answers_[figure] = std::nullopt;
  typed_[figure] = typed;
  if (reading.state == AnswerReading::State::Read) answers_[figure] = StudentAnswer{reading.value, reading.unit, reading.typed};
  if (reading.state != AnswerReading::State::Unread) return;
  std::string notice = "\n";
  notice.append(unread_notice(typed, reading));
  console_.print(notice);
}

// What is left of the line a read stopped in, if anything but blanks;
// otherwise the next line.
std::string SheetListener::read_line() {
  if (trimmed(console_.line_rest()).empty()) {
    console_.take_line();
  }
  std::string entry(trimmed(console_.line_rest()));
  console_.take(console_.line_rest().size());
  return entry;
}

// A line per figure of this screen the student gave: its name, the
// student's figure as typed, the program's, the mark and its reason; the
// working of each mal one with the student's figures in it; the counts.
void SheetListener::write_marks() {
  std::vector<const AnswerMark*> shown;
  for (std::size_t figure : screen_figures_) {
    const AnswerMark* found = marker_->mark_of(figure);
    if (found != nullptr && found->shown) shown.push_back(found);
  }
  out_.clear();
  out_.push_back('\n');
  for (const AnswerMark* mark : shown) {
    out_.append("\n").append(marker_->answer_figures()[mark->figure].name);
    out_.append(" = ").append(typed_[mark->figure]).append("; programa ");
    append_program_figure(out_, *marker_, mark->figure, mark->unit);
    if (!mark_word(mark->mark).empty()) out_.append("; ").append(mark_word(mark->mark));
    if (!mark->reason.empty()) out_.append("; ").append(mark->reason);
  }
  std::string workings;
  WorkingWriter writer(marker_->sheet_pass());
  note_sheet_figures(writer, *marker_);
  for (const AnswerMark* mark : shown) {
    if (mark->mark == Mark::Mal) append_student_working(workings, writer, *marker_, *mark);
  }
  const SheetSummary summary = marker_->summary(screen_figures_);
  if (!workings.empty()) out_.append("\n\nCon sus cifras:\n").append(workings);
  out_.append(workings.empty() ? "\n" : "").append("\nbien ").append(std::to_string(summary.bien));
  out_.append(", arrastrado ").append(std::to_string(summary.arrastrado));
  out_.append(", mal ").append(std::to_string(summary.mal));
  if (summary.sin_valor > 0) out_.append(", sin valor ").append(std::to_string(summary.sin_valor));
  if (!summary.first_error.empty()) out_.append("; primer error: ").append(summary.first_error);
  console_.print(out_);
}
