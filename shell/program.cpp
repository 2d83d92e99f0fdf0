// The program: a session of the formula menu on the host's input and output,
// or, asked on its command line, an answer table or the header of one.
#include "shell/program.h"

#include <getopt.h>

#include <cstring>
#include <string>

#include "platform/number_reading.h"
#include "shell/formula_table.h"
#include "shell/menu.h"
#include "shell/table.h"

std::unique_ptr<ByteSource> Host::open_file(const std::string& /*path*/, std::string& error) {
  error = std::strerror(ENOSYS);
  return nullptr;
}

namespace {

const std::string kProgram = "autocorreccion: ";

// What the command line asks for. The dialogue takes no arguments, and runs
// on any command line that asks for no table (as it always has); a table's
// command line must be exact.
struct Request {
  enum class Mode { Dialogue, Table, Header };
  Mode mode = Mode::Dialogue;
  const char* formula = nullptr;
  const char* file = nullptr;  // nullptr or "-": standard input
  std::string error;           // what is wrong with a table's command line
};

// --tabla N [ARCHIVO] and --cabecera N, by getopt_long; its own messages are
// off, so that every message is the program's.
Request parse_command_line(int argc, char** argv) {
  static const option kOptions[] = {
      {"tabla", required_argument, nullptr, 't'},
      {"cabecera", required_argument, nullptr, 'c'},
      {nullptr, 0, nullptr, 0},
  };
  Request request;
  std::string unknown;
  opterr = 0;
  optind = 0;  // starts afresh, also when the program runs again in one process
  for (int option = 0; (option = getopt_long(argc, argv, ":", kOptions, nullptr)) != -1;) {
    if (option == 't' || option == 'c') {
      if (request.mode != Request::Mode::Dialogue) request.error = "--tabla y --cabecera se usan una sola vez";
      request.mode = option == 't' ? Request::Mode::Table : Request::Mode::Header;
      request.formula = optarg;
    } else if (option == ':') {
      request.error = std::string(argv[optind - 1]) + " necesita el numero de formula";
    } else if (unknown.empty()) {
      // A short option may stand inside a cluster of them, a long one not.
      unknown = optopt != 0 ? std::string{'-', static_cast<char>(optopt)} : std::string(argv[optind - 1]);
    }
  }
  if (!request.error.empty() || request.mode == Request::Mode::Dialogue) return request;
  if (!unknown.empty()) {
    request.error = "opcion desconocida: " + unknown;
  } else if (request.mode == Request::Mode::Table && argc - optind > 1) {
    request.error = "--tabla lee un solo archivo";
  } else if (request.mode == Request::Mode::Header && argc - optind > 0) {
    request.error = "--cabecera no lee archivos";
  } else if (optind < argc) {
    request.file = argv[optind];
  }
  return request;
}

const TableFormula* table_formula(const char* text) {
  const ScannedInt number = scan_int(text);
  if (number.length == 0 || number.length != std::strlen(text)) return nullptr;
  return find_table_formula(number.value);
}

std::string formula_list() {
  std::string list;
  for (const TableFormula* formula : table_formulas()) {
    if (!list.empty()) list += ", ";
    list += std::to_string(formula->number);
  }
  return list;
}

int run_table_request(const Request& request, Host& host) {
  const TableFormula* formula = table_formula(request.formula);
  if (formula == nullptr) {
    host.report_error(kProgram + "no hay formula " + request.formula + " (las formulas son " + formula_list() + ")");
    return 2;
  }
  if (request.mode == Request::Mode::Header) {
    write_header_template(*formula, host.output());
    return 0;
  }
  if (request.file == nullptr || std::strcmp(request.file, "-") == 0) return run_table(*formula, host.input(), host);
  std::string reason;
  const std::unique_ptr<ByteSource> file = host.open_file(request.file, reason);
  if (file == nullptr) {
    host.report_error(kProgram + "no se puede abrir " + request.file + ": " + reason);
    return 2;
  }
  return run_table(*formula, *file, host);
}

}  // namespace

int run_program(int argc, char** argv, Host& host) {
  const Request request = parse_command_line(argc, argv);
  if (!request.error.empty()) {
    host.report_error(kProgram + request.error);
    return 2;
  }
  try {
    if (request.mode != Request::Mode::Dialogue) return run_table_request(request, host);
    Console console(host.input(), host.output(), host.clear_style());
    return run_session(console);
  } catch (const OutputFailed& failure) {
    host.report_error(kProgram + "no se puede escribir la salida: " + std::strerror(failure.error));
    return 1;
  }
}
