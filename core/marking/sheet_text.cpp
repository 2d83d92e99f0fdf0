// The sheet's texts shared by the terminal's questions and the page's fields.
#include "core/marking/sheet_text.h"

#include <algorithm>
#include <cmath>

#include "core/working/figure_text.h"
#include "platform/number_text.h"

namespace {

// A typed figure's decimal mark: a comma where it has one and no point.
DecimalMark typed_mark(std::string_view text) {
  // "3,5" gives Comma; "12", "3.5" and "1,234.5" give Point, since one point is enough to rule the
  // comma out.
  return text.find(',') != std::string_view::npos && text.find('.') == std::string_view::npos ? DecimalMark::Comma
                                                                                               : DecimalMark::Point;
}


// A `unit` past the figure's scales falls back to the first one. With no scales, or an empty unit,
// nothing is added, not even the space.
void append_unit(std::string& out, const AnswerFigure& figure, std::size_t unit = 0) {
  if (unit >= figure.scales.size()) unit = 0;
  if (!figure.scales.empty() && !figure.scales[unit].unit.empty()) out.append(" ").append(figure.scales[unit].unit);
}

// A value with four significant digits at least, and the decimals that
// takes: 21.39, 0.002139, 3560697.
void append_four_digits(std::string& out, double value) {
  // Zero and non-finite values have no first significant digit to count from.
  if (value == 0 || !std::isfinite(value)) {
    append_fixed(out, value, 0);
    return;
  }
  // The place of its first significant digit, from its shortest decimal.
  const int decimals = 4 - shortest_digits(std::fabs(value)).point;
  // Below 0.000001 the fixed form would need ten decimals or more: 2.5e-7 has its point at -6, so
  // 4 + 6 = 10, and it takes its shortest form instead.
  if (decimals > 9) {
    append_shortest(out, value);
    return;
  }
  // From five integer digits up `decimals` is negative; held at 0, it keeps the whole integer
  // part.
  append_fixed(out, value, std::max(decimals, 0));
}

}  // namespace

// Writes the number with a decimal comma and no % sign: 0.025 gives "2,5".
void append_percent(std::string& out, double tolerance) {
  std::string percent;
  append_shortest(percent, tolerance * 100);
  std::replace(percent.begin(), percent.end(), '.', ',');
  out += percent;
}

std::string answer_label(const AnswerFigure& figure) {
  std::string label(figure.name);
  if (!figure.label_unit.empty()) label.append(" (").append(figure.label_unit).append(")");
  return label;
}

AnswerReading read_typed_answer(std::string_view typed, const AnswerFigure& figure) {
  return read_answer(typed, figure, 0, typed_mark(typed));
}

std::string unread_notice(std::string_view typed, const AnswerReading& reading) {
  std::string notice = "'";
  notice.append(typed).append("' no es un número");
  if (!reading.reason.empty()) notice.append(" (").append(reading.reason).append(")");
  return notice;
}

// The value comes already in scale `unit`, so no factor is applied here.
void append_program_figure(std::string& out, const SheetMarker& sheet, std::size_t figure, std::size_t unit) {
  append_four_digits(out, sheet.program_value(figure, unit));
  append_unit(out, sheet.answer_figures()[figure], unit);
}

// The nodes noted belong to the marker's sheet pass, so `writer` must be working over that same
// recorder.
void note_sheet_figures(WorkingWriter& writer, const SheetMarker& marker) {
  for (const Figure& figure : marker.sheet_figures().figures()) {
    if (figure.shown && figure.node != kNoNode) writer.note_shown(figure.node);
  }
}

void append_student_working(std::string& out, WorkingWriter& sheet_pass, const SheetMarker& sheet,
                            const AnswerMark& mark) {
  // Without a node in the sheet's pass there is no working to write, and `out` stays as it was.
  if (mark.sheet_node == kNoNode) return;
  const AnswerFigure& figure = sheet.answer_figures()[mark.figure];
  const Figure& program = sheet.program_figure(mark.figure);
  // v' in each of the figure's scales, with the program figure's decimals; the product is taken in
  // Extended and narrowed to double once.
  std::vector<ScaledFigure> scales(figure.scales.size());
  std::transform(figure.scales.begin(), figure.scales.end(), scales.begin(), [&](const UnitScale& scale) {
    return ScaledFigure{static_cast<double>(Extended(mark.carried_shown) * Extended(scale.factor)), program.decimals,
                        scale.unit};
  });
  // A figure without scales still needs one entry: v' itself, with no unit.
  if (scales.empty()) scales.push_back({mark.carried_shown, program.decimals, {}});
  std::string last;
  append_figure_text(last, scales);
  sheet_pass.append_working(out, figure.name, mark.sheet_node, last);
}
