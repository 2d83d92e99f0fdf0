// The command line, read with getopt_long from one table of options: each
// row gives an option's names, its argument, its line of help and what it
// sets. getopt_long's own messages are English, so it is kept quiet and
// the errors are told here.
#include "app/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "core/marking/marking.h"
#include "formulas/registry.h"
#include "platform/number_reading.h"

namespace {

using Action = CommandLine::Action;

struct OptionRow {
  const char* name;           // the long name, without "--"
  int key;                    // the short letter, or above 255 for a long-only option
  int argument;               // no_argument or required_argument
  const char* argument_name;  // how the help text shows the argument ("N"), or nullptr
  const char* help;           // its one line in the help text
  // Records the option. An option with an argument turns the command line
  // into a usage error when the argument is not one it takes.
  void (*apply)(CommandLine& command, const char* argument);
};

void usage_error(CommandLine& command, std::string line);
void ask_table(CommandLine& command, CommandLine::Action action, const char* option, const char* formula);
void ask_separator(CommandLine& command, const char* separator);
void ask_tolerance(CommandLine& command, const char* percent);
void ask_series(CommandLine& command, const char* series);

// Long-only options have keys above every letter.
constexpr int kTableKey = 256;
constexpr int kHeaderKey = 257;
constexpr int kSeparatorKey = 258;
constexpr int kToleranceKey = 259;
constexpr int kSummaryKey = 260;
constexpr int kExercisesKey = 261;
constexpr int kClassListKey = 262;
constexpr int kSeedKey = 263;
constexpr int kSeriesKey = 264;

// Every option, in the order of the help text.
constexpr OptionRow kOptions[] = {
    {"prefijos", 'p', no_argument, nullptr, "lee valores con prefijo del SI: 4k7, 100nF, 2M2",
     [](CommandLine& command, const char*) { command.options.prefixes = true; }},
    {"desarrollo", 'd', no_argument, nullptr, "muestra el desarrollo de cada cifra: fórmula y valores",
     [](CommandLine& command, const char*) { command.options.working = true; }},
    {"tabla", kTableKey, required_argument, "N", "resuelve con la fórmula N cada fila de una planilla CSV",
     [](CommandLine& command, const char* formula) {
       ask_table(command, CommandLine::Action::Table, "--tabla", formula);
     }},
    {"cabecera", kHeaderKey, required_argument, "N", "escribe la cabecera de una planilla de la fórmula N",
     [](CommandLine& command, const char* formula) {
       ask_table(command, CommandLine::Action::Header, "--cabecera", formula);
     }},
    {"ejercicios", kExercisesKey, required_argument, "N", "escribe un ejercicio de la fórmula N por alumno",
     [](CommandLine& command, const char* formula) {
       ask_table(command, CommandLine::Action::Exercises, "--ejercicios", formula);
     }},
    {"alumnos", kClassListKey, required_argument, "ARCHIVO", "con --ejercicios, la lista de alumnos",
     [](CommandLine& command, const char* file) { command.class_list = file; }},
    {"semilla", kSeedKey, required_argument, "S", "con --ejercicios, la semilla del sorteo (1 si falta)",
     [](CommandLine& command, const char* seed) {
       command.seed = seed;
       command.seed_given = true;
     }},
    {"serie", kSeriesKey, required_argument, "E", "con --ejercicios, resistencias E12 (si falta) o E24",
     [](CommandLine& command, const char* series) { ask_series(command, series); }},
    {"separador", kSeparatorKey, required_argument, "S", "separa las celdas con S: ';' (si falta), ',' o tab",
     [](CommandLine& command, const char* separator) { ask_separator(command, separator); }},
    {"corregir", 'c', no_argument, nullptr, "corrige las cifras de la hoja del alumno",
     [](CommandLine& command, const char*) { command.options.correct = true; }},
    {"tolerancia", kToleranceKey, required_argument, "P", "con -c, acepta cifras a P % de la correcta (1 si falta)",
     [](CommandLine& command, const char* percent) { ask_tolerance(command, percent); }},
    {"resumen", kSummaryKey, required_argument, "ARCHIVO", "con --tabla y -c, las notas de la clase por cifra",
     [](CommandLine& command, const char* file) { command.summary_file = file; }},
    {"version", 'V', no_argument, nullptr, "muestra la versión y termina",
     [](CommandLine& command, const char*) { command.action = Action::Version; }},
    {"help", 'h', no_argument, nullptr, "muestra esta ayuda y termina",
     [](CommandLine& command, const char*) { command.action = Action::Help; }},
};

constexpr const char* kUsageLines[] = {
    "autocorreccion [OPCIÓN]...",
    "autocorreccion [-p] --tabla N [ARCHIVO]",
    "autocorreccion --cabecera N [--separador S]",
    "autocorreccion [-p] -c --tabla N [--tolerancia P] [--resumen R] [ARCHIVO]",
    "autocorreccion -c --cabecera N [--separador S]",
    "autocorreccion --ejercicios N --alumnos ARCHIVO [--semilla S] [--serie E24]",
};

void usage_error(CommandLine& command, std::string line) {
  command.action = Action::UsageError;
  command.error = "autocorreccion: " + std::move(line);
}

// The formulas an action takes: every one a table runs, or those with
// exercises.
bool takes(CommandLine::Action action, const Formula& formula) {
  return action != Action::Exercises || formula.exercise != nullptr;
}

std::string formula_list(CommandLine::Action action) {
  std::vector<int> numbers;
  for (const Formula* formula : formulas()) {
    if (takes(action, *formula)) numbers.push_back(formula->number());
  }
  std::string list;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) list += i + 1 == numbers.size() ? " y " : ", ";
    list += std::to_string(numbers[i]);
  }
  return list;
}

bool is_table_action(CommandLine::Action action) {
  return action == Action::Table || action == Action::Header || action == Action::Exercises;
}

// --tabla N, --cabecera N and --ejercicios N: one of them, once, with a
// formula a table runs.
void ask_table(CommandLine& command, CommandLine::Action action, const char* option, const char* formula) {
  if (is_table_action(command.action)) {
    usage_error(command, "solo se admite una de '--tabla', '--cabecera' y '--ejercicios', una vez");
    return;
  }
  const ScannedInt number = scan_int(formula);
  const Formula* found =
      number.length == 0 || number.length != std::strlen(formula) ? nullptr : find_formula(number.value);
  if (found == nullptr) {
    usage_error(command, std::string("la opción '") + option + "' no conoce la fórmula '" + formula +
                             "' (las fórmulas son " + formula_list(action) + ")");
    return;
  }
  if (!takes(action, *found)) {
    usage_error(command, std::string("la fórmula ") + formula + " no tiene ejercicios (las fórmulas con ejercicios son " +
                             formula_list(action) + ")");
    return;
  }
  command.action = action;
  command.formula = number.value;
}

// --separador S: the header's separator, named as a spreadsheet's dialog
// names it, or the character itself.
void ask_separator(CommandLine& command, const char* separator) {
  const std::string_view name(separator);
  if (name == ";" || name == "," || name == "\t") {
    command.separator = name[0];
  } else if (name == "tab" || name == "TAB") {
    command.separator = '\t';
  } else {
    usage_error(command, std::string("la opción '--separador' no conoce el separador '") + separator +
                             "' (los separadores son ';', ',' y tab)");
    return;
  }
  command.separator_given = true;
}

// --tolerancia P: a percentage, 0 < P <= 50, with a point or a comma.
void ask_tolerance(CommandLine& command, const char* percent) {
  const ScannedFloat scanned = scan_float(percent);
  const bool whole = scanned.length != 0 && scanned.length == std::strlen(percent);
  const std::optional<double> tolerance = whole ? tolerance_from_percent(scanned.value) : std::nullopt;
  if (!tolerance) {
    usage_error(command, std::string("la opción '--tolerancia' no admite '") + percent +
                             "' (es un porcentaje mayor que 0 y hasta 50)");
    return;
  }
  command.options.tolerance = *tolerance;
  command.options.tolerance_given = true;
}

// --serie E: the series the exercises' resistors are drawn from.
void ask_series(CommandLine& command, const char* series) {
  const std::string_view name(series);
  if (name == "E12" || name == "e12") {
    command.series = ResistorSeries::E12;
  } else if (name == "E24" || name == "e24") {
    command.series = ResistorSeries::E24;
  } else {
    usage_error(command, std::string("la opción '--serie' no conoce la serie '") + series +
                             "' (las series son E12 y E24)");
    return;
  }
  command.series_given = true;
}

// The options of --ejercicios, which asks for its list and takes nothing
// of the dialogue's: a sheet drawn is written with plain decimals, and
// always with its figure columns.
void check_exercises(CommandLine& command) {
  const bool exercises = command.action == Action::Exercises;
  const bool its_options = !command.class_list.empty() || command.seed_given || command.series_given;
  if (!exercises && its_options) {
    const char* option = !command.class_list.empty() ? "--alumnos" : command.seed_given ? "--semilla" : "--serie";
    usage_error(command, std::string("la opción '") + option + "' solo vale con '--ejercicios'");
  } else if (exercises && command.class_list.empty()) {
    usage_error(command, "la opción '--ejercicios' necesita la lista de alumnos: '--alumnos ARCHIVO'");
  } else if (exercises && (command.options.prefixes || command.options.correct)) {
    usage_error(command, std::string("la opción '") + (command.options.prefixes ? "--prefijos" : "--corregir") +
                             "' no vale con '--ejercicios'");
  }
}

// The options that only some actions take.
void check_combinations(CommandLine& command) {
  if (command.action == Action::UsageError) return;
  check_exercises(command);
  if (command.action == Action::UsageError) return;
  if (command.options.tolerance_given && !command.options.correct) {
    usage_error(command, "la opción '--tolerancia' solo vale con '--corregir'");
  } else if (!command.summary_file.empty() && !(command.action == Action::Table && command.options.correct)) {
    usage_error(command, "la opción '--resumen' solo vale con '--tabla' y '--corregir'");
  } else if (command.options.working && command.action != Action::Run) {
    // A table has no screens to show the working of: asked for, it would
    // be left out without a word.
    usage_error(command, "la opción '--desarrollo' no vale con '--tabla', '--cabecera' ni '--ejercicios'");
  }
}

// Arguments that are not options. The dialogue takes none, a table one file.
void take_operands(CommandLine& command, int count, char** operands) {
  if (command.action == CommandLine::Action::Table && count > 0) {
    command.file = operands[0];
    ++operands;
    --count;
  }
  if (count > 0) usage_error(command, std::string("argumento no esperado: '") + operands[0] + "'");
}

const OptionRow* find_option(int key) {
  const auto* found =
      std::find_if(std::begin(kOptions), std::end(kOptions), [key](const OptionRow& row) { return row.key == key; });
  return found == std::end(kOptions) ? nullptr : found;
}

bool has_short_form(const OptionRow& row) { return row.key < 256; }

std::string long_form(const OptionRow& row) { return std::string("--") + row.name; }

// The option as the student wrote it, long or short: getopt_long has just
// passed the argument it was in, unless it stopped inside a cluster of short
// options ("-px"), which does not start with "--" either.
std::string written_form(const OptionRow& row, const char* last_argument) {
  if (!has_short_form(row) || std::string_view(last_argument).starts_with("--")) return long_form(row);
  return std::string("-") + static_cast<char>(row.key);
}

struct GetoptTables {
  std::string short_options;
  std::array<option, std::size(kOptions) + 1> long_options{};
};

GetoptTables getopt_tables() {
  GetoptTables tables;
  tables.short_options = ":";  // a missing argument is then told from an unknown option
  std::size_t i = 0;
  for (const OptionRow& row : kOptions) {
    if (has_short_form(row)) {
      tables.short_options += static_cast<char>(row.key);
      if (row.argument == required_argument) tables.short_options += ':';
    }
    tables.long_options[i++] = option{row.name, row.argument, nullptr, row.key};
  }
  return tables;
}

// What getopt_long could not take: `result` is ':' for a missing argument
// and '?' otherwise.
void option_error(CommandLine& command, int result, const char* last_argument) {
  const OptionRow* row = find_option(optopt);
  if (result == ':' && row != nullptr) {
    usage_error(command, "la opción '" + written_form(*row, last_argument) + "' necesita un argumento");
  } else if (row != nullptr) {
    // A known key here is a long option given an argument with "=".
    usage_error(command, "la opción '" + long_form(*row) + "' no admite argumento");
  } else if (optopt != 0) {
    usage_error(command, std::string("opción desconocida: '-") + static_cast<char>(optopt) + "'");
  } else {
    const std::string_view written(last_argument);
    usage_error(command, "opción desconocida: '" + std::string(written.substr(0, written.find('='))) + "'");
  }
}

}  // namespace

CommandLine parse_command_line(int argc, char** argv) {
  CommandLine command;
  // Nothing to read: getopt_long is not even called, so that a plain run
  // (a batch on pipes, say) does not bring its code into memory.
  if (argc <= 1) return command;
  const GetoptTables tables = getopt_tables();
  optind = 0;  // a full reset of getopt_long's state, as for a first call
  opterr = 0;
  for (;;) {
    const int result = getopt_long(argc, argv, tables.short_options.c_str(), tables.long_options.data(), nullptr);
    if (result == -1) break;
    if (const OptionRow* row = find_option(result); row != nullptr && result != '?' && result != ':') {
      row->apply(command, optarg);
    } else {
      option_error(command, result, argv[optind - 1]);
    }
    if (command.action != Action::Run && !is_table_action(command.action)) return command;
  }
  take_operands(command, argc - optind, argv + optind);
  if (command.separator_given && command.action != Action::Header && command.action != Action::Exercises &&
      command.action != Action::UsageError) {
    usage_error(command, "la opción '--separador' solo vale con '--cabecera' y '--ejercicios'");
  }
  check_combinations(command);
  return command;
}

std::string help_text() {
  std::string text =
      "autocorreccion: autocorrección de ejercicios de electrónica resueltos a mano.\n"
      "Se elige el número de fórmula del ejercicio, se escriben uno a uno los\n"
      "valores del circuito y se leen todos los resultados intermedios y finales.\n\n";
  const char* lead = "Uso: ";
  for (const char* line : kUsageLines) {
    text += lead;
    text += line;
    text += '\n';
    lead = "     ";
  }
  text += "\nOpciones:\n";
  std::array<std::string, std::size(kOptions)> forms;
  std::size_t width = 0;
  for (std::size_t i = 0; i < std::size(kOptions); ++i) {
    const OptionRow& row = kOptions[i];
    forms[i] = has_short_form(row) ? std::string("-") + static_cast<char>(row.key) + ", " : "    ";
    forms[i] += long_form(row);
    if (row.argument_name != nullptr) forms[i] += std::string(" ") + row.argument_name;
    width = std::max(width, forms[i].size());
  }
  for (std::size_t i = 0; i < std::size(kOptions); ++i) {
    text += "  " + forms[i] + std::string(width - forms[i].size() + 2, ' ') + kOptions[i].help + '\n';
  }
  text += "\nMás información: man autocorreccion\n";
  return text;
}

std::string version_text() { return std::string("autocorreccion ") + AUTOCORRECCION_VERSION + "\n"; }
