// The whole program on any machine: what it needs of its host, and the one
// entry every front end (the native program, the Node build) calls.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/console.h"

// Standard input, output and error as the host provides them.
class Host {
 public:
  virtual ~Host() = default;
  virtual ByteSource& input() = 0;
  virtual ByteSink& output() = 0;
  virtual ByteSink& error_output() = 0;
  // One line of text on standard error (the newline is added). Nothing more
  // can be done when standard error fails too, so that is not reported.
  void report_error(std::string_view line);
  // How a clear screen is written on this output.
  virtual ClearStyle clear_style() = 0;
  // A file named on the command line, opened for reading; nullptr, with the
  // reason in `error`, when it cannot be. A host without files has none.
  virtual std::unique_ptr<ByteSource> open_file(const std::string& path, std::string& error);
  // The editor of input lines when input and output are a terminal that
  // can edit them; nullptr (lines come from input()) anywhere else. Asked
  // once, only when the dialogue is about to start.
  virtual LineEditor* line_editor() { return nullptr; }
  // Whether standard input is a terminal (someone types what it gives).
  virtual bool input_is_terminal() { return false; }
};

// Runs the program with its command line; returns the exit status.
int run_program(int argc, char** argv, Host& host);
