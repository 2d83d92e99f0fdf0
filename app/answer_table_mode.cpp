// The answer tables as modes of the program: --tabla N [ARCHIVO],
// --cabecera N, and the class's exercises, which the page, without files,
// leaves out.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/answer_table.h"
#include "app/class_list.h"
#include "app/command_line.h"
#include "app/exercise_sheet.h"
#include "app/program.h"
#include "formulas/registry.h"
#include "platform/error_text.h"

namespace {
// A table that cannot be started ends with the status of a usage error.
constexpr int kNotStarted = 2;
constexpr int kProblems = 1;

// The summary's file: a failure to write it is the summary's, told once the
// table is answered, and leaves what was at its path as it was.
class SummarySink : public ByteSink {
 public:
  explicit SummarySink(ReplacingSink& file) : file_(file) {}
  void write_all(std::string_view bytes) override {
    if (error_ != 0) return;
    try {
      file_.write_all(bytes);
    } catch (const OutputFailed& failure) {
      error_ = failure.error;
    }
  }
  // Commits the file written in full; errno's value of what failed, or 0.
  int commit() {
    if (error_ == 0) file_.commit(error_);
    return error_;
  }

 private:
  ReplacingSink& file_;
  int error_ = 0;
};

// --resumen never writes over the sheet it reads, nor over the answer on
// standard output (which the summary's rename would take away from it).
bool summary_path_is_free(const CommandLine& command, Host& host, bool from_file) {
  const std::string& path = command.summary_file;
  const bool read = from_file ? host.same_file(path, command.file) : host.same_file_as_stream(path, 0);
  const char* why = read ? "es la planilla que se lee" : host.same_file_as_stream(path, 1) ? "es la salida estándar" : nullptr;
  if (why == nullptr) return true;
  host.report_error("autocorreccion: la opción '--resumen' no puede escribir en " + path + ": " + why);
  return false;
}

// The table's cells are read as the dialogue's value prompts read numbers.
// Its input is opened first, so that nothing is begun for a table that
// cannot be read; the summary is written beside its path and takes its
// place once complete. A table typed at the terminal is told how it ends,
// or it would seem to hang.
int answer_table_mode(const CommandLine& command, Host& host) {
  const Formula& formula = *find_formula(command.formula);
  AnswerTableOptions options;
  options.prefixes = command.options.prefixes;
  options.correct = command.options.correct;
  options.tolerance = command.options.tolerance;
  const bool from_file = !command.file.empty() && command.file != "-";
  std::unique_ptr<ByteSource> file;
  std::string reason;
  if (from_file) {
    options.source = command.file;
    file = host.open_file(command.file, reason);
    if (file == nullptr) {
      host.report_error("autocorreccion: no se puede abrir " + command.file + ": " + reason);
      return kNotStarted;
    }
  }
  std::unique_ptr<ReplacingSink> summary_file;
  std::optional<SummarySink> summary;
  if (!command.summary_file.empty()) {
    if (!summary_path_is_free(command, host, from_file)) return kNotStarted;
    summary_file = host.create_file(command.summary_file, reason);
    if (summary_file == nullptr) {
      host.report_error("autocorreccion: no se puede escribir " + command.summary_file + ": " + reason);
      return kNotStarted;
    }
    options.summary = &summary.emplace(*summary_file);
  }
  if (!from_file && host.input_is_terminal()) {
    host.report_error("autocorreccion: se lee la planilla de la terminal; Ctrl-D la termina");
  }
  const int status = run_answer_table(formula, from_file ? *file : host.input(), host, options);
  if (!summary || status == kNotStarted) return status;
  const int error = summary->commit();
  if (error == 0) return status;
  host.report_error("autocorreccion: no se puede escribir " + command.summary_file + ": " + error_text(error));
  return kProblems;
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
  static constexpr AnswerTableModes kModes{answer_table_mode, header_mode, exercises_mode};
  return kModes;
}
