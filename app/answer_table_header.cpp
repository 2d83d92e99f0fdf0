// Header names compared as a teacher would read them: case, accents and the
// blanks around them do not count, and a unit in parentheses may follow an
// input's name if it is that input's unit.
#include "app/answer_table_header.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "platform/blank_text.h"
#include "platform/unit_spellings.h"

namespace {

// The letters À to ÿ (the second byte of their UTF-8 form after 0xC3)
// without accent, in lower case; '*' for those kept as they are (Æ, ×, ß).
constexpr std::string_view kUnaccented =
    "aaaaaa*ceeeeiiii*nooooo*ouuuuy**"
    "aaaaaa*ceeeeiiii*nooooo*ouuuuy*y";
// Two rows of 32 entries, one per second byte from 0x80 to 0xBF, the capitals first and then the
// small letters. folded_name indexes it with the byte less 0x80, so a shorter table would be read
// past its end.
static_assert(kUnaccented.size() == 64);

// "name (unit)" as its two parts, folded; false when there is no unit.
bool split_unit(std::string_view folded, std::string_view& name, std::string_view& unit) {
  if (!folded.ends_with(')')) return false;
  // The last parenthesis opens the unit, so a name may hold parentheses of its own: "v (x) (ohms)"
  // is the name "v (x)" with the unit "ohms".
  const std::size_t open = folded.rfind('(');
  if (open == std::string_view::npos) return false;
  name = trimmed(folded.substr(0, open));
  // Both parts are views into the folded text, which must outlive them unchanged. In "v (volts)",
  // 9 bytes with the parenthesis at 2, the unit is the 5 bytes from 3. "v ()" still succeeds, with
  // an empty unit.
  unit = trimmed(folded.substr(open + 1, folded.size() - open - 2));
  return !name.empty();
}

std::size_t input_named(const Formula& formula, std::string_view folded) {
  for (std::size_t i = 0; i < formula.inputs.size(); ++i) {
    // The input's name is folded here, but `folded` must come already folded. Of two inputs whose
    // names fold alike, the first is found.
    if (folded_name(formula.inputs[i].name) == folded) return i;
  }
  return AnswerTableColumns::kNone;
}

// What each header cell is to the inputs.
struct CellMatch {
  std::size_t exact = AnswerTableColumns::kNone;      // named as the input
  std::size_t with_unit = AnswerTableColumns::kNone;  // named as the input, with its unit
  std::size_t foreign = AnswerTableColumns::kNone;    // named as the input, with another unit
  bool figure = false;                          // named as a figure column
};

CellMatch match_cell(const Formula& formula, const std::string& folded, const std::set<std::string>& figures) {
  CellMatch match;
  match.exact = input_named(formula, folded);
  // Set apart from the input matches: a cell can be named both as an input and as a figure column,
  // and match_answer_table_header settles which it is.
  match.figure = figures.count(folded) > 0;
  std::string_view name;
  std::string_view unit;
  // The unit is split off only when the whole cell names no input, so an input whose own name ends
  // in parentheses is still found. At most one of exact, with_unit and foreign is therefore set.
  if (match.exact == AnswerTableColumns::kNone && split_unit(folded, name, unit)) {
    const std::size_t input = input_named(formula, name);
    if (input != AnswerTableColumns::kNone) {
      (is_spelling_of(unit, formula.inputs[input].unit) ? match.with_unit : match.foreign) = input;
    }
  }
  return match;
}

// Messages show the cell as the teacher wrote it, without the blanks around it but not folded.
std::string quoted(std::string_view cell) {
  std::string text(1, '\'');
  text += trimmed(cell);
  text += '\'';
  return text;
}

}  // namespace

std::string folded_name(std::string_view cell) {
  const std::string_view text = trimmed(cell);
  std::string folded;
  folded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Past the end the next byte counts as 0, which is outside the range tested below, so a 0xC3
    // that ends the text is copied as it is.
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    // A '*' falls through to the plain copy: 0xC3 goes in now and its second byte on the next
    // turn, so "Æ" keeps both bytes and stays different from "æ".
    if (c == 0xC3 && next >= 0x80 && next <= 0xBF && kUnaccented[next - 0x80] != '*') {
      folded.push_back(kUnaccented[next - 0x80]);
      // Two bytes became one letter, so the second is skipped: "É" folds to "e".
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      folded.push_back(static_cast<char>(c - 'A' + 'a'));
    } else {
      folded.push_back(static_cast<char>(c));
    }
  }
  return folded;
}

AnswerTableColumns match_answer_table_header(const Formula& formula, const CsvRecord& header, const FigureCollector& figures,
                          std::vector<std::string>& problems, bool figures_are_answers) {
  std::set<std::string> figure_names;
  // Folded like the header's cells, and kept in a set because std::includes below needs both
  // ranges sorted.
  for (const Figure& figure : figures.figures()) figure_names.insert(folded_name(FigureCollector::column_name(figure)));

  AnswerTableColumns columns;
  columns.input.assign(formula.inputs.size(), AnswerTableColumns::kNone);
  // The empty cells at the header's end name no column.
  columns.width = header.size;
  while (columns.width > 0 && trimmed(header[columns.width - 1]).empty()) --columns.width;

  // One match per cell, in the header's order: a place in `matches` is also the cell's place in
  // the header, which the loops below rely on.
  std::vector<CellMatch> matches;
  std::set<std::string> present;
  for (std::size_t cell = 0; cell < columns.width; ++cell) {
    const std::string folded = folded_name(header[cell]);
    matches.push_back(match_cell(formula, folded, figure_names));
    present.insert(folded);
  }
  // One figure column missing is enough for the header not to be an answer table, and those
  // present are then carried like any other. The empty set is tested apart because std::includes
  // holds for it.
  const bool answer_table = !figures_are_answers && !figure_names.empty() &&
                            std::includes(present.begin(), present.end(), figure_names.begin(), figure_names.end());
  // An input's own name first, then its name with its unit.
  std::vector<bool> is_input(columns.width, false);
  // The passes go over the whole header in turn, so the order of the cells does not matter: with
  // "V (volts)" before "V", the input is taken from "V" and "V (volts)" is reported as repeated.
  for (const bool with_unit : {false, true}) {
    for (std::size_t cell = 0; cell < columns.width; ++cell) {
      const std::size_t input = with_unit ? matches[cell].with_unit : matches[cell].exact;
      if (input == AnswerTableColumns::kNone) continue;
      if (columns.input[input] == AnswerTableColumns::kNone) {
        columns.input[input] = cell;
        is_input[cell] = true;
      } else if (!((answer_table || figures_are_answers) && matches[cell].figure)) {
        // Reached for each further cell of an input already placed. A cell that is also a figure
        // column is let off in an answer table or a sheet of students' figures, where an input and
        // a figure may share a name.
        problems.push_back(std::string("la columna ") + formula.inputs[input].name + " está repetida");
      }
    }
  }
  // An answer table's figure columns are written anew.
  for (std::size_t cell = 0; cell < columns.width; ++cell) {
    // A cell taken as an input stays even if it is also named as a figure. Without that test an
    // answer table would lose the input's values.
    if (is_input[cell] || !(answer_table && matches[cell].figure)) columns.kept.push_back(cell);
  }
  for (std::size_t input = 0; input < formula.inputs.size(); ++input) {
    if (columns.input[input] != AnswerTableColumns::kNone) continue;
    std::string problem = std::string("falta la columna ") + formula.inputs[input].name;
    // A cell with another unit is not taken as the input, since its values would be read in the
    // wrong unit. The first such cell is named in the problem: "falta la columna C (hay 'C
    // (ohms)', pero los valores van en F)".
    const auto foreign = std::find_if(matches.begin(), matches.end(),
                                      [input](const CellMatch& match) { return match.foreign == input; });
    if (foreign != matches.end()) {
      const std::string_view unit = formula.inputs[input].unit;
      problem += " (hay " + quoted(header[static_cast<std::size_t>(std::distance(matches.begin(), foreign))]) +
                 (unit.empty() ? std::string(", pero ") + formula.inputs[input].name + " no lleva unidad)"
                               : ", pero los valores van en " + std::string(unit) + ")");
    }
    problems.push_back(std::move(problem));
  }
  // Returned even with problems, when `input` may still hold kNone. The caller must look at
  // `problems` before using it as a cell.
  return columns;
}

bool is_corrected_header(const CsvRecord& header) {
  for (std::size_t cell = 0; cell < header.size; ++cell) {
    const std::string folded = folded_name(header[cell]);
    // The blank before "hoja" is part of the test: "IB hoja" marks a corrected table, a column
    // named just "hoja" does not.
    if (folded.ends_with(" hoja") || folded == "primer error") return true;
  }
  return false;
}

namespace {

std::string_view book_name(const AnswerFigure& figure, std::span<const std::string_view> book_names) {
  // `first` is the figure's place in the collector. A list of book names that is too short gives
  // an empty name, which callers take as no book name.
  return figure.first < book_names.size() ? book_names[figure.first] : std::string_view();
}

// By the screen's name first, then by the book's.
std::size_t figure_named(std::span<const AnswerFigure> figures, std::span<const std::string_view> book_names,
                         std::string_view folded) {
  // Two loops, not one, so that a figure's book name never takes a column that is the screen name
  // of a later figure.
  for (std::size_t i = 0; i < figures.size(); ++i) {
    if (folded_name(figures[i].name) == folded) return i;
  }
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const std::string_view book = book_name(figures[i], book_names);
    if (!book.empty() && folded_name(book) == folded) return i;
  }
  return AnswerTableColumns::kNone;
}

// "A, mA, uA, nA, kA": the units a figure's column may have; empty for
// none.
std::string units_of(const AnswerFigure& figure) {
  std::string units;
  for (const UnitScale& shown : figure.scales) {
    // A scale without a unit adds nothing to the list; if none has one, the empty result makes the
    // warning say the figure goes without a unit.
    if (shown.unit.empty()) continue;
    units += (units.empty() ? "" : ", ") + std::string(shown.unit);
  }
  return units;
}

}  // namespace

std::vector<StudentColumn> match_student_columns(const CsvRecord& header, const AnswerTableColumns& columns,
                                                 std::span<const AnswerFigure> figures,
                                                 std::span<const std::string_view> book_names,
                                                 std::vector<std::string>& warnings) {
  std::vector<StudentColumn> found;
  for (std::size_t cell : columns.kept) {
    // `kept` holds the inputs' cells too, and an input may be named as a figure.
    if (std::find(columns.input.begin(), columns.input.end(), cell) != columns.input.end()) continue;
    std::string folded = folded_name(header[cell]);
    // Drops the 5 bytes of " hoja" before the unit is looked for, or "IB (uA) hoja" would not end
    // in a parenthesis. It must come before split_unit, whose views point into `folded`.
    if (folded.ends_with(" hoja")) folded = std::string(trimmed(folded.substr(0, folded.size() - 5)));
    std::size_t figure = figure_named(figures, book_names, folded);
    // A column named without a unit keeps scale 0, the figure's first.
    std::size_t scale = 0;
    std::string_view name;
    std::string_view unit;
    if (figure == AnswerTableColumns::kNone && split_unit(folded, name, unit)) {
      figure = figure_named(figures, book_names, name);
      // No figure at all, so no warning here; passed_over_columns looks at such cells.
      if (figure == AnswerTableColumns::kNone) continue;
      const int named = scale_named(figures[figure], unit);
      // A negative result means the figure is not shown in that unit. The column is warned about
      // and left out, rather than corrected in a wrong scale.
      if (named < 0) {
        const std::string units = units_of(figures[figure]);
        const std::string_view figure_name = figures[figure].name;
        warnings.push_back("la columna " + quoted(header[cell]) + " no se corrige: " + std::string(figure_name) +
                           (units.empty() ? " va sin unidad (la columna es '" + std::string(figure_name) + "')"
                                          : " va en " + units));
        continue;
      }
      scale = static_cast<std::size_t>(named);
    }
    if (figure == AnswerTableColumns::kNone) continue;
    found.push_back({cell, figure, scale});
  }
  // A figure's columns together, in the header's order.
  std::stable_sort(found.begin(), found.end(),
                   [](const StudentColumn& a, const StudentColumn& b) { return a.figure < b.figure; });
  return found;
}

std::vector<std::string> template_columns(const Formula& formula, bool figures) {
  std::vector<std::string> columns;
  for (const InputField& field : formula.inputs) {
    std::string name = field.name;
    // An input's unit is a C string, empty when it has none, and then the name stands alone.
    if (field.unit[0] != '\0') name += std::string(" (") + field.unit + ")";
    columns.push_back(std::move(name));
  }
  if (figures) {
    FigureCollector collector(Scales::Every, FigureTexts::Left);
    std::vector<bool> worked;
    declare_figures(formula, collector, &worked);
    // The collector is filled by declare_figures first; `first` in each answer is a place in it,
    // used below to get the column's name.
    const std::vector<AnswerFigure> answered = answer_figures(collector, formula.inputs, worked);
    std::transform(answered.begin(), answered.end(), std::back_inserter(columns), [&collector](const AnswerFigure& figure) {
      return FigureCollector::column_name(collector.figures()[figure.first]);
    });
  }
  return columns;
}

namespace {

// The edits (a letter put in, left out, changed, or two swapped) between
// two names.
std::size_t edits_between(std::string_view a, std::string_view b) {
  // Only three rows of the table are kept: `previous` is for one letter of `a` less than `row`,
  // and `before` for two less, which a swap needs.
  std::vector<std::size_t> before(b.size() + 1);
  std::vector<std::size_t> previous(b.size() + 1);
  std::vector<std::size_t> row(b.size() + 1);
  // From an empty `a`, each letter of `b` has to be put in.
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      row[j] = std::min({previous[j] + 1, row[j - 1] + 1, change});
      // The last two letters are crossed, so they cost one edit on top of what came before both:
      // "ib" and "bi" are 1 apart, not 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) row[j] = std::min(row[j], before[j - 2] + 1);
    }
    // The two swaps turn the rows round: `previous` ends as the row just worked out, and `row`
    // gets the oldest, to be overwritten.
    before.swap(previous);
    previous.swap(row);
  }
  return previous[b.size()];
}

// Close: an edit for every four letters of the longer name, at least one.
bool is_close(std::string_view a, std::string_view b) {
  const std::size_t longer = std::max(a.size(), b.size());
  // Multiplied instead of divided, so nothing is rounded: 4 to 7 bytes allow one edit, 8 allow
  // two. Shorter names are never close, as one letter makes "ib" another name.
  return longer >= 4 && edits_between(a, b) * 4 <= longer;
}

bool names_a_figure(const FigureCollector& figures, std::string_view folded, std::string_view name_part) {
  return std::any_of(figures.figures().begin(), figures.figures().end(), [&](const Figure& figure) {
    const std::string name = folded_name(figure.name);
    // `name_part` is the name without its unit, whatever the unit, so a figure's name with a unit
    // it is not shown in still counts as named.
    return name == folded || name == name_part || folded_name(FigureCollector::column_name(figure)) == folded;
  });
}

}  // namespace

std::vector<PassedOverColumn> passed_over_columns(const CsvRecord& header, const AnswerTableColumns& columns,
                                                  std::span<const StudentColumn> students, const FigureCollector& figures,
                                                  std::span<const AnswerFigure> answers,
                                                  std::span<const std::string_view> book_names,
                                                  std::span<const std::string> marks) {
  std::vector<PassedOverColumn> passed;
  for (std::size_t cell : columns.kept) {
    const bool used = std::find(columns.input.begin(), columns.input.end(), cell) != columns.input.end() ||
                      std::any_of(students.begin(), students.end(),
                                  [cell](const StudentColumn& column) { return column.cell == cell; });
    std::string folded = folded_name(header[cell]);
    const bool the_students = folded == "alumno" || folded == "intento";  // the name, and the draw of its exercise
    // The marks are compared before " hoja" is taken off, so a mark whose name ends in it must be
    // listed with it.
    if (used || the_students || std::find(marks.begin(), marks.end(), folded) != marks.end()) continue;
    if (folded.ends_with(" hoja")) folded = std::string(trimmed(folded.substr(0, folded.size() - 5)));
    // Starts as the whole name because split_unit leaves it alone when the cell does not end in a
    // parenthesised unit; its result is not needed here.
    std::string_view name = folded;
    std::string_view unit;
    split_unit(folded, name, unit);
    if (names_a_figure(figures, folded, name)) continue;
    PassedOverColumn column{cell, {}};
    for (const AnswerFigure& figure : answers) {
      const std::string_view book = book_name(figure, book_names);
      if (is_close(name, folded_name(figure.name)) || (!book.empty() && is_close(name, folded_name(book)))) {
        // The first close answer in order is taken, not the closest. `nearest` is a view of its
        // name, which must outlive the result.
        column.nearest = figure.name;
        break;
      }
    }
    passed.push_back(column);
  }
  return passed;
}
