// The program: a session of the formula menu on the host's input and output.
#include "shell/program.h"

#include <cstring>
#include <string>

#include "shell/menu.h"

int run_program(int /*argc*/, char** /*argv*/, Host& host) {
  Console console(host.input(), host.output(), host.clear_style());
  try {
    return run_session(console);
  } catch (const OutputFailed& failure) {
    host.report_error(std::string("autocorreccion: no se puede escribir la salida: ") + std::strerror(failure.error));
    return 1;
  }
}
