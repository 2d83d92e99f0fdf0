// The program: the command line, then a session of the formula menu on the
// host's input and output.
#include "shell/program.h"

#include <cstring>
#include <string>

#include "shell/command_line.h"
#include "shell/menu.h"

namespace {
// Usage errors end with this status, as for command-line tools in general.
constexpr int kUsageStatus = 2;

int run_dialogue(const Options& options, Host& host) {
  Console console(host.input(), host.output(), host.clear_style(), host.line_editor());
  if (options.prefixes) console.set_value_syntax(ValueSyntax::Prefixed);
  return run_session(console);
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
      case CommandLine::Action::Run:
        break;
    }
    return run_dialogue(command.options, host);
  } catch (const OutputFailed& failure) {
    host.report_error(std::string("autocorreccion: no se puede escribir la salida: ") + std::strerror(failure.error));
    return 1;
  }
}
