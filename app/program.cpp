// The program: the command line, then a session of the formula menu on the
// host's input and output, or one of the answer tables' modes.
#include "app/program.h"

#include <cerrno>
#include <string>

#include "app/command_line.h"
#include "app/dialogue_listeners.h"
#include "app/menu.h"
#include "core/runtime/dialogue.h"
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

std::unique_ptr<ReplacingSink> Host::create_file(const std::string& path, std::string& error) {
  int code = ENOSYS;
  std::unique_ptr<ReplacingSink> file = create_ != nullptr ? create_(path.c_str(), code) : nullptr;
  if (file == nullptr) error = error_text(code);
  return file;
}

namespace {
// Usage errors end with this status, as for command-line tools in general;
// so does a table that cannot be started.
constexpr int kUsageStatus = 2;

// At a terminal, an entry that a prompt cannot take whole is asked for
// again, whether lines are edited there or not (TERM=dumb, an unknown TERM,
// a build without an editor): someone is typing. Elsewhere the dialogue
// reads as typed, and the host's observer, if any, is told.
int run_dialogue(const Options& options, Host& host) {
  LineEditor* const editor = host.line_editor();
  Console console(host.input(), host.output(), host.clear_style(), editor);
  AskAgain ask_again;
  const bool typed = editor != nullptr || host.input_is_terminal();
  console.set_entry_observer(typed ? &ask_again : host.entry_observer());
  if (options.prefixes) console.set_value_syntax(ValueSyntax::Prefixed);
  ConsoleScreen printed(console);
  const DialogueListeners listeners(options, console, printed, host.pass_listener());
  return run_session(console, listeners.display());
}

int without_tables(const CommandLine& command, Host& host) {
  const char* option = command.action == CommandLine::Action::Table    ? "--tabla"
                       : command.action == CommandLine::Action::Header ? "--cabecera"
                                                                       : "--ejercicios";
  host.report_error(std::string("autocorreccion: la opción '") + option + "' no se admite en esta edición");
  return kUsageStatus;
}

// An output or input that fails ends the program with one line that says
// why, and status 1.
int output_failed(Host& host, const OutputFailed& failure) {
  host.report_error(std::string("autocorreccion: no se puede escribir la salida: ") + error_text(failure.error));
  return 1;
}
int input_failed(Host& host, const InputFailed& failure) {
  host.report_error(std::string("autocorreccion: no se puede leer la entrada: ") + error_text(failure.error));
  return 1;
}
}  // namespace

int run_program(const CommandLine& command, Host& host, const AnswerTableModes& tables) {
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
        if (tables.header == nullptr) return without_tables(command, host);
        tables.header(command, host);
        return 0;
      case CommandLine::Action::Table:
        if (tables.answer == nullptr) return without_tables(command, host);
        return tables.answer(command, host);
      case CommandLine::Action::Exercises:
        if (tables.exercises == nullptr) return without_tables(command, host);
        return tables.exercises(command, host);
      case CommandLine::Action::Run:
        break;
    }
    return run_dialogue(command.options, host);
  } catch (const OutputFailed& failure) {
    return output_failed(host, failure);
  } catch (const InputFailed& failure) {
    return input_failed(host, failure);
  }
}
