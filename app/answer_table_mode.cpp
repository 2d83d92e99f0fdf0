// The answer tables as modes of the program: --tabla N [ARCHIVO] and
// --cabecera N; and the dialogue correcting the student's sheet, which the
// page, without the tables, leaves out too.
#include <memory>
#include <string>

#include "app/answer_table.h"
#include "app/class_list.h"
#include "app/command_line.h"
#include "app/exercise_sheet.h"
#include "app/menu.h"
#include "app/program.h"
#include "core/marking/sheet_screen.h"
#include "formulas/registry.h"

namespace {
// A table that cannot be started ends with the status of a usage error.
constexpr int kNotStarted = 2;

// The table's cells are read as the dialogue's value prompts read numbers.
// A table typed at the terminal is told how it ends, or it would seem to
// hang.
int answer_table_mode(const CommandLine& command, Host& host) {
  const Formula& formula = *find_formula(command.formula);
  AnswerTableOptions options;
  options.prefixes = command.options.prefixes;
  options.correct = command.options.correct;
  options.tolerance = command.options.tolerance;
  std::unique_ptr<ByteSink> summary;
  if (!command.summary_file.empty()) {
    std::string reason;
    summary = host.create_file(command.summary_file, reason);
    if (summary == nullptr) {
      host.report_error("autocorreccion: no se puede escribir " + command.summary_file + ": " + reason);
      return kNotStarted;
    }
    options.summary = summary.get();
  }
  if (command.file.empty() || command.file == "-") {
    if (host.input_is_terminal()) {
      host.report_error("autocorreccion: se lee la planilla de la terminal; Ctrl-D la termina");
    }
    return run_answer_table(formula, host.input(), host, options);
  }
  options.source = command.file;
  std::string reason;
  const std::unique_ptr<ByteSource> file = host.open_file(command.file, reason);
  if (file == nullptr) {
    host.report_error("autocorreccion: no se puede abrir " + command.file + ": " + reason);
    return kNotStarted;
  }
  return run_answer_table(formula, *file, host, options);
}

// The sheet's questions at the end of each screen, below the workings if
// any.
int sheet_dialogue(const Options& options, Host& host, Console& console, Screen& shown, WorkingScreen* working) {
  SheetScreen sheet(shown, console, options.tolerance);
  PassDisplay display = host.pass_display(sheet);
  display.working = working;
  display.sheet = &sheet;
  return run_session(console, display);
}

// The class's sheet from the teacher's list, a file or "-" for standard
// input; a list that cannot be read, or says two things, writes nothing.
int exercises_mode(const CommandLine& command, Host& host) {
  const bool from_input = command.class_list == "-";
  AnswerTableReport report(host, from_input ? "entrada" : command.class_list);
  std::unique_ptr<ByteSource> file;
  if (!from_input) {
    std::string reason;
    file = host.open_file(command.class_list, reason);
    if (file == nullptr) {
      host.report_error("autocorreccion: no se puede abrir " + command.class_list + ": " + reason);
      return kNotStarted;
    }
  }
  ClassList list;
  if (!read_class_list(from_input ? host.input() : *file, report, list)) return kNotStarted;
  const ExerciseSheetOptions options{command.seed, command.series, command.separator};
  return write_exercise_sheet(*find_formula(command.formula), list, options, host.output(), report);
}

void header_mode(const CommandLine& command, Host& host) {
  write_header_template(*find_formula(command.formula), host.output(), command.separator, command.options.correct);
}
}  // namespace

const AnswerTableModes& answer_tables() {
  static constexpr AnswerTableModes kModes{answer_table_mode, header_mode, sheet_dialogue, exercises_mode};
  return kModes;
}
