// The program: a session of the formula menu on standard input and output.
#include <cstdio>
#include <cstring>

#include "platform/fd_streams.h"
#include "shell/menu.h"

int main() {
  FdSource in(0);
  FdSink out(1);
  Console console(in, out, clear_style_for(1));
  try {
    return run_session(console);
  } catch (const OutputFailed& failure) {
    std::fprintf(stderr, "autocorreccion: no se puede escribir la salida: %s\n", std::strerror(failure.error));
    return 1;
  }
}
