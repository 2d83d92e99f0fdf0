// The command line: options read with getopt_long into a small struct, the
// help and version texts, and the line that names a usage error.
#pragma once

#include <string>

#include "core/marking/marking.h"
#include "core/runtime/exercise.h"

// What the options ask of the dialogue.
struct Options {
  bool prefixes = false;  // -p, --prefijos: values with SI prefixes
  bool working = false;   // -d, --desarrollo: each figure's working after its screen
  bool correct = false;   // -c, --corregir: the student's own figures marked
  double tolerance = kDefaultTolerance;  // --tolerancia P: P / 100, relative
  bool tolerance_given = false;
};

struct CommandLine {
  // Run: the dialogue. Table: --tabla N [ARCHIVO]. Header: --cabecera N.
  // Exercises: --ejercicios N --alumnos ARCHIVO.
  enum class Action { Run, Table, Header, Exercises, Help, Version, UsageError };
  Action action = Action::Run;
  Options options;
  int formula = 0;    // for Table, Header and Exercises: a formula a table runs
  std::string file;   // for Table: the CSV to read; empty or "-" for standard input
  char separator = ';';        // for Header and Exercises: between its cells (--separador)
  bool separator_given = false;
  std::string summary_file;  // for Table with --corregir: --resumen ARCHIVO, the class's marks per figure
  // For Exercises: the list of students (--alumnos), the class's seed
  // (--semilla, any text) and the resistors' series (--serie).
  std::string class_list;
  std::string seed = "1";
  bool seed_given = false;
  ResistorSeries series = ResistorSeries::E12;
  bool series_given = false;
  std::string error;  // for UsageError: one line naming the fault
};

// Reads argv as the host passes it (argv[0] is the program's name). Uses
// getopt_long, whose state it resets first, so it may be called again.
CommandLine parse_command_line(int argc, char** argv);

// The texts for standard output, each ending in a newline.
std::string help_text();
std::string version_text();
// The line after a usage error.
inline constexpr const char* kTryHelp = "Pruebe 'autocorreccion --help'.";
