// The program: the command line, then a session of the formula menu on the
// host's input and output, or an answer table, or the header of one.
#include "app/program.h"

#include <cerrno>
#include <string>

#include "app/answer_table.h"
#include "app/command_line.h"
#include "app/menu.h"
#include "formulas/registry.h"
#include "platform/error_text.h"

void Host::report_error(std::string_view line) {
  std::string text(line);
  text += '\n';
  try {
    error_output().write_all(text);
  } catch (const OutputFailed&) {
  }
}

std::unique_ptr<ByteSource> Host::open_file(const std::string& path, std::string& error) {
  int code = ENOSYS;
  std::unique_ptr<ByteSource> file = open_ != nullptr ? open_(path.c_str(), code) : nullptr;
  if (file == nullptr) error = error_text(code);
  return file;
}

namespace {
// Usage errors end with this status, as for command-line tools in general;
// so does a table that cannot be started.
constexpr int kUsageStatus = 2;

// Where lines are edited at a terminal, an entry that a prompt cannot take
// whole is asked for again; on pipes and files the dialogue reads as typed.
int run_dialogue(const Options& options, Host& host) {
  LineEditor* const editor = host.line_editor();
  Console console(host.input(), host.output(), host.clear_style(), editor);
  AskAgain ask_again;
  if (editor != nullptr) console.set_entry_observer(&ask_again);
  if (options.prefixes) console.set_value_syntax(ValueSyntax::Prefixed);
  return run_session(console);
}

// The table's cells are read as the dialogue's value prompts read numbers.
// A table typed at the terminal is told how it ends, or it would seem to
// hang.
int answer_table_mode(const CommandLine& command, Host& host) {
  const Formula& formula = *find_formula(command.formula);
  AnswerTableOptions options;
  options.prefixes = command.options.prefixes;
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
    return kUsageStatus;
  }
  return run_answer_table(formula, *file, host, options);
}
}  // namespace

int run_program(int argc, char** argv, Host& host) {
  const CommandLine command = parse_command_line(argc, argv);
  try {
    switch (command.action) {
      case CommandLine::Action::Help:
        host.output().write_all(help_text());
        return 0;
      case CommandLine::Action::Version:
        host.output().write_all(version_text());
        return 0;
      case CommandLine::Action::UsageError:
        host.report_error(command.error);
        host.report_error(kTryHelp);
        return kUsageStatus;
      case CommandLine::Action::Header:
        write_header_template(*find_formula(command.formula), host.output(), command.separator);
        return 0;
      case CommandLine::Action::Table:
        return answer_table_mode(command, host);
      case CommandLine::Action::Run:
        break;
    }
    return run_dialogue(command.options, host);
  } catch (const OutputFailed& failure) {
    host.report_error(std::string("autocorreccion: no se puede escribir la salida: ") + error_text(failure.error));
    return 1;
  } catch (const InputFailed& failure) {
    host.report_error(std::string("autocorreccion: no se puede leer la entrada: ") + error_text(failure.error));
    return 1;
  }
}
