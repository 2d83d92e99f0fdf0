// The whole program on any machine: what it needs of its host, and the one
// entry every host (the native program, Node, the page) calls.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "core/runtime/pass.h"
#include "core/runtime/screen.h"
#include "platform/byte_stream.h"
#include "platform/console.h"

// What the program needs of the machine it runs on: standard input, output
// and error, and a way to open files; each host (the native program, Node,
// the page) gives its own, and says what its terminal is.
class Host {
 public:
  // `open` opens a file named on the command line; nullptr for a host
  // without files.
  Host(ByteSource& input, ByteSink& output, ByteSink& error_output, FileOpener open = nullptr,
       FileCreator create = nullptr)
      : input_(input), output_(output), error_output_(error_output), open_(open), create_(create) {}
  virtual ~Host() = default;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  ByteSource& input() { return input_; }
  ByteSink& output() { return output_; }
  ByteSink& error_output() { return error_output_; }
  // One line of text on standard error (the newline is added). Nothing more
  // can be done when standard error fails too, so that is not reported.
  void report_error(std::string_view line);
  // A file named on the command line, opened for reading; nullptr, with the
  // reason in `error`, when it cannot be.
  std::unique_ptr<ByteSource> open_file(const std::string& path, std::string& error);
  // A file named on the command line, begun for writing, to replace what is
  // at its path once committed; nullptr, with the reason in `error`, when it
  // cannot be.
  std::unique_ptr<ReplacingSink> create_file(const std::string& path, std::string& error);
  // Whether `path` names the same file as `other` (the same device and
  // inode), or as standard input (0) or output (1): false when either is no
  // file, or the host cannot tell.
  virtual bool same_file(const std::string& /*path*/, const std::string& /*other*/) { return false; }
  virtual bool same_file_as_stream(const std::string& /*path*/, int /*stream*/) { return false; }

  // How a clear screen is written on this output.
  virtual ClearStyle clear_style() { return ClearStyle::FormFeed; }
  // The editor of input lines when input and output are a terminal that
  // can edit them; nullptr (lines come from input()) anywhere else. Asked
  // once, only when the dialogue is about to start.
  virtual LineEditor* line_editor() { return nullptr; }
  // Whether standard input is a terminal (someone types what it gives).
  virtual bool input_is_terminal() { return false; }
  // Who is told of an entry a prompt cannot take whole where standard input
  // is no terminal (at one, the prompt is asked again); nullptr for nobody,
  // and the dialogue reads on as typed.
  virtual EntryObserver* entry_observer() { return nullptr; }
  // Who else is told of the dialogue's passes, after the options' own
  // listeners: a front end that does something with each whole pass (the
  // page draws it); nullptr for nobody.
  virtual PassListener* pass_listener() { return nullptr; }

 private:
  ByteSource& input_;
  ByteSink& output_;
  ByteSink& error_output_;
  FileOpener open_;
  FileCreator create_;
};

// What the program does besides its dialogue: the answer tables, which read
// a sheet from a file or from standard input, and write its header. A host
// with neither files nor a sheet on its input (the page) runs without them
// and links none of their code.
struct AnswerTableModes {
  int (*answer)(const CommandLine& command, Host& host);   // --tabla N [ARCHIVO]; the exit status
  void (*header)(const CommandLine& command, Host& host);  // --cabecera N
  // --ejercicios N --alumnos ARCHIVO: the class's sheet; the exit status.
  int (*exercises)(const CommandLine& command, Host& host) = nullptr;
};
// The answer tables (app/answer_table_mode.cpp).
const AnswerTableModes& answer_tables();
// None: asking for one is a usage error that says so.
inline constexpr AnswerTableModes kNoAnswerTables{nullptr, nullptr, nullptr};

// Runs the program on its command line, as parse_command_line reads main's
// arguments; returns the exit status.
int run_program(const CommandLine& command, Host& host, const AnswerTableModes& tables = answer_tables());
