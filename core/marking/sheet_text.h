// What every front end of the student's sheet reads and writes alike: a
// figure's name on its prompt or field ("IB (A)"), a figure typed there read
// in its first unit, why one is not read, the program's figure as a mark
// shows it, and the working of a mal figure with the student's own figures.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/marking/sheet_answers.h"
#include "core/marking/sheet_marking.h"
#include "core/working/working.h"

// The tolerance as a percentage, with a decimal comma: "1", "0,5".
void append_percent(std::string& out, double tolerance);

// "IB (A)", "AV": the figure as its prompt and its field name it.
std::string answer_label(const AnswerFigure& figure);

// A figure typed at a prompt or into a field: a bare number is in the
// figure's first unit, and a comma is the decimal mark where the text has
// one and no point.
AnswerReading read_typed_answer(std::string_view typed, const AnswerFigure& figure);

// "'21,4 mV' no es un número (no es una unidad de IB (A))": a typed figure
// that was not read, and why, where a reason helps.
std::string unread_notice(std::string_view typed, const AnswerReading& reading);

// The program's figure in the unit the student wrote it in (its scale
// `unit`), with four significant digits at least: "0.001386 s", "21.39 uA".
void append_program_figure(std::string& out, const SheetMarker& sheet, std::size_t figure, std::size_t unit);

// Tells `writer`, a writer of the workings of the sheet's pass, what the
// screens of that pass showed: the figures a working names that they did
// not show are worked first.
void note_sheet_figures(WorkingWriter& writer, const SheetMarker& marker);

// The working of a marked figure from the sheet's pass (the student's own
// figures in it), ending with what they give as the screen would print it,
// in the first of the figure's units that shows four significant digits;
// nothing for a figure the sheet's pass did not show.
void append_student_working(std::string& out, WorkingWriter& sheet_pass, const SheetMarker& sheet,
                            const AnswerMark& mark);
