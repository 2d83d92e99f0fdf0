// The command line through run_program: what each argument list writes on
// standard output and error, its exit status, and whether the dialogue runs.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "formulas/registry.h"
#include "tests/lib/string_host.h"

namespace {

// Checks the command line at two depths. run() passes an argument list to the whole program on a
// StringHost with empty input and gathers the status and both texts in an Outcome, while parse()
// stops at the struct that parse_command_line returns. Where the wording of a usage error matters,
// the whole error text is compared, kTryHelp included, with status 2 and empty output. A dialogue
// that runs is recognised by kStartScreen, all that it writes when its input ends at once. The
// test of a program without answer tables calls run_program itself, since that choice is an
// argument of the call.
const std::string kStartScreen =
    "\f\n\n               Programa de autocorrecion\n\n Ingrese el numero de formula (cero para ayuda) >>\n";
// Hides the header's constant of the same name within this namespace. The expected text is
// therefore spelled out apart from the program's own, and it carries the newline that the header's
// lacks.
const std::string kTryHelp = "Pruebe 'autocorreccion --help'.\n";

// run() fills this by position, so the order of the members matters: swapping the two strings
// would still compile.
struct Outcome {
  int status;
  std::string output;
  std::string errors;
};

// The formulas a usage error names: the registry's, in the directory's
// order, as a list in Spanish ("9, 12 y 36").
std::string named_formulas() {
  // Read from the registry at run time, so the expected error follows when a formula is added.
  const auto all = formulas();
  std::string list;
  for (std::size_t i = 0; i < all.size(); ++i) {
    // For 9, 12 and 36 the steps add "9", then ", 12", then " y 36". Testing for the first index
    // before the last keeps a list of one free of " y ".
    list += (i == 0 ? "" : i + 1 == all.size() ? " y " : ", ") + std::to_string(all[i]->number());
  }
  return "(las fórmulas son " + list + ")";
}

// The lists hold only the words after the program's name.
Outcome run(const std::vector<std::string>& arguments) {
  StringHost host("");  // the dialogue, when it runs, meets the end of input at once
  const int status = run_with_arguments(host, arguments);
  return {status, host.output_text(), host.errors()};
}

TEST(CommandLine, HelpAndVersionWriteOnlyTheirText) {
  // getopt_long takes a long name cut short as long as it fits one option, so "--he" is "--help".
  // In the last list help wins over the -p before it and over the stray "x", which on its own
  // would be a usage error.
  const std::vector<std::vector<std::string>> helps = {{"--help"}, {"-h"}, {"--he"}, {"-p", "--help", "x"}};
  for (const auto& arguments : helps) {
    const Outcome got = run(arguments);
    EXPECT_EQ(got.status, 0) << arguments[0];
    EXPECT_EQ(got.output, help_text()) << arguments[0];
    EXPECT_EQ(got.errors, "") << arguments[0];
  }
  // In "-pV" two short options share a word: -p takes no argument, so the V is read as the next
  // option.
  for (const auto& arguments : std::vector<std::vector<std::string>>{{"--version"}, {"-V"}, {"-pV"}}) {
    const Outcome got = run(arguments);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.output, version_text());
    EXPECT_EQ(got.errors, "");
  }
  // Only the program's name and the final newline are fixed, so a new version number needs no
  // change here.
  EXPECT_TRUE(version_text().starts_with("autocorreccion ") && version_text().ends_with("\n"));
}

// One line a piece, within 80 columns: what the program is, how it is
// called, and every option.
TEST(CommandLine, HelpTextListsEveryOptionOnOneLine) {
  const std::string text = help_text();
  // The newline that opens each piece ties it to the start of a line, so a mention in the middle
  // of a sentence does not count.
  for (const char* line : {"\nUso: autocorreccion [OPCIÓN]...\n", "\n     autocorreccion [-p] --tabla N [ARCHIVO]\n",
                           "\n     autocorreccion --cabecera N [--separador S]\n", "\n  -p, --prefijos  ",
                           "\n      --tabla N  ", "\n      --separador S  ",
                           "\n      --cabecera N  ", "\n  -V, --version   ", "\n  -h, --help      "}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  std::size_t columns = 0;
  for (char c : text) {
    // A line is measured when its newline is met, and exactly 80 columns still pass.
    if (c == '\n') {
      EXPECT_LE(columns, 80u);
      // Columns are counted, not bytes. UTF-8 continuation bytes have 10 as their top bits, so the
      // mask leaves 0x80 and they are skipped: the Ó of OPCIÓN is the two bytes 0xc3 0x93 and
      // counts once.
      columns = 0;
    } else if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) {
      ++columns;
    }
  }
}

TEST(CommandLine, UsageErrorsNameTheFaultOnStandardError) {
  struct Case {
    std::vector<std::string> arguments;
    // Without its newline and without the kTryHelp line, which the check below adds.
    const char* line;
  };
  // An unknown long option is named without its value, and in a bundle such as "-px" only the
  // unknown letter is named. After "--" the words are no longer options, so "-p" there is an
  // unexpected argument, as a lone "-" is. In the last case the error stands although --help
  // follows it.
  const Case cases[] = {
      {{"--foo"}, "autocorreccion: opción desconocida: '--foo'"},
      {{"--foo=3"}, "autocorreccion: opción desconocida: '--foo'"},
      {{"-x"}, "autocorreccion: opción desconocida: '-x'"},
      {{"-px"}, "autocorreccion: opción desconocida: '-x'"},
      {{"--prefijos", "-xp"}, "autocorreccion: opción desconocida: '-x'"},
      {{"--help=1"}, "autocorreccion: la opción '--help' no admite argumento"},
      {{"--prefijos=si"}, "autocorreccion: la opción '--prefijos' no admite argumento"},
      {{"datos.txt"}, "autocorreccion: argumento no esperado: 'datos.txt'"},
      {{"-"}, "autocorreccion: argumento no esperado: '-'"},
      {{"--", "-p"}, "autocorreccion: argumento no esperado: '-p'"},
      {{"-x", "--help"}, "autocorreccion: opción desconocida: '-x'"},
  };
  for (const Case& c : cases) {
    const Outcome got = run(c.arguments);
    EXPECT_EQ(got.status, 2) << c.line;
    // Empty output also shows that the dialogue did not start, as it would have written its first
    // screen.
    EXPECT_EQ(got.output, "") << c.line;
    EXPECT_EQ(got.errors, std::string(c.line) + "\n" + kTryHelp);
  }
}

TEST(CommandLine, OptionsThatRunTheDialogue) {
  // Neither an empty list nor a lone "--" asks for anything, so the dialogue runs. -p and -d leave
  // its first screen unchanged, and the end of input there is a normal end with status 0.
  const std::vector<std::vector<std::string>> runs = {{}, {"--"}, {"-p"}, {"--prefijos"}, {"--pre", "--"}, {"-d"}};
  for (const auto& arguments : runs) {
    const Outcome got = run(arguments);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.output, kStartScreen);
    EXPECT_EQ(got.errors, "");
  }
}

// The result owns its strings and keeps no pointer into argv, so it may outlive `words`. The many
// calls in one process rely on parse_command_line resetting getopt_long's state.
CommandLine parse(const std::vector<std::string>& arguments) {
  CommandWords words(arguments);
  return parse_command_line(words.argc(), words.argv());
}

TEST(CommandLine, TheOptionsStruct) {
  EXPECT_FALSE(parse({}).options.prefixes);
  EXPECT_TRUE(parse({"-p"}).options.prefixes);
  EXPECT_TRUE(parse({"--prefijos"}).options.prefixes);
  // The option switches prefixes on and does not toggle it, so giving it twice changes nothing.
  EXPECT_TRUE(parse({"--pref", "-p"}).options.prefixes);
  EXPECT_EQ(parse({"-p"}).action, CommandLine::Action::Run);
  EXPECT_FALSE(parse({"-p"}).options.working);
  EXPECT_TRUE(parse({"-d"}).options.working);
  EXPECT_TRUE(parse({"--desarrollo"}).options.working);
  const CommandLine both = parse({"-pd"});
  EXPECT_TRUE(both.options.working && both.options.prefixes);
  EXPECT_EQ(both.action, CommandLine::Action::Run);
}

// --tabla N [ARCHIVO] and --cabecera N: the formula, the one file, -p.
TEST(CommandLine, TheTableRequests) {
  const CommandLine table = parse({"--tabla", "49", "clase.csv"});
  EXPECT_EQ(table.action, CommandLine::Action::Table);
  EXPECT_EQ(table.formula, 49);
  EXPECT_EQ(table.file, "clase.csv");
  EXPECT_FALSE(table.options.prefixes);
  // The file stands before the options and is still found, so the order of the words does not
  // matter here.
  const CommandLine prefixed = parse({"clase.csv", "--tab=12", "-p"});
  EXPECT_EQ(prefixed.action, CommandLine::Action::Table);
  EXPECT_EQ(prefixed.formula, 12);
  EXPECT_EQ(prefixed.file, "clase.csv");
  EXPECT_TRUE(prefixed.options.prefixes);
  // A file left out and "-" stay distinct in the struct, though both mean standard input.
  EXPECT_EQ(parse({"--tabla", "9"}).file, "");
  EXPECT_EQ(parse({"--tabla", "9", "-"}).file, "-");
  const CommandLine header = parse({"--cabecera", "108"});
  EXPECT_EQ(header.action, CommandLine::Action::Header);
  EXPECT_EQ(header.formula, 108);
  // This also guards the --help check below, which needs 13 to be a number that --tabla would
  // refuse.
  ASSERT_EQ(find_formula(13), nullptr) << "13 is a formula now: these usage errors need a number without one";
  // The number must match exactly: " 9" is refused for its leading space. A header takes no file,
  // a table takes one at most, and the two requests exclude each other.
  for (const std::vector<std::string>& wrong : std::vector<std::vector<std::string>>{
           {"--tabla", "0"}, {"--tabla", "13"}, {"--tabla", " 9"}, {"--cabecera", "9", "x"}, {"--tabla", "9", "a", "b"},
           {"--tabla", "9", "--cabecera", "9"}, {"--tabla"}}) {
    // Only the action is compared here, not the wording of the error.
    EXPECT_EQ(parse(wrong).action, CommandLine::Action::UsageError) << wrong[0] << ' ' << wrong.size();
  }
  // --separador S, for --cabecera only.
  EXPECT_EQ(header.separator, ';');
  // The word "tab" and a real tab character give the same separator.
  EXPECT_EQ(parse({"--cabecera", "9", "--separador", "tab"}).separator, '\t');
  EXPECT_EQ(parse({"--separador=,", "--cabecera", "9"}).separator, ',');
  EXPECT_EQ(parse({"--cabecera", "9", "--separador", "\t"}).separator, '\t');
  // The first two values are not separators at all. The ';' of the next two is a good value,
  // refused because no header is asked for.
  for (const std::vector<std::string>& wrong : std::vector<std::vector<std::string>>{
           {"--cabecera", "9", "--separador", "|"}, {"--cabecera", "9", "--separador", ""}, {"--separador", ";"},
           {"--tabla", "9", "--separador", ";"}, {"--cabecera", "9", "--separador"}}) {
    EXPECT_EQ(parse(wrong).action, CommandLine::Action::UsageError) << wrong.back();
  }
  // Help wins over a formula number that would be an error by itself, and --version takes over
  // from a valid table request before it.
  EXPECT_EQ(parse({"--help", "--tabla", "13"}).action, CommandLine::Action::Help);
  EXPECT_EQ(parse({"--tabla", "12", "--version"}).action, CommandLine::Action::Version);
}

// --corregir with a table or a header, its tolerance in percent, the
// class summary's file; each only where it means something.
TEST(CommandLine, TheCorrectionOptions) {
  const CommandLine table = parse({"--tabla", "36", "-c", "--tolerancia", "2,5", "--resumen", "clase.csv", "hojas.csv"});
  EXPECT_EQ(table.action, CommandLine::Action::Table);
  EXPECT_TRUE(table.options.correct);
  // The decimal comma is read: 2,5 percent is 2.5 / 100 = 0.025. The comparison allows for
  // rounding in that division.
  EXPECT_DOUBLE_EQ(table.options.tolerance, 0.025);
  EXPECT_EQ(table.summary_file, "clase.csv");
  EXPECT_EQ(table.file, "hojas.csv");
  // Exact equality will do, because the default is kept as it is and not computed.
  EXPECT_EQ(parse({"--corregir", "--tabla", "9"}).options.tolerance, kDefaultTolerance);
  // 50 is the highest percentage admitted, and the bound is included.
  EXPECT_DOUBLE_EQ(parse({"--corregir", "--tabla", "9", "--tolerancia=50"}).options.tolerance, 0.5);
  EXPECT_TRUE(parse({"--cabecera", "9", "--corregir"}).options.correct);
  struct Case {
    std::vector<std::string> arguments;
    const char* line;
  };
  // Zero lies outside the range, and text after the number, as in "1%", is refused. "-1" is taken
  // as the option's value although it begins with a dash. A valid tolerance is still an error
  // without --corregir, and --resumen needs both --corregir and --tabla.
  const Case cases[] = {
      {{"-c", "--tabla", "9", "--tolerancia", "0"},
       "autocorreccion: la opción '--tolerancia' no admite '0' (es un porcentaje mayor que 0 y hasta 50)"},
      {{"-c", "--tabla", "9", "--tolerancia", "51"},
       "autocorreccion: la opción '--tolerancia' no admite '51' (es un porcentaje mayor que 0 y hasta 50)"},
      {{"-c", "--tabla", "9", "--tolerancia", "1%"},
       "autocorreccion: la opción '--tolerancia' no admite '1%' (es un porcentaje mayor que 0 y hasta 50)"},
      {{"-c", "--tabla", "9", "--tolerancia", "-1"},
       "autocorreccion: la opción '--tolerancia' no admite '-1' (es un porcentaje mayor que 0 y hasta 50)"},
      {{"--tabla", "9", "--tolerancia", "2"}, "autocorreccion: la opción '--tolerancia' solo vale con '--corregir'"},
      {{"-d", "--tabla", "9"}, "autocorreccion: la opción '--desarrollo' no vale con '--tabla', '--cabecera' ni '--ejercicios'"},
      {{"--cabecera", "12", "--desarrollo"},
       "autocorreccion: la opción '--desarrollo' no vale con '--tabla', '--cabecera' ni '--ejercicios'"},
      {{"--tabla", "9", "--resumen", "r.csv"},
       "autocorreccion: la opción '--resumen' solo vale con '--tabla' y '--corregir'"},
      {{"-c", "--cabecera", "9", "--resumen", "r.csv"},
       "autocorreccion: la opción '--resumen' solo vale con '--tabla' y '--corregir'"},
      {{"-c", "--tabla", "9", "--tolerancia"}, "autocorreccion: la opción '--tolerancia' necesita un argumento"},
  };
  for (const Case& c : cases) {
    const Outcome got = run(c.arguments);
    EXPECT_EQ(got.status, 2) << c.line;
    EXPECT_EQ(got.output, "") << c.line;
    EXPECT_EQ(got.errors, std::string(c.line) + "\n" + kTryHelp);
  }
}

// --ejercicios N with its list, seed, series and separator; each of these
// only with it, and none of the dialogue's options with it.
TEST(CommandLine, TheExerciseOptions) {
  const CommandLine plain = parse({"--ejercicios", "36", "--alumnos", "lista.txt"});
  EXPECT_EQ(plain.action, CommandLine::Action::Exercises);
  EXPECT_EQ(plain.formula, 36);
  EXPECT_EQ(plain.class_list, "lista.txt");
  EXPECT_EQ(plain.seed, "1");
  EXPECT_EQ(plain.series, ResistorSeries::E12);
  EXPECT_EQ(plain.separator, ';');
  // A seed is any text, spaces included, and the "-" of the list is kept as written.
  const CommandLine given =
      parse({"--semilla", "curso 2027", "--ejercicios=9", "--serie", "E24", "--alumnos=-", "--separador", ","});
  EXPECT_EQ(given.action, CommandLine::Action::Exercises);
  EXPECT_EQ(given.seed, "curso 2027");
  EXPECT_EQ(given.series, ResistorSeries::E24);
  EXPECT_EQ(given.class_list, "-");
  EXPECT_EQ(given.separator, ',');
  // An empty seed counts as given: it replaces the default "1".
  EXPECT_EQ(parse({"--ejercicios", "9", "--alumnos", "l", "--semilla", ""}).seed, "");
  EXPECT_EQ(parse({"--ejercicios", "9", "--alumnos", "l", "--serie", "e12"}).series, ResistorSeries::E12);
  const std::string known = named_formulas();
  struct Case {
    std::vector<std::string> arguments;
    // A std::string, not a pointer as in the other tests' cases, because one line is built with
    // `known` and a pointer into that temporary would dangle.
    std::string line;
  };
  // The list of students comes through --alumnos, so a bare file name is an unexpected argument.
  // The three requests share one message when two of them meet, in whichever order, and
  // --desarrollo has one message for all three.
  const Case cases[] = {
      {{"--ejercicios", "36"}, "la opción '--ejercicios' necesita la lista de alumnos: '--alumnos ARCHIVO'"},
      {{"--ejercicios", "0", "--alumnos", "l"}, "la opción '--ejercicios' no conoce la fórmula '0' " + known},
      {{"--ejercicios", "12", "--tabla", "12"}, "solo se admite una de '--tabla', '--cabecera' y '--ejercicios', una vez"},
      {{"--cabecera", "12", "--ejercicios", "12"},
       "solo se admite una de '--tabla', '--cabecera' y '--ejercicios', una vez"},
      {{"--alumnos", "l"}, "la opción '--alumnos' solo vale con '--ejercicios'"},
      {{"--tabla", "12", "--semilla", "3"}, "la opción '--semilla' solo vale con '--ejercicios'"},
      {{"--cabecera", "12", "--serie", "E24"}, "la opción '--serie' solo vale con '--ejercicios'"},
      {{"--ejercicios", "12", "--alumnos", "l", "--serie", "E48"},
       "la opción '--serie' no conoce la serie 'E48' (las series son E12 y E24)"},
      {{"--ejercicios", "12", "--alumnos", "l", "-p"}, "la opción '--prefijos' no vale con '--ejercicios'"},
      {{"-c", "--ejercicios", "12", "--alumnos", "l"}, "la opción '--corregir' no vale con '--ejercicios'"},
      {{"--ejercicios", "12", "--alumnos", "l", "-d"},
       "la opción '--desarrollo' no vale con '--tabla', '--cabecera' ni '--ejercicios'"},
      {{"--ejercicios", "12", "--alumnos", "l", "otra.txt"}, "argumento no esperado: 'otra.txt'"},
      {{"--ejercicios", "12", "--alumnos"}, "la opción '--alumnos' necesita un argumento"},
  };
  for (const Case& c : cases) {
    const Outcome got = run(c.arguments);
    EXPECT_EQ(got.status, 2) << c.line;
    EXPECT_EQ(got.output, "") << c.line;
    // The program's name is added here, so the lines above leave it out.
    EXPECT_EQ(got.errors, "autocorreccion: " + c.line + "\n" + kTryHelp);
  }
}

// A program without the answer tables (the page's) reads the same options,
// and says it has no tables where one is asked for; the dialogue's own
// options (-p, -c) it runs as any program does.
TEST(CommandLine, AProgramWithoutAnswerTables) {
  for (const char* option : {"--tabla", "--cabecera", "--ejercicios"}) {
    StringHost host("");
    // --ejercicios needs its list to get through the parser; without it the run would end in a
    // different error. The string_view makes == compare the text and not two addresses.
    CommandWords words = std::string_view(option) == "--ejercicios" ? CommandWords({option, "12", "--alumnos", "-"})
                                                                      : CommandWords({option, "12"});
    EXPECT_EQ(run_program(parse_command_line(words.argc(), words.argv()), host, kNoAnswerTables), 2);
    EXPECT_EQ(host.output_text(), "");
    // The status is that of a usage error, but no kTryHelp line follows.
    EXPECT_EQ(host.errors(), std::string("autocorreccion: la opción '") + option + "' no se admite en esta edición\n");
  }
  for (const char* option : {"--prefijos", "--corregir"}) {
    StringHost host("");
    CommandWords words({option});
    EXPECT_EQ(run_program(parse_command_line(words.argc(), words.argv()), host, kNoAnswerTables), 0) << option;
    EXPECT_EQ(host.output_text(), kStartScreen) << option;
    EXPECT_EQ(host.errors(), "") << option;
  }
}

}  // namespace
